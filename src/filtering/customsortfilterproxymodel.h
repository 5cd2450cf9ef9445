#pragma once

#include "data/caserow.h"

#include <QAbstractProxyModel>
#include <QStringList>

#include <functional>
#include <utility>
#include <variant>
#include <vector>

class TableModel;

// The argument stored beside a predicate: a text, an integer or a list of texts.
using FilterArg = std::variant<QString, int, QStringList>;
// A row predicate: accepts or rejects a whole case row given its stored argument.
using Predicate = std::function<bool(const CaseRow &, const FilterArg &)>;

// Shows the cases that every installed named predicate accepts, in source order. Each
// search criterion and checklist owns one name, so criteria combine by AND without knowing
// of each other. Its rows are a vector of the visible source rows, rebuilt in one pass at each
// filtering and announced as one layout change (the toolkit's own filter proxy keeps a mapping
// per row in both directions, and rebuilding that costs more than the filtering itself on a
// million cases). The source's rows do not change once set (a loaded case table); a reset of
// the source is followed.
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

    // Installs or replaces (keeping its place in the order) the predicate and argument of name.
    void addFilterFunction(const QString &name, Predicate new_func, FilterArg filterString);
    // Removes name; re-filters only when it was installed.
    void removeFilterFunction(const QString &name);
    // Removes every predicate and re-filters.
    void removeAllFilters();
    // Runs changes, which add and remove predicates, and filters once at the end instead of after
    // each of them (not at all when none of them changed anything).
    void changeFilters(const std::function<void()> &changes);
    bool filterExists(const QString &name) const;

    QStringList filterNames() const;
    // The case table behind the proxy; nullptr for any other source model.
    const TableModel *caseModel() const { return cases; }
    const FilterArg *filterArgument(const QString &name) const;
    // The cases that every installed predicate but name's accepts, in source order: what would
    // be visible if name were removed (the visible cases when name is not installed). One pass
    // over the rows; the view is not touched.
    CaseRows rowsAcceptedWithout(const QString &name) const;

signals:
    // Around every re-filter, whatever the toolkit signals in between: the view's selection is
    // read before and put back after (Qt stretches selected ranges over the rows that appear).
    void aboutToRefilter();
    void refiltered();

protected:
    bool filterAcceptsRow(int row_num, const QModelIndex &parent) const;

private:
    int indexOf(const QString &name) const;
    void refilter();
    // The visible source rows, made again from the predicates.
    void rebuild();
    void resetFromSource();

    // Both ordered by first insertion of a name, always holding the same names.
    std::vector<std::pair<QString, Predicate>> filterFunctions;
    std::vector<std::pair<QString, FilterArg>> filterStrings;
    const TableModel *cases = nullptr;
    std::vector<int> visible_; // source rows, ascending
    bool deferred_ = false; // inside changeFilters
    bool pending_ = false; // a filtering deferred meanwhile
};
