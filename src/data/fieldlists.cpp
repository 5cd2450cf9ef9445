/*
 * Cuts multi-valued cells into clean items, reads model columns as text or numbers, and fills out
 * year counts. Both list rules and the distinct-items function share one piece cleaning, so an
 * item looks the same whichever path produced it. Column readers go through the model's display
 * role and follow its current rows.
 */
#include "data/fieldlists.h"

#include "data/textutil.h"

#include <QAbstractItemModel>
#include <QSet>

#include <algorithm>

static const QString kPeriodSeparator = QStringLiteral(". ");

// Drops at most one period: "x.." becomes "x.". The emptiness test guards back(), which needs at
// least one character.
QString cleanListPiece(const QString &piece)
{
    // The period test comes before trimming: "x. " keeps its period, "x." loses it.
    if (!piece.isEmpty() && piece.back() == QLatin1Char('.'))
        return text::trimUnicode(piece.left(piece.size() - 1));
    return text::trimUnicode(piece);
}

// "a. b. c." splits into "a", "b" and "c."; the cleaning then takes the last period. Items that
// end up empty stay in the list.
QStringList sanitizeListInfo(const QString &text)
{
    QStringList items = text::splitExact(text, kPeriodSeparator);
    for (QString &item : items)
        item = cleanListPiece(item);
    return items;
}

QStringList sanitizeListInfo2(const QString &text)
{
    QStringList items;
    for (const QString &piece : text::splitExact(text, QStringLiteral(";"))) {
        // Tested before cleaning, so "a;;b" gives two items, but a piece of only spaces or a lone
        // period stays as an empty item.
        if (!piece.isEmpty())
            items << cleanListPiece(piece);
    }
    return items;
}

QStringList getItemsFromProxyModel(const QAbstractItemModel &model, int column)
{
    QStringList values;
    const int rows = model.rowCount();
    values.reserve(rows);
    for (int r = 0; r < rows; ++r)
        values << model.index(r, column).data(Qt::DisplayRole).toString();
    return values;
}

std::vector<int> getIntegersFromProxyModel(const QAbstractItemModel &model, int column, bool *ok)
{
    std::vector<int> values;
    const int rows = model.rowCount();
    values.reserve(static_cast<size_t>(rows));
    bool allOk = true;
    for (int r = 0; r < rows; ++r) {
        bool valueOk = false;
        // A value that does not parse is stored as 0, which keeps the result aligned with the
        // rows; only ok tells it from a real 0. With no rows, ok is true.
        values.push_back(model.index(r, column).data(Qt::DisplayRole).toInt(&valueOk));
        allOk = allOk && valueOk;
    }
    if (ok)
        *ok = allOk;
    return values;
}

QStringList createListofSeparatedFields(const QAbstractItemModel &model, int column,
                                        const QString &separator)
{
    // Distinct first, then sorted: the cells repeat the same few items many times over.
    QSet<QString> distinct;
    const int rows = model.rowCount();
    for (int r = 0; r < rows; ++r) {
        const QString cell = model.index(r, column).data(Qt::DisplayRole).toString();
        // Cleaning before insertion merges "x" and "x." into one entry.
        for (const QString &piece : text::splitExact(cell, separator))
            distinct.insert(cleanListPiece(piece));
    }
    QStringList pieces(distinct.begin(), distinct.end());
    // The set's iteration order is unspecified; sorting makes the result repeatable.
    std::sort(pieces.begin(), pieces.end(), text::codePointLess);
    return pieces;
}

// Characters are removed, not replaced by a space: "a\nb" becomes "ab".
QString normalizeCopyData(const QString &text)
{
    QString out = text;
    out.remove(QLatin1Char('\n'));
    out.remove(QLatin1Char('\t'));
    return out;
}

void padDict(int firstkey, int lastkey, std::map<int, int> &counts)
{
    // With firstkey 1985 this adds 1982, 1983 and 1984. emplace leaves a year already present
    // untouched, and the second bound stops a late firstkey from running past the corpus.
    for (int y = kFirstCorpusYear; y < firstkey && y <= kLastCorpusYear; ++y)
        counts.emplace(y, 0);
    if (lastkey < kLastCorpusYear) { // lastkey + 1 would overflow at INT_MAX
        // With lastkey 2015 this adds 2016 to 2018; a lastkey before the corpus starts at 1982.
        for (int y = std::max(lastkey + 1, kFirstCorpusYear); y <= kLastCorpusYear; ++y)
            counts.emplace(y, 0);
    }
}
