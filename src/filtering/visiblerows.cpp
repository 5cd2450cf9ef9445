/*
 * Walks the proxy's rows in the order shown, maps each back to its source row and collects
 * pointers to the cases, with the table they belong to.
 */
#include "filtering/visiblerows.h"

#include "data/tablemodel.h"
#include "filtering/customsortfilterproxymodel.h"

CaseRows visibleRows(const CustomSortFilterProxyModel &proxy)
{
    const TableModel *cases = proxy.caseModel();
    if (!cases)
        return CaseRows();
    CaseRows::Rows rows;
    const int n = proxy.rowCount();
    rows.reserve(static_cast<size_t>(n));
    for (int r = 0; r < n; ++r)
        rows.push_back(&cases->row(proxy.mapToSource(proxy.index(r, 0)).row()));
    return CaseRows(cases->table(), std::move(rows));
}
