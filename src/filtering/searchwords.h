#pragma once

#include "filtering/searchstate.h"

#include <QString>
#include <QStringList>

#include <array>

// The entries of the seven checklists of one database, in the order of checklists::kChecklists.
using ChecklistEntries = std::array<QStringList, checklists::kCount>;

// A search said in words, for the line above a figure ("País: Perú, Chile · Año: 2000–2010"),
// so that a figure pasted elsewhere says what it counts.
namespace searchwords {

// The short name of a checklist ("País").
QString listName(checklists::Id list);

// A checklist with only the given entries ticked, out of total: "País: Perú, Chile"; past a few
// entries, their number ("País: 12 de 25"); with none ticked, "País: ninguno".
QString listPart(checklists::Id list, const QStringList &ticked, int total);

// A year range as the two year fields give it: "Año: 2000–2010", "Año: desde 2000",
// "Año: hasta 2010", "Año: 2005"; empty when neither field restricts.
QString yearPart(const QString &minimum, const QString &maximum);

// One part per criterion and checklist that restricts the cases, in the order of the search
// panel: the year range first among the criteria, the checklists after them. The option
// "Ignorar tildes" restricts nothing and is not said.
QStringList parts(const SearchState &state, const ChecklistEntries &entries);

// The parts joined by " · "; empty for a neutral search.
QString describe(const SearchState &state, const ChecklistEntries &entries);

} // namespace searchwords
