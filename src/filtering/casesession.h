#pragma once

#include "data/caserow.h"
#include "filtering/caseorder.h"
#include "filtering/customsortfilterproxymodel.h"
#include "filtering/searchstate.h"
#include "filtering/searchwords.h"
#include "filtering/textquery.h"

#include <QObject>
#include <QStringList>

#include <array>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <vector>

class CaseTable;
class QAbstractItemModel;
class TableModel;
class TextIndex;
struct LoadedCases;
namespace snippet {
class Passages;
}

// One database's cases and the search over them: the case table, its model, the filter proxy
// that shows the cases the search leaves, the entries of the seven checklists, and the search
// itself as a SearchState. Whatever changes the search (a control of the window, a saved search,
// an undo, the command line) goes through it, and whatever shows the search follows its signals.
// It needs no window.
class CaseSession : public QObject {
    Q_OBJECT
public:
    // The loaded cases; the warnings of loading are the caller's.
    explicit CaseSession(LoadedCases &&loaded, QObject *parent = nullptr);
    CaseSession(std::shared_ptr<const CaseTable> table, std::vector<QString> ids,
        QObject *parent = nullptr);
    ~CaseSession() override;

    // The cases and the visible ones, to be read: only the session changes them.
    const TableModel &model() const { return *model_; }
    const CustomSortFilterProxyModel &proxy() const { return *proxy_; }
    // The visible cases for a view to show (a view takes a model it may not change).
    QAbstractItemModel *viewModel() const;
    const CaseTable &table() const;
    // The same table, for work that may outlive the session (a thread that indexes it).
    std::shared_ptr<const CaseTable> sharedTable() const;
    int totalCount() const;
    int visibleCount() const;
    // The visible cases, in the table's order (see order()).
    CaseRows visibleRows() const;
    // The visible cases in the database's order, whatever the table's: what charts, tables and
    // analyses count, whose results never depend on the order.
    CaseRows visibleRowsInDatabaseOrder() const;
    // The cases that the search would leave were part not to restrict (a checklist's counts).
    CaseRows rowsWithout(SearchPart part) const;
    // Whether part restricts the cases now: a criterion with a value that selects (a year field
    // with a whole year, say), a confirmed checklist, a query over the text once it is indexed.
    bool restricts(SearchPart part) const;

    // The entries of a checklist: every distinct value of its column, in code-point order.
    const QStringList &entries(checklists::Id list) const;
    // The entries of every checklist.
    const ChecklistEntries &allEntries() const { return entries_; }
    // The entries that the checklist keeps ticked now (in state), in the order of entries().
    QStringList tickedEntries(checklists::Id list) const;
    QStringList tickedEntries(checklists::Id list, const SearchState &state) const;

    const SearchState &state() const { return state_; }

    // The order of the visible cases: the database's until another is chosen. It holds through
    // every change of the search; relevance goes back to the database's order when the query
    // over the text stops restricting the cases.
    const CaseOrder &order() const { return order_; }
    // Orders the visible cases from now on. Throws SearchStateError for relevance without a
    // query over the text (before its index is built, the cases wait in the database's order).
    void setOrder(const CaseOrder &order);
    // Whether relevance can order the cases: the search has a query over the text with words to
    // look for (not only exclusions).
    bool canOrderByRelevance() const;
    // Whether order can be set at once: its key was read before (or it needs none). Otherwise
    // setOrder reads every case's key and sorts them, which a caller may do elsewhere first
    // (caseorder::permutation on sharedTable(), on another thread) and hand over.
    bool orderReady(const CaseOrder &order) const;
    void setOrder(const CaseOrder &order, std::vector<int> permutation);

    // Makes state the search: installs, replaces or removes only the predicates whose values
    // differ, then filters once. Unticked checklist entries that this database does not have are
    // left out (missingEntries names them beforehand). Combo-box values that a choice list does
    // not offer are an error of the caller (see checkState).
    void apply(SearchState state);
    // One criterion's value, as its control gives it.
    void setCriterion(criteria::Id id, const QString &value);
    // The "Ignorar tildes" option: the free-text criteria search again under it.
    void setIgnoreAccents(bool ignore);
    // Confirms a checklist with the given entries unticked (nothing: the list restricts nothing).
    void setUnticked(checklists::Id list, std::optional<QStringList> unticked);
    // Every criterion neutral and every checklist restricting nothing; the option stays.
    void reset();

    // The query over the whole text, as typed. It filters once the text index is there; a query
    // that cannot be read filters nothing (textQuery() says why).
    void setText(const QString &query);
    // The text query of the search, as read.
    const textquery::Query &textQuery() const { return textQuery_; }
    // The index of this session's cases' text, built elsewhere (it takes a while): from now on
    // the text query filters. Throws TextSearchError when the index is not of these cases.
    void setTextIndex(std::unique_ptr<TextIndex> index);
    bool hasTextIndex() const { return index_ != nullptr; }
    const TextIndex *textIndex() const { return index_.get(); }

    // How many cases the search would keep with "Ignorar tildes" ticked, when it is not and a
    // free-text field has a value; nothing otherwise. Filters the cases once, apart from the
    // visible ones (the search itself does not change). The fields' text folded without accents
    // is made the first time on another thread: until then, nothing, and withoutAccentsReady
    // says when it is there.
    std::optional<int> countIgnoringAccents() const;

    // The unticked entries of state that this database does not have, as "title: \"entry\"" (each
    // entry as a message may quote it: diagnostics::quotable).
    QStringList missingEntries(const SearchState &state) const;
    // Throws SearchStateError when a choice-list criterion of state holds a value that its list
    // does not offer.
    static void checkState(const SearchState &state);

signals:
    // The search changed (after the visible cases followed it).
    void stateChanged();
    // The order of the visible cases changed (after the cases followed it).
    void orderChanged();
    // The visible cases may have changed: after every filtering.
    void visibleChanged();
    // The text of a field folded without accents, asked for by countIgnoringAccents, is made.
    void withoutAccentsReady();

private:
    // Makes the text of column folded without accents on another thread, once, and then says so.
    void prepareWithoutMarks(int column) const;
    // The test of part under state (the query read from it: query).
    RowTest compile(SearchPart part, const SearchState &state, const textquery::Query &query,
        criteria::Accents accents) const;
    // Makes next the search: compiles the parts that differ from the current search (changed,
    // or every part that differs when none is given) before anything changes, so that a failure
    // leaves the search as it was; then the state and the filter change together, the cases are
    // filtered once and stateChanged is emitted.
    void commit(SearchState next, const std::vector<SearchPart> &changed = {});
    // state with each check-box criterion's value made its fixed argument and each checklist's
    // unticked entries cut to those the list has, in its order.
    SearchState normalized(SearchState state) const;
    // The kept rows (ascending) in order; query: the text query that filter holds (relevance).
    std::vector<int> inOrder(std::vector<int> kept, const CaseOrder &order,
        const textquery::Query &query, const QString &queryText) const;
    // The order that stays under query: relevance only while it has words to look for.
    CaseOrder orderUnder(const textquery::Query &query) const;
    // Shows filter's cases in order, and says so when the order changed.
    void show(SearchFilter filter, std::vector<int> kept, const CaseOrder &order);
    // The column "Fragmento" with the passages of a query (null: no column).
    void showPassages(std::shared_ptr<snippet::Passages> passages);

    std::unique_ptr<TableModel> model_;
    std::unique_ptr<CustomSortFilterProxyModel> proxy_;
    ChecklistEntries entries_;
    SearchState state_; // compiled into the proxy's filter
    textquery::Query textQuery_;
    std::unique_ptr<TextIndex> index_;
    CaseOrder order_;
    // Every row in the order of a column's key, made once per key and direction.
    mutable std::map<std::pair<CaseOrder::Key, bool>, std::shared_ptr<const std::vector<int>>>
        permutations_;
    // Every row by relevance to the query rankedQuery_ (the rows without any of its terms last).
    mutable std::set<int> preparing_; // columns whose text without accents is being made
    mutable QString rankedQuery_;
    mutable std::shared_ptr<const std::vector<int>> ranked_;
};
