#include "filtering/facets.h"

#include "data/casetable.h"
#include "data/itemindex.h"
#include "data/tablemodel.h"
#include "filtering/customsortfilterproxymodel.h"

namespace facets {

std::vector<int> entryCounts(const CustomSortFilterProxyModel &proxy,
    const checklists::Checklist &list, const QStringList &entries)
{
    std::vector<int> counts(static_cast<size_t>(entries.size()), 0);
    const TableModel *cases = proxy.caseModel();
    if (!cases)
        return counts;
    const ItemIndex &index = checklists::itemIndex(cases->table(), list);
    // An item repeated within one cell counts the case once: lastRow remembers, per item, the
    // case that counted it last.
    std::vector<int> byItem(static_cast<size_t>(index.itemCount()), 0);
    std::vector<int> lastRow(static_cast<size_t>(index.itemCount()), -1);
    for (const CaseRow *row : proxy.rowsAcceptedWithout(QString::fromLatin1(list.predicateName))) {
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

Selection selection(const CustomSortFilterProxyModel &proxy, const checklists::Checklist &list)
{
    Selection s;
    const TableModel *cases = proxy.caseModel();
    if (!cases)
        return s;
    const ItemIndex &index = checklists::itemIndex(cases->table(), list);
    s.total = s.ticked = index.itemCount();
    const FilterArg *argument = proxy.filterArgument(QString::fromLatin1(list.predicateName));
    if (!argument)
        return s;
    s.ticked = 0;
    if (const auto *values = std::get_if<QStringList>(argument)) {
        for (const QString &value : *values)
            s.ticked += index.idOf(value) >= 0 ? 1 : 0;
    }
    s.restricts = s.ticked < s.total;
    for (int r = 0; !s.restricts && r < cases->rowCount(); ++r)
        s.restricts = index.ids(r).empty();
    return s;
}

} // namespace facets
