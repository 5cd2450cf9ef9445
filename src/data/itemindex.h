#pragma once

#include "data/caserow.h"
#include "data/listrules.h"

#include <QStringList>
#include <QStringView>

#include <vector>

// The items of one multi-valued column under one list rule, numbered once when the cases are
// loaded: every distinct item has an id, the ids follow the items' code-point order, and every
// row lists the ids of its cell's items in cell order, repeats included. Counting items over the
// visible cases then tallies integers instead of cutting and hashing texts.
class ItemIndex {
public:
    // The ids of one row's items.
    struct Ids {
        const quint32 *first = nullptr;
        const quint32 *last = nullptr;
        const quint32 *begin() const { return first; }
        const quint32 *end() const { return last; }
        size_t size() const { return static_cast<size_t>(last - first); }
        bool empty() const { return first == last; }
    };

    ItemIndex(const std::vector<CaseRow> &rows, int column, listrules::Rule rule);

    int column() const { return column_; }
    listrules::Rule rule() const { return rule_; }

    // Every distinct item, in code-point order; an item's id is its position here.
    const QStringList &items() const { return items_; }
    int itemCount() const { return items_.size(); }
    // The id of an item, or -1 when no row has it.
    int idOf(QStringView item) const;

    // The ids of the items of row n (its number in the table).
    Ids ids(int row) const { return cellIds(cellOf(row)); }

    // Rows of the same text share one cell: a test of the items can be made once per cell.
    int cellCount() const { return static_cast<int>(starts_.size()) - 1; }
    int cellOf(int row) const { return static_cast<int>(cellOf_[static_cast<size_t>(row)]); }
    Ids cellIds(int cell) const
    {
        return { ids_.data() + starts_[static_cast<size_t>(cell)],
            ids_.data() + starts_[static_cast<size_t>(cell) + 1] };
    }

private:
    int column_;
    listrules::Rule rule_;
    QStringList items_;
    std::vector<quint32> cellOf_; // per row, its cell: rows of the same text share one
    std::vector<quint32> starts_; // per cell, where its ids start in ids_; one more at the end
    std::vector<quint32> ids_;
};
