// The list rules and the distinct-items cleaning must accept any text: every item they give is
// trimmed, and the period-list rule gives one item per separator plus one.
#include "data/listrules.h"
#include "data/textutil.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), int(size));
    const QStringList period = sanitizeListInfo(text);
    // ". " cannot overlap itself, so there is one item per separator plus one.
    if (period.size() != text.count(QStringLiteral(". ")) + 1)
        std::abort();
    for (const QString &item : period + sanitizeListInfo2(text)) {
        if (text::trimUnicode(item) != item)
            std::abort();
    }
    for (const QString &item : sanitizeListInfo2(text)) {
        if (item.contains(QLatin1Char(';')))
            std::abort();
    }
    QStringList sorted = period;
    text::sortUniqueByCodePoint(sorted);
    for (int i = 1; i < sorted.size(); ++i) {
        if (text::compareCodePoints(sorted.at(i - 1), sorted.at(i)) >= 0)
            std::abort();
    }
    if (text::foldCase(text::foldCase(text)) != text::foldCase(text))
        std::abort(); // folding is idempotent
    return 0;
}
