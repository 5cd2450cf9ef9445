/*
 * Trimming and cleaning only narrow a view of the cell's text; items() alone copies, one string
 * per item.
 */
#include "data/listrules.h"

namespace listrules {

QStringView trimmed(QStringView text)
{
    // QChar::isSpace covers every character that Unicode classes as white space.
    qsizetype start = 0;
    qsizetype end = text.size();
    while (start < end && text.at(start).isSpace())
        ++start;
    // Text that is all white space has already brought start up to end, so this loop stops at once
    // and the result is empty.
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

} // namespace listrules
