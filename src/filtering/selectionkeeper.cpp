/*
 * Carries a selection across a re-filter by holding it as source rows, which filtering leaves
 * unchanged, while view rows shift. The proxy's signal before the change fills remembered_, and
 * the one after it maps those rows back and empties it. The source rows must keep their numbers
 * between the two signals.
 */
#include "filtering/selectionkeeper.h"

#include "filtering/customsortfilterproxymodel.h"

#include <QItemSelectionModel>

// The selection model is the parent and deletes this object with itself.
SelectionKeeper::SelectionKeeper(
    const CustomSortFilterProxyModel &proxy, QItemSelectionModel &selection)
    : QObject(&selection)
    , proxy_(proxy)
    , selection_(selection)
{
    connect(&proxy, &CustomSortFilterProxyModel::aboutToRefilter, this, &SelectionKeeper::remember);
    connect(&proxy, &CustomSortFilterProxyModel::refiltered, this, &SelectionKeeper::restore);
}

void SelectionKeeper::remember()
{
    remembered_.clear();
    for (const QItemSelectionRange &range : selection_.selection()) {
        if (range.model() != &proxy_)
            continue;
        for (int row = range.top(); row <= range.bottom(); ++row) {
            const int source = proxy_.mapToSource(proxy_.index(row, range.left())).row();
            if (source < 0)
                continue;
            Block *last = remembered_.empty() ? nullptr : &remembered_.back();
            // Source rows 4, 5, 6, 9 become blocks 4–6 and 9–9; descending rows stay separate.
            if (last && last->lastRow + 1 == source && last->firstColumn == range.left()
                && last->lastColumn == range.right())
                last->lastRow = source;
            else
                remembered_.push_back({ source, source, range.left(), range.right() });
        }
    }
}

void SelectionKeeper::restore()
{
    // With nothing remembered but something now selected, the code goes on and clears it.
    if (remembered_.empty() && !selection_.hasSelection())
        return;
    const QAbstractItemModel *cases = proxy_.sourceModel();
    QItemSelection kept;
    for (const Block &block : remembered_) {
        int first = -1, last = -1;
        const auto flush = [&] {
            if (first >= 0)
                kept.append(QItemSelectionRange(
                    proxy_.index(first, block.firstColumn), proxy_.index(last, block.lastColumn)));
            first = last = -1;
        };
        for (int source = block.firstRow; source <= block.lastRow; ++source) {
            const int row = proxy_.mapFromSource(cases->index(source, block.firstColumn)).row();
            // A hidden row maps to -1 and ends the current run.
            if (row < 0) {
                flush();
            } else if (first >= 0 && row == last + 1) {
                last = row;
            } else {
                flush();
                first = last = row;
            }
        }
        flush();
    }
    remembered_.clear();
    // Replaces the whole selection in one step; an empty kept clears it.
    selection_.select(kept, QItemSelectionModel::ClearAndSelect);
}
