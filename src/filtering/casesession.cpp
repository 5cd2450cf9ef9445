#include "filtering/casesession.h"

#include "data/casetable.h"
#include "data/diagnostics.h"
#include "data/database.h"
#include "data/tablemodel.h"
#include "filtering/customsortfilterproxymodel.h"
#include "filtering/textindex.h"
#include "filtering/visiblerows.h"

#include <QSet>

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

CaseRows CaseSession::visibleRows() const
{
    return ::visibleRows(*proxy_);
}

const QStringList &CaseSession::entries(checklists::Id list) const
{
    return entries_[static_cast<size_t>(list)];
}

QStringList CaseSession::tickedEntries(checklists::Id list) const
{
    const std::optional<QStringList> &unticked = state_.unticked[static_cast<size_t>(list)];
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

void CaseSession::change(const std::function<void()> &changes)
{
    proxy_->changeFilters(changes);
    emit stateChanged();
}

void CaseSession::install(criteria::Id id)
{
    criteria::apply(*proxy_, criteria::kCriteria[static_cast<size_t>(id)], state_.value(id),
        state_.ignoreAccents ? criteria::Accents::Ignored : criteria::Accents::Significant);
}

void CaseSession::installList(checklists::Id list)
{
    const checklists::Checklist &l = listOf(list);
    const QString name = QString::fromLatin1(l.predicateName);
    if (!state_.unticked[static_cast<size_t>(list)]) {
        proxy_->removeFilterFunction(name);
        return;
    }
    const QStringList ticked = tickedEntries(list);
    proxy_->addFilterFunction(
        name, checklists::predicate(l, ticked, model_->sharedTable()), ticked);
}

void CaseSession::installText()
{
    textQuery_ = textquery::parse(state_.text);
    const QString name = QLatin1String(textsearch::kPredicateName);
    if (Predicate predicate = textPredicate())
        proxy_->addFilterFunction(name, std::move(predicate), state_.text);
    else
        proxy_->removeFilterFunction(name);
}

Predicate CaseSession::textPredicate() const
{
    if (!index_ || !textQuery_.filters())
        return Predicate();
    const auto kept = std::make_shared<const RowSet>(index_->matching(textQuery_));
    // A row's place is worked out from its address in the table, not read from the row: the
    // rows are large, and reading each of them would cost a cache miss per case on every
    // keystroke and every facet count.
    const std::shared_ptr<const CaseTable> table = sharedTable();
    const CaseRow *first = table->rows().data();
    return [kept, table, first](const CaseRow &row, const FilterArg &) {
        const auto n = static_cast<size_t>(&row - first);
        return n < kept->size() && (*kept)[n];
    };
}

std::optional<int> CaseSession::countIgnoringAccents() const
{
    if (state_.ignoreAccents)
        return std::nullopt;
    bool folded = false;
    for (size_t i = 0; i < criteria::kCriteria.size(); ++i)
        folded |= criteria::kCriteria[i].rule == criteria::Rule::FoldedText
            && !state_.criteria[i].isEmpty();
    if (!folded)
        return std::nullopt;
    // The same search in a filter of its own, the free-text fields without accents.
    CustomSortFilterProxyModel probe;
    probe.setSourceModel(model_.get());
    probe.changeFilters([&] {
        for (size_t i = 0; i < criteria::kCriteria.size(); ++i) {
            if (!state_.criteria[i].isEmpty())
                criteria::apply(
                    probe, criteria::kCriteria[i], state_.criteria[i], criteria::Accents::Ignored);
        }
        for (size_t i = 0; i < checklists::kCount; ++i) {
            const auto list = static_cast<checklists::Id>(i);
            if (!state_.unticked[i])
                continue;
            const QStringList ticked = tickedEntries(list);
            probe.addFilterFunction(QString::fromLatin1(listOf(list).predicateName),
                checklists::predicate(listOf(list), ticked, model_->sharedTable()), ticked);
        }
        if (Predicate text = textPredicate())
            probe.addFilterFunction(
                QLatin1String(textsearch::kPredicateName), std::move(text), state_.text);
    });
    return probe.rowCount();
}

void CaseSession::checkState(const SearchState &state)
{
    for (size_t i = 0; i < criteria::kCriteria.size(); ++i) {
        const QStringList choices = criteria::choices(static_cast<criteria::Id>(i));
        const QString &value = state.criteria[i];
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
    const SearchState before = std::exchange(state_, std::move(next));
    const bool accents = before.ignoreAccents != state_.ignoreAccents;
    change([&] {
        for (size_t i = 0; i < state_.criteria.size(); ++i) {
            if (before.criteria[i] != state_.criteria[i]
                || (accents && criteria::kCriteria[i].rule == criteria::Rule::FoldedText))
                install(static_cast<criteria::Id>(i));
        }
        for (size_t i = 0; i < state_.unticked.size(); ++i) {
            if (before.unticked[i] != state_.unticked[i])
                installList(static_cast<checklists::Id>(i));
        }
        if (before.text != state_.text)
            installText();
    });
}

void CaseSession::setCriterion(criteria::Id id, const QString &value)
{
    SearchState next = state_;
    next.set(id, value);
    if (next == state_)
        return;
    state_ = std::move(next);
    change([&] { install(id); });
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
    state_ = normalized(std::move(next));
    // Every confirmation installs the list's predicate again, as the dialog's OK always has.
    change([&] { installList(list); });
}

void CaseSession::reset()
{
    SearchState neutral;
    neutral.ignoreAccents = state_.ignoreAccents;
    state_ = std::move(neutral);
    textQuery_ = textquery::Query();
    change([&] { proxy_->removeAllFilters(); });
}

void CaseSession::setText(const QString &query)
{
    if (query == state_.text)
        return;
    state_.text = query;
    change([&] { installText(); });
}

void CaseSession::setTextIndex(std::unique_ptr<TextIndex> index)
{
    if (index && index->rowCount() != totalCount())
        throw TextSearchError(QStringLiteral("el índice del texto no es de estos casos"));
    index_ = std::move(index);
    // The search is the same; only what it keeps is now known.
    proxy_->changeFilters([&] { installText(); });
}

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
