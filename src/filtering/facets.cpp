/*
 * Tallies the cases behind each checklist entry and measures how much of a list its confirmed
 * selection keeps. Both functions take the item index of the list's column from the session's
 * table and translate entry texts into item ids through it. Tallies therefore sit in vectors
 * addressed by id, and no text is compared while the cases are read.
 */
#include "filtering/facets.h"

#include "data/casetable.h"
#include "data/itemindex.h"
#include "filtering/casesession.h"

namespace facets {

std::vector<int> entryCounts(
    const CaseSession &session, checklists::Id list, const QStringList &entries)
{
    std::vector<int> counts(static_cast<size_t>(entries.size()), 0);
    const ItemIndex &index
        = checklists::itemIndex(session.table(), checklists::kChecklists[size_t(list)]);
    // An item repeated within one cell counts the case once: lastRow remembers, per item, the
    // case that counted it last.
    std::vector<int> byItem(static_cast<size_t>(index.itemCount()), 0);
    // Row numbers are indexes from 0, so -1 matches no case. A cell holding items 4, 4 and 7 adds
    // one to byItem[4] and one to byItem[7].
    std::vector<int> lastRow(static_cast<size_t>(index.itemCount()), -1);
    for (const CaseRow *row : session.rowsWithout(SearchPart::of(list))) {
        for (const quint32 id : index.ids(row->number)) {
            if (lastRow[id] != row->number) {
                lastRow[id] = row->number;
                ++byItem[id];
            }
        }
    }
    for (int r = 0; r < entries.size(); ++r) {
        const int id = index.idOf(entries.at(r));
        if (id >= 0)
            counts[static_cast<size_t>(r)] = byItem[static_cast<size_t>(id)];
    }
    return counts;
}

Selection selection(const CaseSession &session, checklists::Id list)
{
    Selection s;
    const ItemIndex &index
        = checklists::itemIndex(session.table(), checklists::kChecklists[size_t(list)]);
    s.total = s.ticked = index.itemCount();
    if (!session.state().unticked[size_t(list)])
        return s;
    s.ticked = 0;
    for (const QString &value : session.tickedEntries(list))
        s.ticked += index.idOf(value) >= 0 ? 1 : 0;
    s.restricts = s.ticked < s.total;
    // Runs only when every entry is ticked, and stops at the first case without items.
    for (int r = 0; !s.restricts && r < session.table().size(); ++r)
        s.restricts = index.ids(r).empty();
    return s;
}

} // namespace facets
