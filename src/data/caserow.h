#pragma once

#include "data/schema.h"
#include "data/textutil.h"

#include <QByteArray>
#include <QString>

#include <array>
#include <utility>
#include <vector>

class CaseTable;

// One loaded case: 28 values addressed by column index. Fecha holds the date as day-month-year
// text; Year is kept as an integer (and as text in its cell, for copying).
struct CaseRow {
    std::array<QString, schema::kColumnCount> cells;
    int year = 0;
    int number = 0; // the row's position in its table
    // The loader keeps the display-only long texts (schema::kDisplayOnlyColumns) as their UTF-8
    // bytes, one after the other from utf8Start in a block shared with the rows read alongside:
    // decoded when shown, they take half the memory and no time at start-up. A row without the
    // block holds every text in cells.
    QByteArray utf8;
    quint32 utf8Start = 0;
    std::array<quint32, schema::kDisplayOnlyColumns.size()> utf8Ends {};

    // The bytes of a column kept in UTF-8 as loaded (their number in *size), or nullptr when its
    // text is in cells.
    const char *utf8Text(int column, int *size) const
    {
        const int slot = utf8.isNull() ? -1 : schema::displayOnlySlot(column);
        if (slot < 0)
            return nullptr;
        const quint32 start = slot == 0 ? utf8Start : utf8Ends[static_cast<size_t>(slot) - 1];
        *size = static_cast<int>(utf8Ends[static_cast<size_t>(slot)] - start);
        return utf8.constData() + start;
    }

    // The text of a column.
    QString text(int column) const
    {
        int size = 0;
        const char *bytes = utf8Text(column, &size);
        return bytes ? text::fromUtf8(bytes, size) : cells[static_cast<size_t>(column)];
    }
};

// The cases that one action reads, in the order of the view: rows of one loaded table, which
// outlives the action. Built once per action (see filtering/visiblerows.h), or every row of a
// table (CaseTable::all).
class CaseRows {
public:
    using Rows = std::vector<const CaseRow *>;

    CaseRows() = default;
    CaseRows(const CaseTable &table, Rows rows)
        : table_(&table)
        , rows_(std::move(rows))
    {
    }

    // The table the rows belong to; nullptr only for an empty list built without one.
    const CaseTable *table() const { return table_; }
    Rows::const_iterator begin() const { return rows_.begin(); }
    Rows::const_iterator end() const { return rows_.end(); }
    size_t size() const { return rows_.size(); }
    bool empty() const { return rows_.empty(); }
    const CaseRow *operator[](size_t i) const { return rows_[i]; }

private:
    const CaseTable *table_ = nullptr;
    Rows rows_;
};
