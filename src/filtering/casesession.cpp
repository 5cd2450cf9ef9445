/*
 * Turns changes of the search into a new list of visible cases. The setters copy the current
 * SearchState, alter the copy and pass it to commit, which compiles the changed parts into row
 * tests, gets the rows they keep from the proxy, orders them and then replaces the state. setOrder
 * and setTextIndex leave the state alone and go straight to show, the one place that sets order_
 * and hands rows to the proxy. Cases travel as row numbers of the table, ascending until inOrder
 * arranges them; cached orders cover the whole table, so a new filter can reuse them.
 */
#include "filtering/casesession.h"

#include "data/casetable.h"
#include "data/diagnostics.h"
#include "data/database.h"
#include "data/tablemodel.h"
#include "filtering/concordance.h"
#include "filtering/customsortfilterproxymodel.h"
#include "filtering/snippet.h"
#include "filtering/textindex.h"
#include "filtering/visiblerows.h"

#include <QCoreApplication>
#include <QPointer>
#include <QSet>
#include <QThreadPool>

namespace {

const checklists::Checklist &listOf(checklists::Id list)
{
    return checklists::kChecklists[static_cast<size_t>(list)];
}

} // namespace

CaseSession::CaseSession(LoadedCases &&loaded, QObject *parent)
    : CaseSession(
        std::make_shared<const CaseTable>(std::move(loaded.rows), std::move(loaded.folded)),
        std::move(loaded.ids), parent)
{
}

// The checklists' entries are read once here and stay fixed, so the session relies on a table that
// does not change. The proxy's refiltered signal is passed on as visibleChanged, which spares
// listeners from knowing the proxy.
CaseSession::CaseSession(
    std::shared_ptr<const CaseTable> table, std::vector<QString> ids, QObject *parent)
    : QObject(parent)
    , model_(std::make_unique<TableModel>(std::move(table), std::move(ids)))
    , proxy_(std::make_unique<CustomSortFilterProxyModel>())
{
    proxy_->setSourceModel(model_.get());
    for (size_t i = 0; i < entries_.size(); ++i)
        entries_[i] = checklists::distinctPieces(model_->table(), checklists::kChecklists[i]);
    connect(
        proxy_.get(), &CustomSortFilterProxyModel::refiltered, this, &CaseSession::visibleChanged);
}

// Defined here because the header only forward-declares TableModel and TextIndex, and unique_ptr
// needs the complete types to delete them. Members go in reverse order of declaration, so the
// proxy is destroyed before the model it reads.
CaseSession::~CaseSession() = default;

const CaseTable &CaseSession::table() const
{
    return model_->table();
}

std::shared_ptr<const CaseTable> CaseSession::sharedTable() const
{
    return model_->sharedTable();
}

int CaseSession::totalCount() const
{
    return model_->rowCount();
}

int CaseSession::visibleCount() const
{
    return proxy_->rowCount();
}

QAbstractItemModel *CaseSession::viewModel() const
{
    return proxy_.get();
}

CaseRows CaseSession::visibleRows() const
{
    return ::visibleRows(*proxy_);
}

// Row numbers follow the database, so sorting them undoes whatever order the proxy shows: rows
// shown as 7, 2, 5 come back as 2, 5, 7. The result holds pointers to the model's rows, not
// copies.
CaseRows CaseSession::visibleRowsInDatabaseOrder() const
{
    if (order_.isDatabase())
        return visibleRows();
    std::vector<int> shown = proxy_->shownRows();
    std::sort(shown.begin(), shown.end());
    CaseRows::Rows rows;
    rows.reserve(shown.size());
    for (const int row : shown)
        rows.push_back(&model_->row(row));
    return CaseRows(table(), std::move(rows));
}

namespace {

// Whether a query has words that a case's relevance can be measured by (not only exclusions).
bool ranks(const textquery::Query &query)
{
    return query.filters() && !query.shownTerms().empty();
}

} // namespace

bool CaseSession::canOrderByRelevance() const
{
    return ranks(textQuery_);
}

// The filter is not run again: the rows already shown are sorted back to ascending, as inOrder
// expects, and rearranged. Relevance chosen before the text index exists is still recorded in
// order_, and setTextIndex applies it later.
void CaseSession::setOrder(const CaseOrder &order)
{
    if (order == order_)
        return;
    if (order.key == CaseOrder::Key::Relevance && !canOrderByRelevance())
        throw SearchStateError(QStringLiteral("la relevancia ordena los casos por una consulta "
                                              "sobre todo el texto, y no hay ninguna"));
    std::vector<int> kept = proxy_->shownRows();
    std::sort(kept.begin(), kept.end());
    show(proxy_->filter(), inOrder(std::move(kept), order, textQuery_, state_.text), order);
}

bool CaseSession::orderReady(const CaseOrder &order) const
{
    return !order.hasDirection() || permutations_.count({ order.key, order.descending }) > 0;
}

void CaseSession::setOrder(const CaseOrder &order, std::vector<int> permutation)
{
    // A permutation whose size is not the number of cases is dropped, and so is one for a key
    // without direction; the call below then works out the order itself if it needs one.
    if (order.hasDirection() && permutation.size() == size_t(totalCount()))
        permutations_[{ order.key, order.descending }]
            = std::make_shared<const std::vector<int>>(std::move(permutation));
    setOrder(order);
}

// The query and its text are parameters because commit calls this for a search that is not yet in
// state_ and textQuery_.
std::vector<int> CaseSession::inOrder(std::vector<int> kept, const CaseOrder &order,
    const textquery::Query &query, const QString &queryText) const
{
    const int total = totalCount();
    if (order.key == CaseOrder::Key::Relevance) {
        if (!index_)
            return kept; // until the text is indexed
        // The ranking covers the whole table and depends only on the query and the index, so other
        // filter changes reuse it. With 5 rows and a relevance result of 3, 1, the cached list
        // becomes 3, 1, 0, 2, 4; kept rows 1, 2, 3 are then shown as 3, 1, 2.
        if (!ranked_ || rankedQuery_ != queryText) {
            std::vector<int> all = index_->rowsByRelevance(query.shownTerms());
            // Then every row without any of the terms (an exclusion keeps them), in its order.
            std::vector<char> ranked(static_cast<size_t>(total), 0);
            for (const int row : all)
                ranked[static_cast<size_t>(row)] = 1;
            for (int row = 0; row < total; ++row) {
                if (!ranked[static_cast<size_t>(row)])
                    all.push_back(row);
            }
            ranked_ = std::make_shared<const std::vector<int>>(std::move(all));
            rankedQuery_ = queryText;
        }
        return caseorder::keptInOrder(*ranked_, kept, total);
    }
    if (!order.hasDirection())
        return kept;
    // Each direction has its own entry because descending is not ascending reversed: ties keep the
    // database's order and missing values stay last. For dates 2001, none, 2001, 2010 in rows 0 to
    // 3, ascending gives 0, 2, 3, 1 and descending gives 3, 0, 2, 1.
    std::shared_ptr<const std::vector<int>> &permutation
        = permutations_[{ order.key, order.descending }];
    if (!permutation)
        permutation
            = std::make_shared<const std::vector<int>>(caseorder::permutation(table(), order));
    return caseorder::keptInOrder(*permutation, kept, total);
}

// Only answers which order would hold, without touching order_, so commit can work with it before
// the change is final. Column orders pass through whatever the query is.
CaseOrder CaseSession::orderUnder(const textquery::Query &query) const
{
    if (order_.key == CaseOrder::Key::Relevance && !ranks(query))
        return CaseOrder();
    return order_;
}

void CaseSession::showPassages(std::shared_ptr<snippet::Passages> passages)
{
    if (!passages) {
        proxy_->setExtraColumn(std::nullopt);
        return;
    }
    // The function shares ownership of the passages, which therefore live as long as the proxy
    // keeps the column. A negative column in a passage means there is nothing to show, and the
    // cell stays blank.
    proxy_->setExtraColumn(CustomSortFilterProxyModel::ExtraColumn {
        snippet::columnTitle(), [passages](int row, int role) -> QVariant {
            if (role != Qt::DisplayRole && role != Qt::ToolTipRole && role != snippet::kHtmlRole)
                return QVariant();
            const snippet::Passage &p = passages->of(row);
            if (p.column < 0)
                return QVariant();
            if (role == Qt::ToolTipRole)
                return concordance::columnTitle(p.column);
            return role == snippet::kHtmlRole ? p.html() : p.text;
        } });
}

void CaseSession::show(SearchFilter filter, std::vector<int> kept, const CaseOrder &order)
{
    const bool reordered = order != order_;
    // Set before the proxy shows the rows, so that a listener of visibleChanged already reads the
    // new order; orderChanged follows once the rows are in place.
    order_ = order;
    proxy_->show(std::move(filter), std::move(kept));
    if (reordered)
        emit orderChanged();
}

bool CaseSession::restricts(SearchPart part) const
{
    return proxy_->filter().restricts(part);
}

CaseRows CaseSession::rowsWithout(SearchPart part) const
{
    return proxy_->rowsAcceptedWithout(part);
}

const QStringList &CaseSession::entries(checklists::Id list) const
{
    return entries_[static_cast<size_t>(list)];
}

QStringList CaseSession::tickedEntries(checklists::Id list) const
{
    return tickedEntries(list, state_);
}

QStringList CaseSession::tickedEntries(checklists::Id list, const SearchState &state) const
{
    const std::optional<QStringList> &unticked = state.unticked[static_cast<size_t>(list)];
    // Entries A, B, C with B unticked give A, C. A list never confirmed and one confirmed with
    // nothing unticked both give every entry; compile tells the two apart.
    if (!unticked || unticked->isEmpty())
        return entries(list);
    const QSet<QString> off(unticked->begin(), unticked->end());
    QStringList ticked;
    for (const QString &entry : entries(list)) {
        if (!off.contains(entry))
            ticked << entry;
    }
    return ticked;
}

// An empty RowTest means that the part restricts nothing. Part indexes run through the criteria
// first, then the checklists, then the text, hence the subtraction of kCount to get a checklist's
// number.
RowTest CaseSession::compile(SearchPart part, const SearchState &state,
    const textquery::Query &query, criteria::Accents accents) const
{
    if (part.isCriterion()) {
        const auto id = static_cast<criteria::Id>(part.index());
        return criteria::testFor(criteria::kCriteria[static_cast<size_t>(id)], state.value(id),
            model_->table(), accents);
    }
    if (part.isChecklist()) {
        const auto list = static_cast<checklists::Id>(part.index() - criteria::kCount);
        // Only the absence of a value removes the test. An empty list of unticked entries still
        // installs one, with every entry ticked.
        if (!state.unticked[static_cast<size_t>(list)])
            return {};
        return checklists::test(listOf(list), tickedEntries(list, state), model_->sharedTable());
    }
    if (!index_ || !query.filters())
        return {};
    return RowTest::of(std::make_shared<const RowSet>(index_->matching(query)));
}

namespace {

criteria::Accents accentsOf(const SearchState &state)
{
    return state.ignoreAccents ? criteria::Accents::Ignored : criteria::Accents::Significant;
}

} // namespace

void CaseSession::commit(SearchState next, const std::vector<SearchPart> &changed)
{
    std::vector<SearchPart> parts = changed;
    if (parts.empty()) {
        // The accents option is not a part of its own: changing it makes the FoldedText criteria
        // count as different, since their tests were compiled under the old setting. Criteria with
        // other rules keep their tests.
        const bool accents = next.ignoreAccents != state_.ignoreAccents;
        for (int i = 0; i < SearchPart::kCount; ++i) {
            const SearchPart part = SearchPart::at(i);
            const bool differs = part.isCriterion()
                ? next.criteria[size_t(i)] != state_.criteria[size_t(i)]
                    || (accents
                        && criteria::kCriteria[size_t(i)].rule == criteria::Rule::FoldedText)
                : part.isChecklist() ? next.unticked[size_t(i - criteria::kCount)]
                    != state_.unticked[size_t(i - criteria::kCount)]
                                     : next.text != state_.text;
            if (differs)
                parts.push_back(part);
        }
    }
    // Everything that may fail comes first: the parts compiled, the cases they keep.
    const bool newText = next.text != state_.text;
    textquery::Query query = newText ? textquery::parse(next.text) : textQuery_;
    std::shared_ptr<snippet::Passages> passages;
    // Passages are made only for a new text. If that text has no terms to show, the pointer stays
    // null and showPassages removes the column; an unchanged text leaves the column as it is.
    if (const std::vector<textquery::Term> terms = query.shownTerms(); newText && !terms.empty())
        passages = std::make_shared<snippet::Passages>(sharedTable(), terms);
    SearchFilter filter = proxy_->filter();
    for (const SearchPart part : parts)
        filter.set(part, compile(part, next, query, accentsOf(next)));
    const CaseOrder order = orderUnder(query);
    // Must run before next is moved from, since it reads next.text. It may replace the cached
    // ranking, which does no harm if a later step fails, because the cache is checked against its
    // query text.
    std::vector<int> kept = inOrder(proxy_->rowsKeptBy(filter), order, query, next.text);
    // Then the search, its filter and the visible cases change together.
    state_ = std::move(next);
    textQuery_ = std::move(query);
    show(std::move(filter), std::move(kept), order);
    if (newText)
        showPassages(std::move(passages));
    emit stateChanged();
}

std::optional<int> CaseSession::countIgnoringAccents() const
{
    if (state_.ignoreAccents)
        return std::nullopt;
    // The same search, its free-text criteria compared without accents.
    SearchFilter probe = proxy_->filter();
    bool folded = false;
    for (size_t i = 0; i < criteria::kCriteria.size(); ++i) {
        if (criteria::kCriteria[i].rule != criteria::Rule::FoldedText
            || state_.criteria[i].isEmpty())
            continue;
        folded = true;
        const int column = criteria::kCriteria[i].column;
        // Stops at the first column not ready, so two such fields take two rounds: the caller asks
        // again after each withoutAccentsReady, and the second column is requested only once the
        // first is done.
        if (!table().hasWithoutMarks(column)) {
            prepareWithoutMarks(column);
            return std::nullopt;
        }
        const SearchPart part = SearchPart::of(static_cast<criteria::Id>(i));
        probe.set(part, compile(part, state_, textQuery_, criteria::Accents::Ignored));
    }
    if (!folded)
        return std::nullopt;
    return static_cast<int>(probe.kept(table().rows()).count());
}

void CaseSession::prepareWithoutMarks(int column) const
{
    // A column stays in the set for good, so repeated calls while the work runs start nothing new,
    // and a failed attempt is not repeated from here.
    if (!preparing_.insert(column).second)
        return;
    // Folding a million captions takes about a second: not on the window's thread.
    QThreadPool::globalInstance()->start(
        [table = sharedTable(), column,
            self = QPointer<CaseSession>(const_cast<CaseSession *>(this))] {
            try {
                table->withoutMarks(column);
            } catch (...) {
                return; // no hint then; the search itself makes the text when asked
            }
            if (QCoreApplication *app = QCoreApplication::instance()) {
                // The session may be gone by the time the text is made. The shared table keeps the
                // work valid, and the QPointer is tested in the application's thread, not in the
                // worker.
                QMetaObject::invokeMethod(
                    app,
                    [self] {
                        if (self)
                            emit self->withoutAccentsReady();
                    },
                    Qt::QueuedConnection);
            }
        });
}

void CaseSession::checkState(const SearchState &state)
{
    for (size_t i = 0; i < criteria::kCriteria.size(); ++i) {
        const QStringList choices = criteria::choices(static_cast<criteria::Id>(i));
        const QString &value = state.criteria[i];
        // Position 0 is refused like a missing value (-1): the accepted values start at position 1
        // of the list, and the neutral choice is written as an empty value.
        if (!choices.isEmpty() && !value.isEmpty() && choices.indexOf(value) <= 0)
            throw SearchStateError(
                QStringLiteral("\"%1\" no es una opción de \"%2\"")
                    .arg(diagnostics::quotable(value), QLatin1String(criteria::kCriteria[i].name)));
    }
}

SearchState CaseSession::normalized(SearchState state) const
{
    for (size_t i = 0; i < state.criteria.size(); ++i)
        state.set(static_cast<criteria::Id>(i), state.criteria[i]);
    // A checklist keeps only the entries it has, in its own order.
    for (size_t i = 0; i < state.unticked.size(); ++i) {
        if (!state.unticked[i])
            continue;
        const QSet<QString> off(state.unticked[i]->begin(), state.unticked[i]->end());
        QStringList kept;
        for (const QString &entry : entries_[i]) {
            if (off.contains(entry))
                kept << entry;
        }
        // If none of the unticked entries exist here, the list becomes empty rather than absent,
        // so the checklist still counts as confirmed.
        state.unticked[i] = kept;
    }
    return state;
}

void CaseSession::apply(SearchState next)
{
    checkState(next);
    next = normalized(std::move(next));
    if (next == state_)
        return;
    commit(std::move(next));
}

void CaseSession::setCriterion(criteria::Id id, const QString &value)
{
    SearchState next = state_;
    next.set(id, value);
    // Compared after set, which may store something other than the value given, so that a control
    // repeating its value does not filter again.
    if (next == state_)
        return;
    commit(std::move(next), { SearchPart::of(id) });
}

void CaseSession::setIgnoreAccents(bool ignore)
{
    SearchState next = state_;
    next.ignoreAccents = ignore;
    apply(std::move(next));
}

void CaseSession::setUnticked(checklists::Id list, std::optional<QStringList> unticked)
{
    SearchState next = state_;
    next.unticked[static_cast<size_t>(list)] = std::move(unticked);
    // Every confirmation filters again, as the dialog's OK always has.
    commit(normalized(std::move(next)), { SearchPart::of(list) });
}

void CaseSession::reset()
{
    SearchState neutral;
    neutral.ignoreAccents = state_.ignoreAccents;
    std::vector<SearchPart> every;
    for (int i = 0; i < SearchPart::kCount; ++i)
        every.push_back(SearchPart::at(i));
    // Naming every part skips the comparison with the current search: all tests are compiled anew,
    // and the cases are filtered even when the search was already neutral.
    commit(std::move(neutral), every);
}

void CaseSession::setText(const QString &query)
{
    if (query == state_.text)
        return;
    SearchState next = state_;
    next.text = query;
    commit(std::move(next), { SearchPart::text() });
}

void CaseSession::setTextIndex(std::unique_ptr<TextIndex> index)
{
    if (index && index->rowCount() != totalCount())
        throw TextSearchError(QStringLiteral("el índice del texto no es de estos casos"));
    // The search is the same; only what it keeps is now known.
    std::unique_ptr<TextIndex> before = std::exchange(index_, std::move(index));
    // The query text has not changed, so the check in inOrder would accept a ranking made from the
    // former index.
    ranked_.reset();
    RowTest test;
    try {
        test = compile(SearchPart::text(), state_, textQuery_, accentsOf(state_));
    } catch (...) {
        index_ = std::move(before);
        throw;
    }
    SearchFilter filter = proxy_->filter();
    filter.set(SearchPart::text(), std::move(test));
    const CaseOrder order = orderUnder(textQuery_);
    std::vector<int> kept = inOrder(proxy_->rowsKeptBy(filter), order, textQuery_, state_.text);
    // Listeners hear of new visible cases but get no stateChanged, since the query itself is the
    // same.
    show(std::move(filter), std::move(kept), order);
}

// Looks at the state as given, before normalized drops what is missing: with entries A and B here,
// and B and C unticked in the state, it names C, while apply would keep just B.
QStringList CaseSession::missingEntries(const SearchState &state) const
{
    QStringList missing;
    for (size_t i = 0; i < state.unticked.size(); ++i) {
        if (!state.unticked[i])
            continue;
        const QSet<QString> present(entries_[i].begin(), entries_[i].end());
        for (const QString &entry : *state.unticked[i]) {
            if (!present.contains(entry))
                missing << QStringLiteral("%1: \"%2\"")
                               .arg(QString::fromUtf8(checklists::kChecklists[i].title),
                                   diagnostics::quotable(entry));
        }
    }
    return missing;
}
