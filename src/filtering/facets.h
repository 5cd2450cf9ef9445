#pragma once

#include "filtering/checklists.h"

#include <vector>

class CaseSession;

// What a checklist tells about the cases besides its entries: how many cases each entry would
// leave, and how much of the list the user's confirmed selection keeps.
namespace facets {

// For each entry of entries (the entries of list, or some of them), in order: how many
// cases would be visible with that entry alone ticked and every other criterion and checklist
// as the session's search has them now; the list's own selection is left out. 0 for an entry
// that no case has. One pass over the cases that the rest of the search keeps, tallying each
// case's distinct items.
std::vector<int> entryCounts(
    const CaseSession &session, checklists::Id list, const QStringList &entries);

// How much of a list its confirmed selection keeps.
struct Selection {
    int ticked = 0; // entries of the list that the selection keeps
    int total = 0; // entries of the list
    // Whether the selection restricts the cases: it leaves out an entry, or, with every entry
    // ticked, it still hides the cases that have no value at all (only the literal formulas list
    // can have such cases). The other criteria do not enter into it: a selection whose unticked
    // entries match no case visible now still restricts, and shows again when those criteria
    // are loosened.
    bool restricts = false;
};
// The selection of list in the session's search; a list never confirmed (or reset) keeps every
// entry and restricts nothing.
Selection selection(const CaseSession &session, checklists::Id list);

} // namespace facets
