#include "data/listrules.h"

#include "data/textutil.h"

#include <QSet>

#include <algorithm>

namespace listrules {

QStringView trimmed(QStringView text)
{
    // QChar::isSpace covers every character that Unicode classes as white space.
    qsizetype start = 0;
    qsizetype end = text.size();
    while (start < end && text.at(start).isSpace())
        ++start;
    while (end > start && text.at(end - 1).isSpace())
        --end;
    return text.mid(start, end - start);
}

QStringView cleanPiece(QStringView piece)
{
    if (piece.endsWith(QLatin1Char('.')))
        piece.chop(1);
    return trimmed(piece);
}

QStringList items(QStringView cell, Rule rule)
{
    QStringList out;
    forEachItem(cell, rule, [&out](QStringView item) { out << item.toString(); });
    return out;
}

namespace {

// The distinct items that cut(cell, add) adds for the cells of column over rows, sorted by code
// point. Each distinct cell is cut once: the cells of a column repeat the same few lists.
template <class Cut> QStringList distinctSorted(const CaseRows &rows, int column, Cut cut)
{
    QSet<QString> cells;
    for (const CaseRow *row : rows)
        cells.insert(row->text(column));
    QSet<QString> distinct;
    for (const QString &cell : cells)
        cut(QStringView(cell), [&distinct](QStringView item) { distinct.insert(item.toString()); });
    QStringList sorted(distinct.begin(), distinct.end());
    std::sort(sorted.begin(), sorted.end(), text::codePointLess);
    return sorted;
}

} // namespace

QStringList distinctItems(const CaseRows &rows, int column, Rule rule)
{
    return distinctSorted(
        rows, column, [rule](QStringView cell, auto add) { forEachItem(cell, rule, add); });
}

} // namespace listrules

QStringList sanitizeListInfo(const QString &text)
{
    return listrules::items(text, listrules::Rule::PeriodList);
}

QStringList sanitizeListInfo2(const QString &text)
{
    return listrules::items(text, listrules::Rule::SemicolonList);
}

QStringList createListofSeparatedFields(const CaseRows &rows, int column, QStringView separator)
{
    // Whatever the separator, each piece is cleaned as a period-list piece.
    return listrules::distinctSorted(rows, column, [separator](QStringView cell, auto add) {
        listrules::anyPiece(cell, separator, [&add](QStringView piece) {
            add(listrules::cleanPiece(piece));
            return false;
        });
    });
}
