#include "filtering/textindex.h"

#include "data/casetable.h"

#include <sqlite3.h>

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

// Rows are sent to the index in one transaction, and progress told every this many rows.
constexpr int kProgressStep = 512;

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
    if (sqlite3_open_v2(":memory:", &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr)
        != SQLITE_OK) {
        sqlite3_close(db);
        throw TextSearchError(QStringLiteral("no se pudo abrir la base de datos del índice"));
    }
    std::unique_ptr<TextIndex> index(new TextIndex(db, table.size()));

    // Contentless: the texts stay in the case table, the index keeps only where each word is.
    QString columns, values;
    for (size_t i = 0; i < textsearch::kColumns.size(); ++i) {
        columns += QStringLiteral("c%1, ").arg(textsearch::kColumns[i]);
        values += QStringLiteral(", ?");
    }
    run(db,
        QStringLiteral("CREATE VIRTUAL TABLE texto USING fts5(%1tokenize = 'unicode61 "
                       "remove_diacritics 2', content = '', columnsize = 0, detail = full)")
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
    // One segment per word: each look-up then reads one list instead of merging many.
    run(db, "INSERT INTO texto (texto) VALUES ('optimize')");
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
    return pages * size;
}

std::shared_ptr<const std::vector<bool>> TextIndex::rowsWith(const textquery::Term &term)
{
    const QString expression = textquery::indexExpression(term);
    for (const auto &[known, rows] : known_) {
        if (known == expression) {
            looked_.emplace_back(expression, rows);
            return rows;
        }
    }
    auto rows = std::make_shared<std::vector<bool>>(static_cast<size_t>(rows_), false);
    const Statement s(db_, QStringLiteral("SELECT rowid FROM texto WHERE texto MATCH ?1"));
    const QByteArray utf8 = expression.toUtf8();
    sqlite3_bind_text(s.get(), 1, utf8.constData(), utf8.size(), SQLITE_STATIC);
    int rc;
    while ((rc = sqlite3_step(s.get())) == SQLITE_ROW) {
        const sqlite3_int64 row = sqlite3_column_int64(s.get(), 0);
        if (row >= 0 && row < rows_)
            (*rows)[static_cast<size_t>(row)] = true;
    }
    if (rc != SQLITE_DONE)
        fail(db_, QStringLiteral("no se pudo buscar en el texto"));
    looked_.emplace_back(expression, rows);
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

std::vector<bool> TextIndex::evaluate(const textquery::Node &node)
{
    using Kind = textquery::Node::Kind;
    switch (node.kind) {
    case Kind::Term:
        return *rowsWith(node.term);
    case Kind::Not: {
        std::vector<bool> rows = evaluate(node.children.front());
        rows.flip();
        return rows;
    }
    case Kind::All:
    case Kind::Any:
        break;
    }
    const bool all = node.kind == Kind::All;
    std::vector<bool> rows = evaluate(node.children.front());
    for (size_t c = 1; c < node.children.size(); ++c) {
        const std::vector<bool> other = evaluate(node.children[c]);
        for (size_t r = 0; r < rows.size(); ++r)
            rows[r] = all ? rows[r] && other[r] : rows[r] || other[r];
    }
    return rows;
}

std::vector<bool> TextIndex::matching(const textquery::Query &query)
{
    if (!query.filters())
        return std::vector<bool>(static_cast<size_t>(rows_), true);
    looked_.clear();
    std::vector<bool> rows = evaluate(*query.root);
    known_ = std::move(looked_);
    looked_.clear();
    return rows;
}
