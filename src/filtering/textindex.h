#pragma once

#include "data/rowset.h"
#include "data/schema.h"
#include "filtering/textmatch.h"
#include "filtering/textquery.h"

#include <QString>

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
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
    // looks up only the word it changed, and the commonest words are never looked up (their
    // cases are kept from the build). Throws TextSearchError.
    RowSet matching(const textquery::Query &query);

    // The rows that hold any of terms (the query's shown terms), the most relevant first: by
    // BM25 over all those terms together, exactly as FTS5's bm25() computes it (k1 = 1.2,
    // b = 0.75, every column weighing 1), ties in the table's order. Throws TextSearchError.
    std::vector<int> rowsByRelevance(const std::vector<textquery::Term> &terms);
    // The same scores as FTS5's own bm25() gives them, by row (for checking the above).
    std::vector<std::pair<int, double>> bm25Scores(const std::vector<textquery::Term> &terms) const;

    // What the relevance of a row is computed from: how many words each row's texts have, and
    // for the query being ranked, the weight (inverse document frequency) of each of its terms.
    struct Lengths {
        std::vector<int> words; // by row
        double average = 0;
        std::vector<double> weights; // by term of the query being ranked
    };

    // For each row of the table, the columns where any of terms occurs (bit i for
    // textsearch::kColumns[i]), read from the index alone. It may run on another thread while
    // this one looks up queries: SQLite serializes the use of the connection. Throws
    // TextSearchError.
    std::vector<quint32> columnsWith(const std::vector<textquery::Term> &terms) const;

private:
    TextIndex(sqlite3 *db, int rows);
    std::shared_ptr<const RowSet> rowsWith(const textquery::Term &term);
    // The rows that hold a word of the index (folded as the index keeps it).
    std::shared_ptr<const RowSet> rowsWithWord(const std::string &word);
    // The rows that hold the expression, kept from the query before or read from the index.
    std::shared_ptr<const RowSet> lookUp(const QString &expression);
    std::shared_ptr<const RowSet> read(const QString &expression) const;
    // The words of the index that start with stem, when they are few; nothing when the index
    // should read the prefix itself.
    std::optional<std::vector<std::string>> wordsStartingWith(const std::string &stem) const;
    RowSet evaluate(const textquery::Node &node);

    sqlite3 *db_;
    int rows_;
    // Every word of the index, folded as the index keeps it, in byte order.
    std::vector<std::string> vocabulary_;
    // The commonest words and the rows that hold them.
    std::map<std::string, std::shared_ptr<const RowSet>, std::less<>> frequent_;
    std::unique_ptr<WordReader> reader_; // made by the thread that first reads a query
    std::unique_ptr<Lengths> lengths_; // read from the index once it is built
    // The terms looked up for the last query, by their expression in the index's syntax.
    std::vector<std::pair<QString, std::shared_ptr<const RowSet>>> known_, looked_;
};
