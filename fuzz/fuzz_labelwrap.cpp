// Label wrapping takes any text and width: every line is a piece of the text between two places
// where a break is allowed (white space, or after a hyphen between two letters), so that no
// character other than white space is lost or added and no word is cut; a line longer than the
// width is a single word; no line but the first starts with white space, none ends with it.
#include "plot/labelwrap.h"

#include <QStringList>
#include <QVector>

#include <cstdint>
#include <cstdlib>

// White space where a line may break (no-break spaces are not).
static bool isSpace(uint c)
{
    return QChar::isSpace(c) && c != 0xA0 && c != 0x2007 && c != 0x202F;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1)
        return 0;
    const int width = 1 + data[0] % 40;
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data + 1), int(size - 1));
    const QString wrapped = wrapLabel(text, width);
    QVector<uint> original = text.toUcs4();
    for (uint &c : original) {
        if (c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f')
            c = ' ';
    }
    const auto breakAllowed = [&](int at) {
        return at == original.size() || isSpace(original[at]) || isSpace(original[at - 1])
            || (at >= 2 && original[at - 1] == '-' && QChar::isLetter(original[at - 2])
                && QChar::isLetter(original[at]));
    };
    int at = 0;
    const QStringList lines = wrapped.isEmpty() ? QStringList() : wrapped.split(QLatin1Char('\n'));
    for (int i = 0; i < lines.size(); ++i) {
        const QVector<uint> line = lines.at(i).toUcs4();
        if (line.isEmpty() || isSpace(line.back()) || (i > 0 && isSpace(line.front())))
            std::abort();
        if (line.size() > width) {
            for (uint c : line) {
                if (isSpace(c))
                    std::abort();
            }
        }
        if (!isSpace(line.front())) { // the white space dropped at the break
            while (at < original.size() && isSpace(original[at]))
                ++at;
        }
        for (uint c : line) {
            if (at >= original.size() || original[at] != c)
                std::abort();
            ++at;
        }
        if (!breakAllowed(at))
            std::abort();
    }
    while (at < original.size() && isSpace(original[at]))
        ++at;
    if (at != original.size())
        std::abort();
    return 0;
}
