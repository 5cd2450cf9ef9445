#include "filtering/customsortfilterproxymodel.h"

#include "data/tablemodel.h"

#include <exception>

void CustomSortFilterProxyModel::setSourceModel(QAbstractItemModel *sourceModel)
{
    cases = qobject_cast<const TableModel *>(sourceModel);
    QSortFilterProxyModel::setSourceModel(sourceModel);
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
    // invalidateFilter() tells the view about every run of rows that appears or disappears;
    // when a new criterion scatters the visible rows, the view's headers redo their work once
    // per run, which grows with the square of the rows. Rebuilding the mapping and announcing
    // one layout change costs one pass over the rows, whatever the filter does.
    emit aboutToRefilter();
    invalidate();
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
