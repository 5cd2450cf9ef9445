/*
 * Turns cells selected in a table model into text for copying: plain values, rows of values, or
 * citations of the cases. The functions keep no state and read the model through data() with its
 * default role. For citations, rowsOf reduces the cells to their rows and referenceAt gathers what
 * citations::cite needs from each.
 */
#include "interaction/tablecopy.h"

#include "data/textutil.h"
#include "data/tsv.h"
#include "data/schema.h"

#include <QAbstractItemModel>
#include <QDate>

#include <algorithm>
#include <utility>
#include <vector>

// Keeps the order in which the cells are given, and ends every value, the last included, with a
// line break.
QString copyText(const QAbstractItemModel &model, const QModelIndexList &cells)
{
    QString out;
    for (const QModelIndex &cell : cells) {
        out += model.data(cell).toString();
        out += QLatin1Char('\n');
    }
    return out;
}

QVector<QStringList> copyTableRows(const QAbstractItemModel &model, const QModelIndexList &cells)
{
    std::vector<std::pair<int, int>> positions;
    positions.reserve(static_cast<size_t>(cells.size()));
    for (const QModelIndex &cell : cells)
        positions.emplace_back(cell.row(), cell.column());
    // Pairs sort by row, then column, so the order of selection does not matter: (2,3), (0,1),
    // (2,0) gives one row with (0,1) and another with (2,0), (2,3). Unselected columns leave no
    // gap, so rows can differ in length.
    std::sort(positions.begin(), positions.end());

    QVector<QStringList> rows;
    int currentRow = -1;
    for (const auto &[row, column] : positions) {
        // The isEmpty test guarantees a list for last() even if the first row number were -1, the
        // starting value.
        if (rows.isEmpty() || row != currentRow) {
            rows.append(QStringList());
            currentRow = row;
        }
        rows.last().append(normalizeCopyData(model.data(model.index(row, column)).toString()));
    }
    return rows;
}

QString citationText(const QAbstractItemModel &model, int row)
{
    if (row < 0 || row >= model.rowCount())
        return QString();
    const auto cell = [&](int column) { return model.data(model.index(row, column)).toString(); };
    const QString id = cell(schema::col::ID);
    // Only an ID that begins with "OC" gets the extra words between title and date.
    const QString between = id.startsWith(QLatin1String("OC"))
        ? QStringLiteral(" Opinión Consultiva. ")
        : QStringLiteral(" ");
    return cell(schema::col::Caratula) + between + cell(schema::col::Fecha) + QStringLiteral(". ")
        + id + QStringLiteral(". Corte Interamericana de Derechos Humanos.");
}

citations::CaseReference referenceAt(const QAbstractItemModel &model, int row)
{
    const auto cell = [&](int column) { return model.data(model.index(row, column)).toString(); };
    // The values are matched by position, so their order must follow the members of CaseReference.
    return { cell(schema::col::ID), cell(schema::col::Caratula),
        text::shownDay(cell(schema::col::Fecha)) };
}

QVector<int> rowsOf(const QModelIndexList &cells)
{
    QVector<int> rows;
    rows.reserve(cells.size());
    for (const QModelIndex &cell : cells)
        rows << cell.row();
    // unique drops only neighbouring repeats, hence the sort first: 4, 1, 4 becomes 1, 4, 4 and
    // then 1, 4.
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    return rows;
}

QString citationsText(
    const QAbstractItemModel &model, const QModelIndexList &cells, citations::Style style)
{
    QString out;
    // A case is cited once, in table order, however many of its cells are selected.
    for (const int row : rowsOf(cells))
        out += citations::cite(style, referenceAt(model, row)) + QLatin1Char('\n');
    return out;
}
