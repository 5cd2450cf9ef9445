#pragma once

#include "filtering/searchwords.h"

#include <QString>

#include <optional>

// Narrowing the search to one category of a figure (a bar, a slice, a legend entry, a row of a
// summary table): the checklist of the category's column with only that entry ticked, or the
// year fields both set to the category's year. Everything else of the search stays.
namespace narrowing {

// A category as a figure shows it: a year, or the text of an item of a column.
struct Category {
    std::optional<int> year;
    int column = -1; // the column whose items the figure counts; -1 for none
    QString label;
};

// What a category narrows the search to, and the part of the description that says so
// ("País: Perú", "Año: 2005").
struct Narrowed {
    SearchState state;
    QString said;
};

// The checklist that offers the items of column, if any.
std::optional<checklists::Id> checklistOf(int column);

// state with list restricted to entry alone (every other entry of the list unticked).
SearchState onlyEntry(
    SearchState state, checklists::Id list, const QStringList &entries, const QString &entry);

// state with "Año Mínimo" and "Año Máximo" both set to year.
SearchState onlyYear(SearchState state, int year);

// The search that category narrows state to; nothing when the category maps to no control
// (an empty label, a total, a text that is no entry of the column's checklist, a column that
// no checklist offers).
std::optional<Narrowed> narrowTo(
    const SearchState &state, const Category &category, const ChecklistEntries &entries);

} // namespace narrowing
