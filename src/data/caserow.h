#pragma once

#include "data/schema.h"

#include <QByteArray>
#include <QString>

#include <array>
#include <vector>

// One loaded case: 28 values addressed by column index. Fecha holds the date as day-month-year
// text; Year is kept as an integer (and as text in its cell, for copying).
// The free-text search columns are also kept case-folded, as UTF-8, so that a keystroke in
// a search field folds only the typed text, never the cells, and scans bytes.
struct CaseRow {
    std::array<QString, schema::kColumnCount> cells;
    int year = 0;
    std::array<QByteArray, 4> foldedCells; // ID, Carátula, Tema Principal, Tema Secundario

    const QString &text(int column) const { return cells[static_cast<size_t>(column)]; }

    // Index into foldedCells of a searchable column, or -1.
    static constexpr int foldedSlot(int column)
    {
        switch (column) {
        case schema::col::ID:
            return 0;
        case schema::col::Caratula:
            return 1;
        case schema::col::TemaPrincipal:
            return 2;
        case schema::col::TemaSecundario:
            return 3;
        default:
            return -1;
        }
    }
    static constexpr std::array<int, 4> kFoldedColumns { schema::col::ID, schema::col::Caratula,
        schema::col::TemaPrincipal, schema::col::TemaSecundario };
    // Case-folded UTF-8 text of a searchable column (see foldedSlot).
    const QByteArray &folded(int column) const
    {
        return foldedCells[static_cast<size_t>(foldedSlot(column))];
    }
};

// The cases that one action reads, in the order of the view: pointers into the loaded table,
// which outlives the action. Built once per action (see filtering/visiblerows.h).
using CaseRows = std::vector<const CaseRow *>;

// Every case of a loaded table, in its order.
inline CaseRows allRows(const std::vector<CaseRow> &rows)
{
    CaseRows all;
    all.reserve(rows.size());
    for (const CaseRow &row : rows)
        all.push_back(&row);
    return all;
}
