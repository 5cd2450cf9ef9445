#pragma once

#include "data/schema.h"
#include "filtering/textmatch.h"
#include "filtering/textquery.h"

#include <QString>

#include <array>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

class CaseTable;
struct sqlite3;

namespace textsearch {

// The columns that the search over the whole text reads: every column but ID, Fecha and Year,
// the hidden ones included, in the order of the table.
inline constexpr std::array<int, schema::kColumnCount - 3> kColumns = [] {
    std::array<int, schema::kColumnCount - 3> columns {};
    size_t n = 0;
    for (int c = 0; c < schema::kColumnCount; ++c) {
        if (c != schema::col::ID && c != schema::col::Fecha && c != schema::col::Year)
            columns[n++] = c;
    }
    return columns;
}();

// The name of the search's predicate in the filter proxy.
inline constexpr const char *kPredicateName = "Texto";

// Told how far a long piece of work has gone (done of total); answers false to stop it.
using Progress = std::function<bool(int done, int total)>;

} // namespace textsearch

// The words of every case, indexed by SQLite's full-text module (FTS5) in a database in memory
// of its own, so that a query over all the text of every case costs a few index look-ups. Built
// once from a loaded case table, on any thread; then used by one thread at a time.
class TextIndex {
public:
    // Indexes the text columns (textsearch::kColumns) of every row of table; nothing when
    // progress asks to stop. Throws TextSearchError.
    static std::unique_ptr<TextIndex> build(
        const CaseTable &table, const textsearch::Progress &progress = {});
    ~TextIndex();
    TextIndex(const TextIndex &) = delete;
    TextIndex &operator=(const TextIndex &) = delete;

    int rowCount() const { return rows_; }
    // The bytes that the index takes in memory.
    qint64 memoryUsed() const;

    // One flag per row of the table: whether the case is one that query keeps (a query that
    // filters: Query::filters()). The terms of the query before are kept, so that a keystroke
    // looks up only the word it changed. Throws TextSearchError.
    std::vector<bool> matching(const textquery::Query &query);

    // For each row of the table, the columns where any of terms occurs (bit i for
    // textsearch::kColumns[i]), read from the index alone. It may run on another thread while
    // this one looks up queries: SQLite serializes the use of the connection. Throws
    // TextSearchError.
    std::vector<quint32> columnsWith(const std::vector<textquery::Term> &terms) const;

private:
    TextIndex(sqlite3 *db, int rows);
    std::shared_ptr<const std::vector<bool>> rowsWith(const textquery::Term &term);
    std::vector<bool> evaluate(const textquery::Node &node);

    sqlite3 *db_;
    int rows_;
    // The terms looked up for the last query, by their expression in the index's syntax.
    std::vector<std::pair<QString, std::shared_ptr<const std::vector<bool>>>> known_, looked_;
};
