/*
 * Presents the source rows that the filter keeps, through visible_, which gives the source row of
 * each proxy row. A new filter goes through rowsKeptBy, which computes the rows without changing
 * anything, and then show, which swaps them in and moves the persistent indexes along. A new or
 * reset source goes through rebuild instead, inside a model reset. The way back from a source row
 * uses placeOf_ or, when that is empty, a binary search, so the two vectors must change together.
 * The optional extra column follows the source's columns and has no source cell.
 */
#include "filtering/customsortfilterproxymodel.h"

#include "data/tablemodel.h"

#include <algorithm>

void CustomSortFilterProxyModel::setSourceModel(QAbstractItemModel *sourceModel)
{
    beginResetModel();
    // The old model's resets must no longer reach this proxy.
    if (QAbstractItemModel *old = this->sourceModel())
        disconnect(old, nullptr, this, nullptr);
    QAbstractProxyModel::setSourceModel(sourceModel);
    // For a source that is not a TableModel cases is null, and rowsKeptBy then gives no rows.
    cases = qobject_cast<const TableModel *>(sourceModel);
    if (sourceModel) {
        // A reset of the source becomes a reset of this model: it begins with the source's and
        // ends in resetFromSource, once the rows have been made again from the new contents.
        connect(sourceModel, &QAbstractItemModel::modelAboutToBeReset, this,
            &CustomSortFilterProxyModel::beginResetModel);
        connect(sourceModel, &QAbstractItemModel::modelReset, this,
            &CustomSortFilterProxyModel::resetFromSource);
    }
    rebuild();
    endResetModel();
}

void CustomSortFilterProxyModel::resetFromSource()
{
    rebuild();
    endResetModel();
}

QModelIndex CustomSortFilterProxyModel::index(int row, int column, const QModelIndex &parent) const
{
    if (parent.isValid() || row < 0 || column < 0 || row >= rowCount() || column >= columnCount())
        return QModelIndex();
    return createIndex(row, column);
}

QModelIndex CustomSortFilterProxyModel::parent(const QModelIndex &) const
{
    return QModelIndex();
}

int CustomSortFilterProxyModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(visible_.size());
}

int CustomSortFilterProxyModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() || !sourceModel() ? 0 : sourceModel()->columnCount() + (extra_ ? 1 : 0);
}

int CustomSortFilterProxyModel::extraColumn() const
{
    // With 12 source columns the extra one is number 12. The -1 equals no valid index's column, so
    // data(), flags() and mapToSource() can compare without testing extra_.
    return extra_ && sourceModel() ? sourceModel()->columnCount() : -1;
}

void CustomSortFilterProxyModel::setExtraColumn(std::optional<ExtraColumn> column)
{
    const int at = sourceModel() ? sourceModel()->columnCount() : 0;
    // One extra column replacing another keeps the column count, so just its cells and title are
    // announced.
    if (extra_ && column) {
        extra_ = std::move(column);
        if (rowCount() > 0)
            emit dataChanged(index(0, at), index(rowCount() - 1, at));
        emit headerDataChanged(Qt::Horizontal, at, at);
        return;
    }
    if (!extra_ && !column)
        return;
    if (column) {
        // columnCount() reads extra_, so extra_ has to change between the begin and end calls.
        beginInsertColumns(QModelIndex(), at, at);
        extra_ = std::move(column);
        endInsertColumns();
    } else {
        beginRemoveColumns(QModelIndex(), at, at);
        extra_.reset();
        endRemoveColumns();
    }
}

QVariant CustomSortFilterProxyModel::data(const QModelIndex &index, int role) const
{
    // The column's function gets the source row: with visible_ 4, 9, proxy row 1 asks for row 9.
    if (index.isValid() && index.model() == this && index.column() == extraColumn()
        && index.row() < rowCount())
        return extra_->data(visible_[static_cast<size_t>(index.row())], role);
    return QAbstractProxyModel::data(index, role);
}

Qt::ItemFlags CustomSortFilterProxyModel::flags(const QModelIndex &index) const
{
    if (index.isValid() && index.column() == extraColumn())
        return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    return QAbstractProxyModel::flags(index);
}

QModelIndex CustomSortFilterProxyModel::mapToSource(const QModelIndex &proxyIndex) const
{
    if (!proxyIndex.isValid() || !sourceModel() || proxyIndex.model() != this
        || proxyIndex.row() >= rowCount() || proxyIndex.column() == extraColumn())
        return QModelIndex();
    return sourceModel()->index(
        visible_[static_cast<size_t>(proxyIndex.row())], proxyIndex.column());
}

QModelIndex CustomSortFilterProxyModel::mapFromSource(const QModelIndex &sourceIndex) const
{
    if (!sourceIndex.isValid() || sourceIndex.model() != sourceModel())
        return QModelIndex();
    // Rows out of order: visible_ 7, 2, 5 gives placeOf_[2] = 1, and -1 for row 3.
    if (!placeOf_.empty()) {
        const int place = placeOf_[static_cast<size_t>(sourceIndex.row())];
        return place < 0 ? QModelIndex() : index(place, sourceIndex.column());
    }
    // Here visible_ is ascending. In 2, 5, 7 the search for row 4 stops at 5, which is not the row
    // asked for, so row 4 is not shown.
    const auto at = std::lower_bound(visible_.begin(), visible_.end(), sourceIndex.row());
    if (at == visible_.end() || *at != sourceIndex.row())
        return QModelIndex();
    return index(static_cast<int>(at - visible_.begin()), sourceIndex.column());
}

int CustomSortFilterProxyModel::shownRowOf(int sourceRow) const
{
    if (!sourceModel() || sourceRow < 0 || sourceRow >= sourceModel()->rowCount())
        return -1;
    const QModelIndex shown = mapFromSource(sourceModel()->index(sourceRow, 0));
    return shown.isValid() ? shown.row() : -1;
}

const CaseRow &CustomSortFilterProxyModel::caseRow(int sourceRow) const
{
    return cases->row(sourceRow);
}

QVariant CustomSortFilterProxyModel::headerData(
    int section, Qt::Orientation orientation, int role) const
{
    if (!sourceModel())
        return QVariant();
    if (orientation == Qt::Horizontal && section == extraColumn())
        return role == Qt::DisplayRole ? QVariant(extra_->title) : QVariant();
    if (orientation == Qt::Horizontal)
        return sourceModel()->headerData(section, orientation, role);
    if (section < 0 || section >= rowCount())
        return QVariant();
    // The label is asked for by source row, so it stays with its case when the filter changes.
    return sourceModel()->headerData(visible_[static_cast<size_t>(section)], orientation, role);
}

std::vector<int> CustomSortFilterProxyModel::rowsKeptBy(const SearchFilter &filter) const
{
    std::vector<int> kept;
    if (!cases)
        return kept;
    const RowSet set = filter.kept(cases->rows());
    kept.reserve(set.count());
    set.forEach([&kept](size_t r) { kept.push_back(static_cast<int>(r)); });
    return kept;
}

void CustomSortFilterProxyModel::rebuild()
{
    visible_ = rowsKeptBy(filter_);
    // rowsKeptBy gives ascending rows, so the binary search applies again; an order given to
    // show() does not outlast a reset.
    placeOf_.clear();
}

void CustomSortFilterProxyModel::setFilter(SearchFilter filter)
{
    // A statement of its own: it reads filter before the next line moves it, and if it throws, the
    // proxy is unchanged.
    std::vector<int> rows = rowsKeptBy(filter);
    show(std::move(filter), std::move(rows));
}

void CustomSortFilterProxyModel::show(SearchFilter filter, std::vector<int> rows)
{
    filter_ = std::move(filter);
    // Announcing every run of rows that appears or disappears would make the view's headers
    // redo their work once per run, which grows with the square of the rows. Setting the rows
    // and announcing one layout change costs one pass over the rows, whatever the filter does.
    // The few persistent indexes (the selection, the current cell) follow their cases.
    emit aboutToRefilter();
    emit layoutAboutToBeChanged();
    // Persistent indexes are turned into source indexes while visible_ still holds the old rows;
    // afterwards their row numbers would name other cases.
    const QModelIndexList before = persistentIndexList();
    std::vector<QModelIndex> sources;
    sources.reserve(static_cast<size_t>(before.size()));
    for (const QModelIndex &index : before)
        sources.push_back(mapToSource(index));
    visible_ = std::move(rows);
    placeOf_.clear();
    if (!std::is_sorted(visible_.begin(), visible_.end())) {
        placeOf_.assign(cases ? cases->rows().size() : size_t(0), -1);
        for (size_t i = 0; i < visible_.size(); ++i)
            placeOf_[static_cast<size_t>(visible_[i])] = static_cast<int>(i);
    }
    QModelIndexList after;
    after.reserve(before.size());
    for (const QModelIndex &source : sources)
        after << mapFromSource(source);
    // before and after pair up by position, so a case no longer shown keeps its place in after as
    // an invalid index.
    changePersistentIndexList(before, after);
    emit layoutChanged();
    emit refiltered();
}

CaseRows CustomSortFilterProxyModel::rowsAcceptedWithout(SearchPart part) const
{
    if (!cases)
        return CaseRows();
    const std::vector<CaseRow> &all = cases->rows();
    // Runs on the whole table, not on visible_, so the order shown plays no part; the result holds
    // pointers into the table's own rows.
    const RowSet set = filter_.kept(all, part);
    CaseRows::Rows accepted;
    accepted.reserve(set.count());
    set.forEach([&](size_t r) { accepted.push_back(&all[r]); });
    return CaseRows(cases->table(), std::move(accepted));
}
