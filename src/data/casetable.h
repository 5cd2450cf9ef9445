#pragma once

#include "data/caserow.h"
#include "data/itemindex.h"
#include "data/listrules.h"
#include "data/rowset.h"

#include <QByteArray>

#include <array>
#include <atomic>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

// The loaded cases and what is derived from them once: the case-folded text of the columns that
// the free-text criteria search, laid end to end for one fast scan, and the item index of each
// multi-valued column under each list rule that the application counts or filters by. Nothing
// changes after loading; indexes that start-up does not need are built on first use.
class CaseTable {
public:
    // Case-folded UTF-8 of one searchable column, every row's text followed by a byte that
    // UTF-8 text never holds, so that no match runs from one row into the next.
    struct Folded {
        QByteArray text;
        std::vector<quint32> starts; // per row, then the end
        // Adds the next row's text; finish() after the last row.
        void append(const char *utf8, qsizetype size);
        void finish() { starts.push_back(static_cast<quint32>(text.size())); }
    };
    static constexpr std::array<int, 4> kSearchable { schema::col::ID, schema::col::Caratula,
        schema::col::TemaPrincipal, schema::col::TemaSecundario };
    using FoldedColumns = std::array<Folded, kSearchable.size()>;

    // The table of rows. The folded text of the searchable columns is taken from folded when it
    // holds every row (the loader folds as it reads), and made here otherwise.
    CaseTable(std::vector<CaseRow> rows, FoldedColumns folded);
    explicit CaseTable(std::vector<CaseRow> rows);
    ~CaseTable();
    CaseTable(const CaseTable &) = delete;
    CaseTable &operator=(const CaseTable &) = delete;

    const std::vector<CaseRow> &rows() const { return rows_; }
    int size() const { return static_cast<int>(rows_.size()); }
    const CaseRow &row(int n) const { return rows_[static_cast<size_t>(n)]; }
    // Every row, in order.
    CaseRows all() const;

    // Whether a column's text is kept case-folded for the free-text criteria.
    static bool searchable(int column);
    // The rows whose case-folded text of a searchable column contains needle (case-folded
    // UTF-8, not empty): one scan of the column's text, on every core.
    RowSet rowsContaining(int column, const QByteArray &needle) const;
    // The same over the column's text folded without combining marks (text::foldWithoutMarks),
    // for needle folded the same way; an empty needle is in every row. That text is made for a
    // column the first time it is searched, so that nobody pays for it who does not ask; safe
    // to call from several threads.
    RowSet rowsContainingWithoutMarks(int column, const QByteArray &needle) const;
    // Every row's year, one after the other: a test of the years reads them without reading
    // the rows.
    const std::vector<int> &years() const { return years_; }
    // The text of a searchable column folded without combining marks, made on first use (as
    // above); row r's bytes run from starts[r] to starts[r + 1] - 1 (its end byte left out).
    const Folded &withoutMarks(int column) const;
    // Whether that text is made: withoutMarks(column) then returns at once.
    bool hasWithoutMarks(int column) const;

    // The item index of column under rule, built on first use. Safe to call from several
    // threads: the analysis panel counts the visible cases off the user-interface thread.
    const ItemIndex &index(int column, listrules::Rule rule) const;

private:
    std::vector<CaseRow> rows_;
    std::vector<int> years_;
    FoldedColumns folded_;
    mutable std::mutex indexesMutex_;
    mutable std::map<std::pair<int, listrules::Rule>, std::unique_ptr<ItemIndex>> indexes_;
    mutable std::mutex withoutMarksMutex_; // the text below is made by whichever thread asks first
    mutable std::array<std::unique_ptr<Folded>, kSearchable.size()> withoutMarks_;
    // Whether each is made, read without waiting for the lock of the one being made.
    mutable std::array<std::atomic<bool>, kSearchable.size()> withoutMarksMade_ {};

    // The last scans' results per searchable column and folding (with and without marks): a
    // keystroke that extends the text scans only the rows that a shorter text kept, and one
    // that takes a character back finds its result here.
    struct Remembered {
        QByteArray needle;
        RowSet rows;
    };
    RowSet scan(size_t slot, bool withoutMarks, const Folded &f, const QByteArray &needle) const;
    mutable std::mutex rememberedMutex_;
    mutable std::array<std::array<std::deque<Remembered>, 2>, kSearchable.size()> remembered_;
};
