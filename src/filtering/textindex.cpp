#include "filtering/textindex.h"

#include "data/casetable.h"

#include <sqlite3.h>

#include <algorithm>
#include <cmath>

namespace {

[[noreturn]] void fail(sqlite3 *db, const QString &what)
{
    throw TextSearchError(
        QStringLiteral("%1: %2").arg(what, QString::fromUtf8(db ? sqlite3_errmsg(db) : "?")));
}

void run(sqlite3 *db, const char *sql)
{
    if (sqlite3_exec(db, sql, nullptr, nullptr, nullptr) != SQLITE_OK)
        fail(db, QStringLiteral("no se pudo indexar el texto"));
}

// A prepared statement, finalized however its scope is left.
class Statement {
public:
    Statement(sqlite3 *db, const QString &sql)
    {
        if (sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &s_, nullptr) != SQLITE_OK)
            fail(db, QStringLiteral("no se pudo preparar la búsqueda en el texto"));
    }
    ~Statement() { sqlite3_finalize(s_); }
    Statement(const Statement &) = delete;
    Statement &operator=(const Statement &) = delete;
    sqlite3_stmt *get() const { return s_; }

private:
    sqlite3_stmt *s_ = nullptr;
};

// The columns in which a row's match occurs, as bits: an auxiliary function of the index, which
// reads where the words are without any text.
void occurrenceColumns(
    const Fts5ExtensionApi *api, Fts5Context *fts, sqlite3_context *result, int, sqlite3_value **)
{
    int count = 0;
    sqlite3_int64 columns = 0;
    if (api->xInstCount(fts, &count) == SQLITE_OK) {
        for (int i = 0; i < count; ++i) {
            int phrase = 0, column = 0, offset = 0;
            if (api->xInst(fts, i, &phrase, &column, &offset) == SQLITE_OK && column >= 0
                && column < 32)
                columns |= sqlite3_int64(1) << column;
        }
    }
    sqlite3_result_int64(result, columns);
}

// The relevance of a row to the query being ranked: BM25 as FTS5's bm25() computes it, each
// text's length read from memory instead of from the index's table of lengths (one look-up per
// row, most of bm25's time over a common word).
void relevance(
    const Fts5ExtensionApi *api, Fts5Context *fts, sqlite3_context *result, int, sqlite3_value **)
{
    constexpr double k1 = 1.2, b = 0.75;
    const auto *lengths = static_cast<const TextIndex::Lengths *>(api->xUserData(fts));
    const sqlite3_int64 row = api->xRowid(fts);
    const int phrases = api->xPhraseCount(fts);
    if (!lengths || row < 0 || size_t(row) >= lengths->words.size() || phrases < 0) {
        sqlite3_result_error(result, "relevancia: fuera del índice", -1);
        return;
    }
    std::vector<double> hits(size_t(phrases), 0.0);
    int count = 0;
    if (api->xInstCount(fts, &count) == SQLITE_OK) {
        for (int i = 0; i < count; ++i) {
            int phrase = 0, column = 0, offset = 0;
            if (api->xInst(fts, i, &phrase, &column, &offset) == SQLITE_OK && phrase >= 0
                && phrase < phrases)
                hits[size_t(phrase)] += 1.0;
        }
    }
    const double shape = k1 * (1 - b + b * double(lengths->words[size_t(row)]) / lengths->average);
    double score = 0;
    for (int p = 0; p < phrases; ++p) {
        const double weight
            = size_t(p) < lengths->weights.size() ? lengths->weights[size_t(p)] : 1e-6;
        score += weight * (hits[size_t(p)] * (k1 + 1)) / (hits[size_t(p)] + shape);
    }
    sqlite3_result_double(result, score);
}

// The number of words of each row's texts, read from the index's table of lengths (each row's
// columns as varints).
std::vector<int> rowLengths(sqlite3 *db, int rows, double &average)
{
    std::vector<int> words(size_t(rows), 0);
    qint64 total = 0;
    const Statement s(db, QStringLiteral("SELECT id, sz FROM texto_docsize"));
    while (sqlite3_step(s.get()) == SQLITE_ROW) {
        const sqlite3_int64 row = sqlite3_column_int64(s.get(), 0);
        const auto *p = static_cast<const unsigned char *>(sqlite3_column_blob(s.get(), 1));
        const int n = sqlite3_column_bytes(s.get(), 1);
        int sum = 0;
        quint64 value = 0;
        int shift = 0;
        for (int i = 0; p && i < n; ++i) {
            value |= quint64(p[i] & 0x7F) << shift;
            shift += 7;
            if (!(p[i] & 0x80) || shift >= 63) {
                sum += int(value);
                value = 0;
                shift = 0;
            }
        }
        if (row >= 0 && row < rows)
            words[size_t(row)] = sum;
        total += sum;
    }
    average = rows > 0 && total > 0 ? double(total) / rows : 1.0;
    return words;
}

// Rows are sent to the index in one transaction, and progress told every this many rows.
constexpr int kProgressStep = 512;

// A prefix that stands for at most this many words is looked up word by word (each list read
// once, its positions skipped, and kept for the next keystroke); a longer one is left to the
// index, which merges the lists of all its words with their positions.
constexpr size_t kMostPrefixWords = 64;

// The words held by at least a quarter of the cases (at most this many, the commonest first)
// keep their cases as a set from the start: a look-up costs in proportion to the cases that hold
// the word, and these are the words whose look-up would hold up a keystroke.
constexpr int kFrequentShare = 4;
constexpr size_t kMostFrequentWords = 128;

// A word of the index (already folded) in the index's query syntax.
QString expressionOf(const std::string &word)
{
    return textquery::indexExpression(
        textquery::Term { QString::fromUtf8(word.data(), int(word.size())) });
}

} // namespace

TextIndex::TextIndex(sqlite3 *db, int rows)
    : db_(db)
    , rows_(rows)
{
}

TextIndex::~TextIndex()
{
    sqlite3_close(db_);
}

std::unique_ptr<TextIndex> TextIndex::build(
    const CaseTable &table, const textsearch::Progress &progress)
{
    sqlite3 *db = nullptr;
    // Serialized whatever the library's default: columnsWith may run on a worker thread while
    // the window's thread looks up a query.
    if (sqlite3_open_v2(":memory:", &db,
            SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX, nullptr)
        != SQLITE_OK) {
        sqlite3_close(db);
        throw TextSearchError(QStringLiteral("no se pudo abrir la base de datos del índice"));
    }
    std::unique_ptr<TextIndex> index(new TextIndex(db, table.size()));

    // Contentless: the texts stay in the case table, the index keeps only where each word is,
    // and how many words each text has (for bm25, the relevance of a case to a query).
    QString columns, values;
    for (size_t i = 0; i < textsearch::kColumns.size(); ++i) {
        columns += QStringLiteral("c%1, ").arg(textsearch::kColumns[i]);
        values += QStringLiteral(", ?");
    }
    run(db,
        QStringLiteral("CREATE VIRTUAL TABLE texto USING fts5(%1tokenize = 'unicode61 "
                       "remove_diacritics 2', content = '', detail = full)")
            .arg(columns)
            .toUtf8()
            .constData());
    columns.chop(2);
    fts5_api *fts5 = fullTextApi(db);
    if (!fts5
        || fts5->xCreateFunction(fts5, "columnas", nullptr, &occurrenceColumns, nullptr)
            != SQLITE_OK)
        fail(db, QStringLiteral("no se pudo indexar el texto"));
    const Statement insert(
        db, QStringLiteral("INSERT INTO texto (rowid, %1) VALUES (?%2)").arg(columns, values));
    run(db, "BEGIN");
    const int total = table.size();
    for (const CaseRow &row : table.rows()) {
        if (row.number % kProgressStep == 0 && progress && !progress(row.number, total))
            return nullptr;
        sqlite3_stmt *s = insert.get();
        sqlite3_reset(s);
        sqlite3_bind_int64(s, 1, row.number);
        for (size_t i = 0; i < textsearch::kColumns.size(); ++i) {
            const int column = textsearch::kColumns[i];
            const int slot = int(i) + 2;
            int size = 0;
            // The bytes of the case table itself, which outlives the statement.
            if (const char *utf8 = row.utf8Text(column, &size)) {
                sqlite3_bind_text(s, slot, utf8, size, SQLITE_STATIC);
            } else {
                const QString &cell = row.cells[static_cast<size_t>(column)];
                sqlite3_bind_text16(
                    s, slot, cell.utf16(), int(cell.size() * sizeof(char16_t)), SQLITE_STATIC);
            }
        }
        if (sqlite3_step(s) != SQLITE_DONE)
            fail(db, QStringLiteral("no se pudo indexar el texto"));
    }
    run(db, "COMMIT");
    index->lengths_ = std::make_unique<Lengths>();
    index->lengths_->words = rowLengths(db, total, index->lengths_->average);
    if (fts5->xCreateFunction(fts5, "relevancia", index->lengths_.get(), &relevance, nullptr)
        != SQLITE_OK)
        fail(db, QStringLiteral("no se pudo indexar el texto"));
    // The words of the index, for the prefixes, and the commonest of them.
    run(db, "CREATE VIRTUAL TABLE temp.vocabulario USING fts5vocab(main, texto, row)");
    std::vector<std::pair<sqlite3_int64, std::string>> frequent;
    {
        const Statement words(db, QStringLiteral("SELECT term, doc FROM temp.vocabulario"));
        while (sqlite3_step(words.get()) == SQLITE_ROW) {
            const auto *word = static_cast<const char *>(sqlite3_column_blob(words.get(), 0));
            std::string &w = index->vocabulary_.emplace_back(
                word ? word : "", static_cast<size_t>(sqlite3_column_bytes(words.get(), 0)));
            const sqlite3_int64 cases = sqlite3_column_int64(words.get(), 1);
            if (cases * kFrequentShare >= total && total > 0)
                frequent.emplace_back(cases, w);
        }
    }
    run(db, "DROP TABLE temp.vocabulario");
    std::sort(index->vocabulary_.begin(), index->vocabulary_.end());
    std::sort(frequent.begin(), frequent.end(), std::greater<> {});
    frequent.resize(std::min(frequent.size(), kMostFrequentWords));
    for (const auto &[cases, word] : frequent)
        index->frequent_.emplace(word, index->read(expressionOf(word)));
    if (progress)
        progress(total, total);
    return index;
}

qint64 TextIndex::memoryUsed() const
{
    qint64 pages = 0, size = 0;
    for (const auto &[pragma, out] :
        { std::pair { "PRAGMA page_count", &pages }, std::pair { "PRAGMA page_size", &size } }) {
        const Statement s(db_, QLatin1String(pragma));
        if (sqlite3_step(s.get()) == SQLITE_ROW)
            *out = sqlite3_column_int64(s.get(), 0);
    }
    qint64 words = 0;
    for (const std::string &word : vocabulary_)
        words += qint64(sizeof word + word.capacity());
    const auto sets = qint64(frequent_.size()) * ((rows_ + 63) / 64 * 8);
    return pages * size + words + sets;
}

std::optional<std::vector<std::string>> TextIndex::wordsStartingWith(const std::string &stem) const
{
    const auto first = std::lower_bound(vocabulary_.begin(), vocabulary_.end(), stem);
    auto last = first;
    while (last != vocabulary_.end() && last->compare(0, stem.size(), stem) == 0) {
        if (static_cast<size_t>(++last - first) > kMostPrefixWords)
            return std::nullopt;
    }
    return std::vector<std::string>(first, last);
}

std::shared_ptr<const RowSet> TextIndex::rowsWith(const textquery::Term &term)
{
    if (!reader_)
        reader_ = std::make_unique<WordReader>();
    // A single word, or a prefix of one that stands for few words, is read word by word;
    // anything else (a phrase, a prefix of many words) by the index as a whole.
    const std::vector<std::string> words = reader_->words(term.text);
    if (words.size() == 1 && !term.prefix)
        return rowsWithWord(words.front());
    if (words.size() == 1) {
        if (const auto startingWith = wordsStartingWith(words.front())) {
            auto rows = std::make_shared<RowSet>(static_cast<size_t>(rows_));
            for (const std::string &word : *startingWith)
                *rows |= *rowsWithWord(word);
            return rows;
        }
    }
    return lookUp(textquery::indexExpression(term));
}

std::shared_ptr<const RowSet> TextIndex::rowsWithWord(const std::string &word)
{
    const auto common = frequent_.find(word);
    return common != frequent_.end() ? common->second : lookUp(expressionOf(word));
}

std::shared_ptr<const RowSet> TextIndex::lookUp(const QString &expression)
{
    for (const auto &[known, rows] : known_) {
        if (known == expression) {
            looked_.emplace_back(expression, rows);
            return rows;
        }
    }
    std::shared_ptr<const RowSet> rows = read(expression);
    looked_.emplace_back(expression, rows);
    return rows;
}

std::shared_ptr<const RowSet> TextIndex::read(const QString &expression) const
{
    auto rows = std::make_shared<RowSet>(static_cast<size_t>(rows_));
    const Statement s(db_, QStringLiteral("SELECT rowid FROM texto WHERE texto MATCH ?1"));
    const QByteArray utf8 = expression.toUtf8();
    sqlite3_bind_text(s.get(), 1, utf8.constData(), utf8.size(), SQLITE_STATIC);
    int rc;
    while ((rc = sqlite3_step(s.get())) == SQLITE_ROW) {
        const sqlite3_int64 row = sqlite3_column_int64(s.get(), 0);
        if (row >= 0 && row < rows_)
            rows->set(static_cast<size_t>(row));
    }
    if (rc != SQLITE_DONE)
        fail(db_, QStringLiteral("no se pudo buscar en el texto"));
    return rows;
}

namespace {

// The terms as one expression of the index: any of them.
QByteArray anyOf(const std::vector<textquery::Term> &terms)
{
    QStringList any;
    for (const textquery::Term &term : terms)
        any << textquery::indexExpression(term);
    return any.join(QStringLiteral(" OR ")).toUtf8();
}

} // namespace

std::vector<std::pair<int, double>> TextIndex::bm25Scores(
    const std::vector<textquery::Term> &terms) const
{
    std::vector<std::pair<int, double>> scores;
    if (terms.empty())
        return scores;
    const Statement s(
        db_, QStringLiteral("SELECT rowid, -bm25(texto) FROM texto WHERE texto MATCH ?1"));
    const QByteArray utf8 = anyOf(terms);
    sqlite3_bind_text(s.get(), 1, utf8.constData(), utf8.size(), SQLITE_STATIC);
    int rc;
    while ((rc = sqlite3_step(s.get())) == SQLITE_ROW)
        scores.emplace_back(
            int(sqlite3_column_int64(s.get(), 0)), sqlite3_column_double(s.get(), 1));
    if (rc != SQLITE_DONE)
        fail(db_, QStringLiteral("no se pudo ordenar por relevancia"));
    return scores;
}

std::vector<int> TextIndex::rowsByRelevance(const std::vector<textquery::Term> &terms)
{
    if (terms.empty())
        return {};
    // Each term's weight, from the number of rows that hold it (as bm25 counts them).
    lengths_->weights.clear();
    for (const textquery::Term &term : terms) {
        const double held = double(rowsWith(term)->count());
        const double weight = std::log((rows_ - held + 0.5) / (held + 0.5));
        lengths_->weights.push_back(weight > 0 ? weight : 1e-6);
    }
    std::vector<std::pair<double, int>> scored;
    const Statement s(
        db_, QStringLiteral("SELECT rowid, relevancia(texto) FROM texto WHERE texto MATCH ?1"));
    const QByteArray utf8 = anyOf(terms);
    sqlite3_bind_text(s.get(), 1, utf8.constData(), utf8.size(), SQLITE_STATIC);
    int rc;
    while ((rc = sqlite3_step(s.get())) == SQLITE_ROW) {
        const sqlite3_int64 row = sqlite3_column_int64(s.get(), 0);
        if (row >= 0 && row < rows_)
            scored.emplace_back(-sqlite3_column_double(s.get(), 1), int(row));
    }
    if (rc != SQLITE_DONE)
        fail(db_, QStringLiteral("no se pudo ordenar por relevancia"));
    // The best (highest score) first, then the table's order.
    std::sort(scored.begin(), scored.end());
    std::vector<int> rows;
    rows.reserve(scored.size());
    for (const auto &[score, row] : scored)
        rows.push_back(row);
    return rows;
}

std::vector<quint32> TextIndex::columnsWith(const std::vector<textquery::Term> &terms) const
{
    std::vector<quint32> columns(static_cast<size_t>(rows_), 0);
    const Statement s(
        db_, QStringLiteral("SELECT rowid, columnas(texto) FROM texto WHERE texto MATCH ?1"));
    for (const textquery::Term &term : terms) {
        const QByteArray utf8 = textquery::indexExpression(term).toUtf8();
        sqlite3_reset(s.get());
        sqlite3_bind_text(s.get(), 1, utf8.constData(), utf8.size(), SQLITE_STATIC);
        int rc;
        while ((rc = sqlite3_step(s.get())) == SQLITE_ROW) {
            const sqlite3_int64 row = sqlite3_column_int64(s.get(), 0);
            if (row >= 0 && row < rows_)
                columns[static_cast<size_t>(row)] |= quint32(sqlite3_column_int64(s.get(), 1));
        }
        if (rc != SQLITE_DONE)
            fail(db_, QStringLiteral("no se pudo buscar en el texto"));
    }
    return columns;
}

RowSet TextIndex::evaluate(const textquery::Node &node)
{
    using Kind = textquery::Node::Kind;
    switch (node.kind) {
    case Kind::Term:
        return *rowsWith(node.term);
    case Kind::Not: {
        RowSet rows = evaluate(node.children.front());
        rows.flip();
        return rows;
    }
    case Kind::All:
    case Kind::Any:
        break;
    }
    RowSet rows = evaluate(node.children.front());
    for (size_t c = 1; c < node.children.size(); ++c) {
        if (node.kind == Kind::All)
            rows &= evaluate(node.children[c]);
        else
            rows |= evaluate(node.children[c]);
    }
    return rows;
}

RowSet TextIndex::matching(const textquery::Query &query)
{
    if (!query.filters())
        return RowSet(static_cast<size_t>(rows_), true);
    looked_.clear();
    RowSet rows = evaluate(*query.root);
    known_ = std::move(looked_);
    looked_.clear();
    return rows;
}
