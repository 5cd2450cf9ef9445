// Label wrapping takes any text and width: no line is longer than the width, no line but the
// first starts with white space, none ends with it, and no character other than white space is
// lost or added.
#include "analysis/labelwrap.h"

#include <QStringList>
#include <QVector>

#include <cstdint>
#include <cstdlib>

static int codePoints(const QString &s)
{
    return static_cast<int>(s.toUcs4().size());
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1)
        return 0;
    const int width = 1 + data[0] % 40;
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data + 1), int(size - 1));
    const QString wrapped = wrapLabel(text, width);
    QString kept, original;
    for (QChar c : text)
        if (!c.isSpace())
            original += c;
    const QStringList lines = wrapped.split(QLatin1Char('\n'));
    for (int i = 0; i < lines.size(); ++i) {
        const QString &line = lines.at(i);
        if (codePoints(line) > width && !line.isEmpty())
            std::abort();
        // Leading white space is dropped from every line but the first; trailing, from all.
        if (!line.isEmpty() && ((i > 0 && line.front().isSpace()) || line.back().isSpace()))
            std::abort();
        for (QChar c : line)
            if (!c.isSpace())
                kept += c;
    }
    if (kept != original)
        std::abort();
    return 0;
}
