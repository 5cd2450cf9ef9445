#pragma once

#include "data/caserow.h"
#include "filtering/searchfilter.h"

#include <QAbstractProxyModel>
#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

class TableModel;

// Shows the cases that a search keeps (a SearchFilter, compiled from the search by the case
// session), in source order or in the order the session gives them. Its rows are a vector of the
// visible source rows, rebuilt in one pass at each filtering and announced as one layout change
// (the toolkit's own filter proxy keeps a mapping per row in both directions, and rebuilding that
// costs more than the filtering itself on a million cases). The source's rows do not change once
// set (a loaded case table); a reset of the source is followed.
class CustomSortFilterProxyModel : public QAbstractProxyModel {
    Q_OBJECT
public:
    using QAbstractProxyModel::QAbstractProxyModel;

    void setSourceModel(QAbstractItemModel *sourceModel) override;
    QModelIndex index(
        int row, int column, const QModelIndex &parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex &child) const override;
    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QModelIndex mapToSource(const QModelIndex &proxyIndex) const override;
    QModelIndex mapFromSource(const QModelIndex &sourceIndex) const override;
    // The source's column titles (also when no row is visible) and each visible row's label.
    QVariant headerData(
        int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

    // A column after the source's that the proxy shows itself (the passage of a query, say):
    // its title and what a row shows in it, given the row's source row and a role.
    struct ExtraColumn {
        QString title;
        std::function<QVariant(int sourceRow, int role)> data;
    };
    // Shows column from now on (a column inserted, or its cells changed); nothing: no column.
    void setExtraColumn(std::optional<ExtraColumn> column);
    // The extra column's index, or -1.
    int extraColumn() const;

    // Filters with filter from now on, once.
    void setFilter(SearchFilter filter);
    // The same in two steps, so that what may fail comes before anything changes: the source
    // rows that filter keeps (ascending), then the filter shown with those rows (in the order
    // given: ascending, or as the case session orders them).
    std::vector<int> rowsKeptBy(const SearchFilter &filter) const;
    void show(SearchFilter filter, std::vector<int> rows);
    // The source rows shown, in the order shown.
    const std::vector<int> &shownRows() const { return visible_; }
    // Where source row sourceRow is shown, or -1.
    int shownRowOf(int sourceRow) const;
    // The case at source row sourceRow of the case table (the source must be one).
    const CaseRow &caseRow(int sourceRow) const;
    const SearchFilter &filter() const { return filter_; }
    // The case table behind the proxy; nullptr for any other source model.
    const TableModel *caseModel() const { return cases; }
    // The cases that every test of the filter but part's keeps, in source order: what would be
    // visible were part not to restrict. One pass over the rows; the view is not touched.
    CaseRows rowsAcceptedWithout(SearchPart part) const;

signals:
    // Around every re-filter, whatever the toolkit signals in between: the view's selection is
    // read before and put back after (Qt stretches selected ranges over the rows that appear).
    void aboutToRefilter();
    void refiltered();

private:
    // The visible source rows, made again from the filter.
    void rebuild();
    void resetFromSource();

    SearchFilter filter_;
    const TableModel *cases = nullptr;
    std::vector<int> visible_; // source rows, in the order shown
    // Where each source row is shown (-1: not shown), while visible_ is not ascending.
    std::vector<int> placeOf_;
    std::optional<ExtraColumn> extra_;
};
