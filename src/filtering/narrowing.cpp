/*
 * Turns a category picked in a figure into a search limited to it, with the words that describe
 * the change. narrowTo tries the year first, then maps the column to a checklist and looks the
 * label up among its entries. The helpers edit a copy of the state received by value, so the
 * caller's search stays as it was.
 */
#include "filtering/narrowing.h"

namespace narrowing {

std::optional<checklists::Id> checklistOf(int column)
{
    for (size_t i = 0; i < checklists::kChecklists.size(); ++i) {
        if (checklists::kChecklists[i].column == column)
            return static_cast<checklists::Id>(i);
    }
    return std::nullopt;
}

SearchState onlyEntry(
    SearchState state, checklists::Id list, const QStringList &entries, const QString &entry)
{
    // With entries A, B, C and entry B, this unticks A and C and replaces any earlier selection of
    // the list. An entry missing from entries would leave all of them unticked, so narrowTo checks
    // for it first.
    QStringList unticked = entries;
    unticked.removeAll(entry);
    state.unticked[static_cast<size_t>(list)] = unticked;
    return state;
}

SearchState onlyYear(SearchState state, int year)
{
    const QString text = QString::number(year);
    state.set(criteria::YearMin, text);
    state.set(criteria::YearMax, text);
    return state;
}

std::optional<Narrowed> narrowTo(
    const SearchState &state, const Category &category, const ChecklistEntries &entries)
{
    if (category.year) {
        // A year the year fields cannot hold (before the corpus) would switch them off.
        if (!criteria::parseYear(QString::number(*category.year)))
            return std::nullopt;
        const QString text = QString::number(*category.year);
        return Narrowed { onlyYear(state, *category.year), searchwords::yearPart(text, text) };
    }
    const std::optional<checklists::Id> list = checklistOf(category.column);
    if (!list || category.label.isEmpty())
        return std::nullopt;
    const QStringList &listEntries = entries[static_cast<size_t>(*list)];
    if (!listEntries.contains(category.label))
        return std::nullopt;
    return Narrowed { onlyEntry(state, *list, listEntries, category.label),
        searchwords::listPart(*list, { category.label }, listEntries.size()) };
}

} // namespace narrowing
