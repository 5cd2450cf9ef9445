/*
 * Presents an immutable case table, which other holders may share, to Qt's views. Both
 * constructors end in the one that takes the shared table; cells are then read from it on demand,
 * while row labels come from ids_, a separate list matched to the rows by position alone.
 */
#include "data/tablemodel.h"

TableModel::TableModel(std::vector<CaseRow> rows, std::vector<QString> ids, QObject *parent)
    : TableModel(std::make_shared<const CaseTable>(std::move(rows)), std::move(ids), parent)
{
}

TableModel::TableModel(
    std::shared_ptr<const CaseTable> table, std::vector<QString> ids, QObject *parent)
    : QAbstractTableModel(parent)
    , table_(std::move(table))
    , ids_(std::move(ids))
{
}

int TableModel::rowCount(const QModelIndex &parent) const
{
    // A valid parent is a cell, and the cells of a flat table have no children.
    return parent.isValid() ? 0 : table_->size();
}

int TableModel::columnCount(const QModelIndex &parent) const
{
    // Without a first row there are no columns, and so no column headers.
    return parent.isValid() || table_->size() == 0 ? 0 : schema::kColumnCount;
}

QVariant TableModel::data(const QModelIndex &index, int role) const
{
    if (role != Qt::DisplayRole || !index.isValid() || index.row() >= rowCount()
        || index.column() >= columnCount())
        return QVariant();
    const CaseRow &r = row(index.row());
    if (index.column() == schema::col::Year)
        return r.year;
    return r.text(index.column());
}

QVariant TableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole || section < 0)
        return QVariant();
    if (orientation == Qt::Vertical) {
        // Nothing here ties the length of ids_ to the row count: with five labels, section 5 gets
        // none.
        if (static_cast<size_t>(section) < ids_.size())
            return ids_[static_cast<size_t>(section)];
        return QVariant();
    }
    if (section < schema::kColumnCount)
        return QString::fromUtf8(schema::kColumns[static_cast<size_t>(section)].header);
    return QVariant();
}
