#pragma once

#include <QObject>

#include <vector>

class CustomSortFilterProxyModel;
class QItemSelectionModel;

// Keeps a view's selection true to what the user selected across every re-filter of the proxy:
// afterwards it holds exactly the selected cells that are still visible, and nothing else.
// (Left to itself the selection model stretches each selected block over the rows that
// appear inside it: select the 42 cases of one country, show every case again, and 391 rows
// are selected.) The selection is read in rows of the case table before the re-filter and
// put back in rows of the view after it, in time linear in the selected rows.
class SelectionKeeper : public QObject {
    Q_OBJECT
public:
    SelectionKeeper(const CustomSortFilterProxyModel &proxy, QItemSelectionModel &selection);

private:
    // Consecutive rows of the case table with the same selected columns.
    struct Block {
        int firstRow;
        int lastRow;
        int firstColumn;
        int lastColumn;
    };
    void remember();
    void restore();

    const CustomSortFilterProxyModel &proxy_;
    QItemSelectionModel &selection_;
    std::vector<Block> remembered_;
};
