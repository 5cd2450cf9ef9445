// Label wrapping takes any text and width: no line is longer than the width, no line starts
// or ends with white space, and no character other than white space is lost or added.
#include "charts/labelwrap.h"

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
    for (const QString &line : wrapped.split(QLatin1Char('\n'))) {
        if (codePoints(line) > width && !line.isEmpty())
            std::abort();
        if (!line.isEmpty() && (line.front().isSpace() || line.back().isSpace()))
            std::abort();
        for (QChar c : line)
            if (!c.isSpace())
                kept += c;
    }
    if (kept != original)
        std::abort();
    return 0;
}
