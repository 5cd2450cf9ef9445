/*
 * Shows a text analysis table in Qt views as a flat, read-only model. The model owns its table:
 * setTable replaces it whole, and sort reorders its rows in place, so row numbers always mean the
 * current order.
 */
#include "tables/texttablemodel.h"

TextTableModel::TextTableModel(QObject *parent)
    : QAbstractTableModel(parent)
{
}

void TextTableModel::setTable(textanalysis::Table table)
{
    beginResetModel();
    table_ = std::move(table);
    endResetModel();
}

int TextTableModel::rowCount(const QModelIndex &parent) const
{
    // Cells have no children, so a valid parent has no rows.
    return parent.isValid() ? 0 : table_.rowCount();
}

int TextTableModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : table_.columnCount();
}

QVariant TextTableModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= table_.rowCount()
        || index.column() >= table_.columnCount())
        return {};
    if (role == Qt::DisplayRole || role == Qt::EditRole)
        return table_.text(index.row(), index.column());
    if (role == Qt::TextAlignmentRole && table_.isNumber(index.column()))
        return static_cast<int>(Qt::AlignRight | Qt::AlignVCenter);
    return {};
}

QVariant TextTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return {};
    // Numbers the current positions from 1, so they stay in sequence after a sort.
    if (orientation == Qt::Vertical)
        return section + 1;
    return section < table_.columnCount() ? table_.headers().at(section) : QString();
}

void TextTableModel::sort(int column, Qt::SortOrder order)
{
    // A column of -1, Qt's value for no sort column, keeps the present order.
    if (column < 0 || column >= table_.columnCount())
        return;
    // Must precede the reading of the persistent indexes, because views may create some in
    // response.
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    const QModelIndexList before = persistentIndexList();
    const bool ascending = order == Qt::AscendingOrder;
    // Descending order swaps the arguments instead of negating the result, so equal cells still
    // compare as not less either way.
    const std::vector<int> was = table_.sort([&](int a, int b) {
        return ascending ? table_.cellLess(column, a, b) : table_.cellLess(column, b, a);
    });
    // was gives the old row at each new position; this inverts it. With was = {2, 0, 1}, rowNow is
    // {1, 2, 0}: old row 0 now stands at row 1.
    std::vector<int> rowNow(was.size());
    for (size_t i = 0; i < was.size(); ++i)
        rowNow[size_t(was[i])] = int(i);
    QModelIndexList after;
    for (const QModelIndex &index : before)
        after << this->index(rowNow[size_t(index.row())], index.column());
    // Keeps selections and the current cell on their data, not on their old row numbers.
    changePersistentIndexList(before, after);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}
