// The list rules and the distinct-items cleaning must accept any text: every item they give is
// trimmed, the period-list rule gives one item per separator plus one, and the rules that cut a
// view in place give what the plain definitions give on copies.
#include "data/listrules.h"
#include "data/textutil.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), int(size));
    const QStringList period = listrules::items(text, listrules::Rule::PeriodList);
    const QStringList semicolon = listrules::items(text, listrules::Rule::SemicolonList);
    // ". " cannot overlap itself, so there is one item per separator plus one.
    if (period.size() != text.count(QStringLiteral(". ")) + 1)
        std::abort();
    for (const QString &item : period + semicolon) {
        if (listrules::trimmed(item) != item)
            std::abort();
    }
    for (const QString &item : semicolon) {
        if (item.contains(QLatin1Char(';')))
            std::abort();
    }
    QStringList sorted = period;
    text::sortUniqueByCodePoint(sorted);
    for (int i = 1; i < sorted.size(); ++i) {
        if (text::compareCodePoints(sorted.at(i - 1), sorted.at(i)) >= 0)
            std::abort();
    }
    // The cell followed by one space, cut at ". ", pieces of length zero dropped, the others
    // trimmed; and each ". " piece up to its first period.
    QStringList spaced, categories;
    for (const QString &piece : (text + QLatin1Char(' ')).split(QStringLiteral(". "))) {
        if (!piece.isEmpty())
            spaced << listrules::trimmed(piece).toString();
    }
    for (const QString &piece : text.split(QStringLiteral(". ")))
        categories << piece.left(piece.indexOf(QLatin1Char('.')));
    if (listrules::items(text, listrules::Rule::SpacedPeriods) != spaced
        || listrules::items(text, listrules::Rule::Categories) != categories)
        std::abort();
    if (text::foldCase(text::foldCase(text)) != text::foldCase(text))
        std::abort(); // folding is idempotent
    return 0;
}
