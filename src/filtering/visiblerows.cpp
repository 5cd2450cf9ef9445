#include "filtering/visiblerows.h"

#include "data/tablemodel.h"

#include <QSortFilterProxyModel>

std::vector<const CaseRow *> visibleRows(const QAbstractItemModel &model)
{
    std::vector<const CaseRow *> rows;
    const int n = model.rowCount();
    rows.reserve(static_cast<size_t>(n));
    if (const auto *cases = qobject_cast<const TableModel *>(&model)) {
        for (int r = 0; r < n; ++r)
            rows.push_back(&cases->row(r));
    } else if (const auto *proxy = qobject_cast<const QSortFilterProxyModel *>(&model)) {
        const auto *source = qobject_cast<const TableModel *>(proxy->sourceModel());
        if (!source)
            return rows;
        for (int r = 0; r < n; ++r)
            rows.push_back(&source->row(proxy->mapToSource(proxy->index(r, 0)).row()));
    }
    return rows;
}
