#include "filtering/customsortfilterproxymodel.h"

#include "data/tablemodel.h"

#include <algorithm>
#include <exception>

void CustomSortFilterProxyModel::setSourceModel(QAbstractItemModel *sourceModel)
{
    beginResetModel();
    if (QAbstractItemModel *old = this->sourceModel())
        disconnect(old, nullptr, this, nullptr);
    QAbstractProxyModel::setSourceModel(sourceModel);
    cases = qobject_cast<const TableModel *>(sourceModel);
    if (sourceModel) {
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
    return parent.isValid() || !sourceModel() ? 0 : sourceModel()->columnCount();
}

QModelIndex CustomSortFilterProxyModel::mapToSource(const QModelIndex &proxyIndex) const
{
    if (!proxyIndex.isValid() || !sourceModel() || proxyIndex.model() != this
        || proxyIndex.row() >= rowCount())
        return QModelIndex();
    return sourceModel()->index(
        visible_[static_cast<size_t>(proxyIndex.row())], proxyIndex.column());
}

QModelIndex CustomSortFilterProxyModel::mapFromSource(const QModelIndex &sourceIndex) const
{
    if (!sourceIndex.isValid() || sourceIndex.model() != sourceModel())
        return QModelIndex();
    const auto at = std::lower_bound(visible_.begin(), visible_.end(), sourceIndex.row());
    if (at == visible_.end() || *at != sourceIndex.row())
        return QModelIndex();
    return index(static_cast<int>(at - visible_.begin()), sourceIndex.column());
}

QVariant CustomSortFilterProxyModel::headerData(
    int section, Qt::Orientation orientation, int role) const
{
    if (!sourceModel())
        return QVariant();
    if (orientation == Qt::Horizontal)
        return sourceModel()->headerData(section, orientation, role);
    if (section < 0 || section >= rowCount())
        return QVariant();
    return sourceModel()->headerData(visible_[static_cast<size_t>(section)], orientation, role);
}

void CustomSortFilterProxyModel::rebuild()
{
    visible_.clear();
    const int n = sourceModel() ? sourceModel()->rowCount() : 0;
    visible_.reserve(static_cast<size_t>(n));
    for (int r = 0; r < n; ++r) {
        if (filterAcceptsRow(r, QModelIndex()))
            visible_.push_back(r);
    }
    visible_.shrink_to_fit();
}

int CustomSortFilterProxyModel::indexOf(const QString &name) const
{
    for (size_t i = 0; i < filterFunctions.size(); ++i) {
        if (filterFunctions[i].first == name)
            return static_cast<int>(i);
    }
    return -1;
}

void CustomSortFilterProxyModel::addFilterFunction(
    const QString &name, Predicate new_func, FilterArg filterString)
{
    const int i = indexOf(name);
    if (i < 0) {
        filterStrings.emplace_back(name, std::move(filterString));
        filterFunctions.emplace_back(name, std::move(new_func));
    } else {
        filterStrings[static_cast<size_t>(i)].second = std::move(filterString);
        filterFunctions[static_cast<size_t>(i)].second = std::move(new_func);
    }
    refilter();
}

void CustomSortFilterProxyModel::removeFilterFunction(const QString &name)
{
    const int i = indexOf(name);
    if (i < 0)
        return;
    filterStrings.erase(filterStrings.begin() + i);
    filterFunctions.erase(filterFunctions.begin() + i);
    refilter();
}

void CustomSortFilterProxyModel::removeAllFilters()
{
    filterStrings.clear();
    filterFunctions.clear();
    refilter();
}

void CustomSortFilterProxyModel::changeFilters(const std::function<void()> &changes)
{
    if (deferred_) {
        changes();
        return;
    }
    deferred_ = true;
    pending_ = false;
    // What changed before a failure is filtered all the same, so that the view shows what the
    // predicates hold.
    std::exception_ptr failure;
    try {
        changes();
    } catch (...) {
        failure = std::current_exception();
    }
    deferred_ = false;
    if (std::exchange(pending_, false))
        refilter();
    if (failure)
        std::rethrow_exception(failure);
}

void CustomSortFilterProxyModel::refilter()
{
    if (deferred_) {
        pending_ = true;
        return;
    }
    // Announcing every run of rows that appears or disappears would make the view's headers
    // redo their work once per run, which grows with the square of the rows. Rebuilding the
    // rows and announcing one layout change costs one pass over the rows, whatever the filter
    // does. The few persistent indexes (the selection, the current cell) follow their cases.
    emit aboutToRefilter();
    emit layoutAboutToBeChanged();
    const QModelIndexList before = persistentIndexList();
    std::vector<QModelIndex> sources;
    sources.reserve(static_cast<size_t>(before.size()));
    for (const QModelIndex &index : before)
        sources.push_back(mapToSource(index));
    rebuild();
    QModelIndexList after;
    after.reserve(before.size());
    for (const QModelIndex &source : sources)
        after << mapFromSource(source);
    changePersistentIndexList(before, after);
    emit layoutChanged();
    emit refiltered();
}

bool CustomSortFilterProxyModel::filterExists(const QString &name) const
{
    return indexOf(name) >= 0;
}

QStringList CustomSortFilterProxyModel::filterNames() const
{
    QStringList names;
    for (const auto &f : filterFunctions)
        names << f.first;
    return names;
}

const FilterArg *CustomSortFilterProxyModel::filterArgument(const QString &name) const
{
    const int i = indexOf(name);
    return i < 0 ? nullptr : &filterStrings[static_cast<size_t>(i)].second;
}

bool CustomSortFilterProxyModel::filterAcceptsRow(int row_num, const QModelIndex &) const
{
    if (!cases || filterFunctions.empty())
        return true;
    const CaseRow &row = cases->row(row_num);
    for (size_t i = 0; i < filterFunctions.size(); ++i) {
        if (!filterFunctions[i].second(row, filterStrings[i].second))
            return false;
    }
    return true;
}

CaseRows CustomSortFilterProxyModel::rowsAcceptedWithout(const QString &name) const
{
    if (!cases)
        return CaseRows();
    const int skipped = indexOf(name);
    const std::vector<CaseRow> &all = cases->rows();
    CaseRows::Rows accepted;
    accepted.reserve(all.size());
    for (const CaseRow &row : all) {
        bool pass = true;
        for (size_t i = 0; pass && i < filterFunctions.size(); ++i) {
            if (static_cast<int>(i) != skipped)
                pass = filterFunctions[i].second(row, filterStrings[i].second);
        }
        if (pass)
            accepted.push_back(&row);
    }
    return CaseRows(cases->table(), std::move(accepted));
}
