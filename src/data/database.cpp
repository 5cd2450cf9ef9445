#include "data/database.h"

#include "data/diagnostics.h"
#include "data/filesafety.h"
#include "data/progress.h"
#include "data/textutil.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUrl>

#include <sqlite3.h>

#include <climits>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <thread>
#include <deque>
#include <string>
#include <string_view>
#include <unordered_map>
#include <cstdio>

namespace {

// Whether the file's header marks the write-ahead-log format (bytes 18 and 19 of the header).
bool walHeader(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray header = file.read(20);
    return header.size() == 20 && header.startsWith("SQLite format 3")
        && (header.at(18) == 2 || header.at(19) == 2);
}

// A file: URI naming path, for the open parameters that only a URI can carry.
QByteArray fileUri(const QString &path, const char *parameters)
{
    QString absolute = QDir::fromNativeSeparators(QFileInfo(path).absoluteFilePath());
    if (!absolute.startsWith(QLatin1Char('/')))
        absolute.prepend(QLatin1Char('/')); // a drive letter: file:///C:/...
    return "file://" + QUrl::toPercentEncoding(absolute, "/:") + '?' + parameters;
}

// What SQLite's failure means for the reader, in the reader's words, and SQLite's own text.
struct Reason {
    QString words; // "el archivo no es una base de datos SQLite"
    QString technical; // "SQLite: file is not a database (código 26)"

    // The one line of a diagnostic: the words, then the technical text in parentheses.
    QString line() const { return QStringLiteral("%1 (%2)").arg(words, technical); }
    // The words as a sentence of their own.
    QString sentence() const
    {
        QString out = words;
        if (!out.isEmpty())
            out[0] = out[0].toUpper();
        return out + QLatin1Char('.');
    }
};

Reason sqliteReason(int code, const char *message)
{
    const QString said = QString::fromUtf8(message);
    QString meaning;
    switch (code & 0xFF) {
    case SQLITE_NOTADB:
        meaning = QStringLiteral("el archivo no es una base de datos SQLite");
        break;
    case SQLITE_CORRUPT:
        meaning = QStringLiteral("el archivo está dañado y no se puede leer");
        break;
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        meaning = QStringLiteral("otro programa tiene la base de datos bloqueada; ciérrelo o "
                                 "espere a que termine y vuelva a abrirla");
        break;
    case SQLITE_READONLY:
        // A journal left by a writer that stopped mid-way: only a writer can roll it back.
        meaning = QStringLiteral("la base de datos tiene una transacción sin terminar que solo el "
                                 "programa que la escribe puede deshacer; ábrala una vez con ese "
                                 "programa");
        break;
    case SQLITE_CANTOPEN:
    case SQLITE_PERM:
    case SQLITE_AUTH:
        meaning = QStringLiteral("no se puede leer el archivo: falta el permiso de lectura o no "
                                 "está disponible");
        break;
    case SQLITE_IOERR:
        meaning = QStringLiteral("hubo un error al leer el disco");
        break;
    case SQLITE_NOMEM:
        meaning = QStringLiteral("no hay memoria suficiente");
        break;
    default:
        // The one failure that a reader of the wrong file meets most.
        meaning = said.startsWith(QLatin1String("no such table"))
            ? QStringLiteral("la base de datos no tiene la tabla «principal» de los casos")
            : QStringLiteral("SQLite no pudo leer la base de datos");
        break;
    }
    // SQLite's text may quote the file's own schema.
    return { meaning,
        QStringLiteral("SQLite: %1 (código %2)").arg(diagnostics::quotable(said)).arg(code) };
}

Reason sqliteReason(sqlite3 *db)
{
    return sqliteReason(sqlite3_extended_errcode(db), sqlite3_errmsg(db));
}

} // namespace

Database::Database(const QString &path)
    : path_(path)
{
    const QFileInfo info(path);
    if (!info.exists()) {
        if (info.isAbsolute())
            throw LoadError(QStringLiteral("no se encuentra la base de datos \"%1\"").arg(path));
        throw LoadError(QStringLiteral("no se encuentra la base de datos \"%1\" en el directorio "
                                       "de trabajo \"%2\"")
                            .arg(path, QDir::currentPath()));
    }
    // Before anything opens it: opening a named pipe waits for ever for a writer.
    if (const QString problem = filesafety::inputProblem(path); !problem.isEmpty()) {
        throw LoadError(QStringLiteral("no se puede abrir la base de datos \"%1\": %2")
                            .arg(info.absoluteFilePath(), problem),
            QStringLiteral("«%1» %2.").arg(info.fileName(), problem));
    }
    protected_ = std::make_unique<filesafety::ProtectedInput>(path);
    // Read-only and without SQLITE_OPEN_CREATE: the database is never created or written. In
    // write-ahead-log mode even a reader creates "-wal" and "-shm" files beside the database,
    // and leaves them there; so such a file is read as immutable when no other program has its
    // log open (all it holds is then in the file itself), and is refused when a log was left
    // without its shared memory.
    QByteArray name = QFile::encodeName(path);
    int flags = SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX;
    if (walHeader(path)) {
        const bool log = QFileInfo::exists(path + QStringLiteral("-wal"));
        const bool shared = QFileInfo::exists(path + QStringLiteral("-shm"));
        if (log && !shared) {
            throw LoadError(
                QStringLiteral("la base de datos \"%1\" tiene cambios sin incorporar en "
                               "\"%1-wal\"; ábrala una vez con el programa que la "
                               "escribió para que los incorpore")
                    .arg(info.absoluteFilePath()));
        }
        if (!log) {
            immutable_ = true;
            size_ = info.size();
            modified_ = info.lastModified();
            name = fileUri(path, "immutable=1");
            flags |= SQLITE_OPEN_URI;
        } else {
            // The shared memory is only read: when no writer holds it (one that crashed left it)
            // SQLite would rebuild it, and with a writer it would mark its reading there. Read
            // only, SQLite reads the log into memory of its own instead.
            name = fileUri(path, "readonly_shm=1");
            flags |= SQLITE_OPEN_URI;
        }
    }
    const int rc = sqlite3_open_v2(name.constData(), &db_, flags, nullptr);
    if (rc != SQLITE_OK) {
        const Reason why = db_ ? sqliteReason(db_) : sqliteReason(rc, sqlite3_errstr(rc));
        sqlite3_close(db_);
        db_ = nullptr;
        throw LoadError(QStringLiteral("no se puede abrir la base de datos \"%1\": %2")
                            .arg(info.absoluteFilePath(), why.line()),
            why.sentence(), why.technical);
    }
    // Another program may hold a write lock for a moment; wait briefly instead of failing.
    sqlite3_busy_timeout(db_, 2000);
    // No statement may run for ever (a view over an endless query, say): a bound far above
    // what reading the file takes, 30 s and 1 s more per 4 MB.
    setTimeLimit(std::chrono::seconds(30 + info.size() / (4 << 20)));
    sqlite3_progress_handler(db_, 10000, &Database::progress, this);
}

Database::~Database()
{
    sqlite3_close(db_);
}

void Database::setTimeLimit(std::chrono::milliseconds limit)
{
    limit_ = limit;
    startClock();
}

void Database::startClock() const
{
    deadline_ = std::chrono::steady_clock::now() + limit_;
}

int Database::progress(void *self)
{
    // Called every 10 000 virtual-machine steps; a non-zero answer interrupts the statement.
    return std::chrono::steady_clock::now() > static_cast<Database *>(self)->deadline_ ? 1 : 0;
}

void Database::checkUnchanged() const
{
    if (!immutable_)
        return;
    const QFileInfo now(path_);
    if (now.size() != size_ || now.lastModified() != modified_
        || QFileInfo::exists(path_ + QStringLiteral("-wal"))) {
        throw LoadError(QStringLiteral("la base de datos \"%1\" cambió mientras se leía: otro "
                                       "programa la está escribiendo")
                            .arg(now.absoluteFilePath()));
    }
}

Statement::Statement(const Database &db, const char *sql)
    : db_(db)
{
    db.startClock();
    if (sqlite3_prepare_v2(db.handle(), sql, -1, &stmt_, nullptr) != SQLITE_OK) {
        const Reason why = sqliteReason(db.handle());
        sqlite3_finalize(stmt_);
        stmt_ = nullptr;
        // The statement is for the details; the line and the sentence say what is wrong.
        throw LoadError(QStringLiteral("no se puede leer \"%1\": %2").arg(db.path(), why.line()),
            why.sentence(), why.technical + QStringLiteral("\n") + QString::fromUtf8(sql));
    }
}

Statement::~Statement()
{
    sqlite3_finalize(stmt_);
}

bool Statement::step()
{
    const int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW)
        return true;
    if (rc == SQLITE_DONE)
        return false;
    if (rc == SQLITE_INTERRUPT) {
        throw LoadError(QStringLiteral("la lectura de \"%1\" no terminó en el tiempo máximo y se "
                                       "interrumpió")
                            .arg(db_.path()));
    }
    const Reason why = sqliteReason(db_.handle());
    throw LoadError(QStringLiteral("error al leer \"%1\": %2").arg(db_.path(), why.line()),
        why.sentence(), why.technical);
}

int Statement::columnCount() const
{
    return sqlite3_column_count(stmt_);
}

// Days since 1970-01-01 to a civil date (proleptic Gregorian), exact for any 64-bit day count
// that we can be given.
static void civilFromDays(qint64 z, qint64 &y, unsigned &m, unsigned &d)
{
    z += 719468;
    const qint64 era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    y = static_cast<qint64>(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    d = doy - (153 * mp + 2) / 5 + 1;
    m = mp < 10 ? mp + 3 : mp - 9;
    y += (m <= 2);
}

QString formatDate(qint64 secondsSinceEpoch)
{
    qint64 days = secondsSinceEpoch / 86400;
    if (secondsSinceEpoch % 86400 < 0)
        --days; // floor division: an instant before the epoch belongs to the earlier day
    qint64 y;
    unsigned m, d;
    civilFromDays(days, y, m, d);
    // Hand-formatted: this runs once per loaded case.
    QString out;
    const auto two = [&out](unsigned v) {
        out += QLatin1Char(char('0' + v / 10));
        out += QLatin1Char(char('0' + v % 10));
    };
    out.reserve(12);
    two(d);
    out += QLatin1Char('-');
    two(m);
    out += QLatin1Char('-');
    if (y >= 0 && y <= 9999) {
        two(static_cast<unsigned>(y / 100));
        two(static_cast<unsigned>(y % 100));
    } else {
        out += QString::number(y);
    }
    return out;
}

namespace {

// Decodes UTF-8; malformed sequences become U+FFFD and are counted, so that loading can say so.
QString decodeUtf8(const char *p, int n, int &malformed)
{
    if (!text::validUtf8(p, n))
        ++malformed;
    return text::fromUtf8(p, n);
}

QString columnText(sqlite3_stmt *stmt, int column)
{
    const auto *p = reinterpret_cast<const char *>(sqlite3_column_text(stmt, column));
    if (!p)
        return QString(); // NULL reads as empty text everywhere
    return text::fromUtf8(p, sqlite3_column_bytes(stmt, column));
}

// The shown dates of the cases, one string per calendar day: many cases share their day.
class DayTexts {
public:
    const QString &text(qint64 seconds)
    {
        qint64 day = seconds / 86400;
        if (seconds % 86400 < 0)
            --day;
        auto it = days_.find(day);
        if (it == days_.end())
            it = days_.emplace(day, formatDate(seconds)).first;
        return it->second;
    }

private:
    std::unordered_map<qint64, QString> days_;
};

// Texts longer than this are never shared: they are decoded as they come, on the reading thread.
constexpr int kLongText = 160;

// One cell as the reading thread hands it over: its storage class, its number when it is one,
// and its text (NULL reads as empty text) in the batch's bytes, or already decoded.
struct RawCell {
    int type = SQLITE_NULL;
    qint64 integer = 0;
    double real = 0;
    quint32 offset = 0;
    int size = 0;
    bool decoded = false;
};

// Rows read from the table and not yet turned into cases.
struct Batch {
    int rows = 0;
    std::string bytes;
    std::vector<RawCell> cells; // kColumnCount per row
    std::vector<QString> decoded; // the long texts, at the same places
    // The display-only texts, kept in UTF-8: one block for the batch's rows, and per row where
    // its texts start and where each ends.
    QByteArray utf8;
    std::vector<quint32> utf8Starts;
    std::vector<quint32> utf8Ends; // kDisplayOnlyColumns.size() per row
    int malformed = 0;
    std::exception_ptr failure; // the reading ended with this error (the batch is the last)
    bool last = false;
};

QString cellText(const Batch &b, const RawCell &cell)
{
    return text::fromUtf8(b.bytes.data() + cell.offset, cell.size);
}

// A whole number stored as INTEGER, as an integral REAL or as decimal text.
bool cellInteger(const Batch &b, const RawCell &cell, qint64 &out)
{
    switch (cell.type) {
    case SQLITE_INTEGER:
        out = cell.integer;
        return true;
    case SQLITE_FLOAT:
        // Range first: converting an out-of-range double to an integer is undefined.
        if (!(cell.real > -9.2e18 && cell.real < 9.2e18)
            || cell.real != static_cast<double>(static_cast<qint64>(cell.real)))
            return false;
        out = static_cast<qint64>(cell.real);
        return true;
    case SQLITE_TEXT: {
        bool ok = false;
        out = cellText(b, cell).trimmed().toLongLong(&ok, 10);
        return ok;
    }
    default:
        return false;
    }
}

// Reads the statement's rows on a thread of its own, in batches, while the caller turns the
// previous batches into cases: SQLite's work and the decoding of the texts overlap. The
// connection is used by this thread alone until it has finished.
class BatchReader {
public:
    explicit BatchReader(Statement &statement)
        : statement_(statement)
        , thread_([this] { read(); })
    {
    }
    ~BatchReader()
    {
        {
            const std::lock_guard<std::mutex> lock(mutex_);
            cancelled_ = true;
        }
        changed_.notify_all();
        if (thread_.joinable())
            thread_.join();
    }

    // Once the last batch is taken: the searchable columns' folded text, for every row read.
    CaseTable::FoldedColumns folded()
    {
        thread_.join();
        for (CaseTable::Folded &f : folded_)
            f.finish();
        return std::move(folded_);
    }

    // The next batch; the last one says so, or carries the reading's failure.
    Batch next()
    {
        std::unique_lock<std::mutex> lock(mutex_);
        changed_.wait(lock, [this] { return !queue_.empty(); });
        Batch batch = std::move(queue_.front());
        queue_.pop_front();
        lock.unlock();
        changed_.notify_all();
        return batch;
    }

private:
    static constexpr int kBatchRows = 2048;
    static constexpr size_t kQueued = 4;

    void read()
    {
        Batch batch;
        reserve(batch);
        try {
            sqlite3_stmt *s = statement_.handle();
            while (statement_.step()) {
                for (int c = 0; c < schema::kColumnCount; ++c) {
                    RawCell cell;
                    // Only the numbers' storage class matters; a NULL text reads as empty.
                    const bool number = c == schema::col::Year || c == schema::col::Fecha;
                    if (number)
                        cell.type = sqlite3_column_type(s, c);
                    if (number && cell.type == SQLITE_INTEGER)
                        cell.integer = sqlite3_column_int64(s, c);
                    else if (number && cell.type == SQLITE_FLOAT)
                        cell.real = sqlite3_column_double(s, c);
                    const auto *p = reinterpret_cast<const char *>(sqlite3_column_text(s, c));
                    const int n = p ? sqlite3_column_bytes(s, c) : 0;
                    if (const int slot = searchSlot(c); slot >= 0)
                        folded_[static_cast<size_t>(slot)].append(p ? p : "", n);
                    if (schema::displayOnlySlot(c) >= 0) {
                        if (c == schema::kDisplayOnlyColumns.front())
                            batch.utf8Starts.push_back(static_cast<quint32>(batch.utf8.size()));
                        if (!text::validUtf8(p, n))
                            ++batch.malformed;
                        batch.utf8.append(p ? p : "", n);
                        batch.utf8Ends.push_back(static_cast<quint32>(batch.utf8.size()));
                        batch.decoded.emplace_back();
                    } else if (!number && n > kLongText) {
                        batch.decoded.push_back(decodeUtf8(p, n, batch.malformed));
                        cell.decoded = true;
                    } else {
                        batch.decoded.emplace_back();
                        cell.offset = static_cast<quint32>(batch.bytes.size());
                        cell.size = n;
                        batch.bytes.append(p ? p : "", static_cast<size_t>(n));
                    }
                    batch.cells.push_back(cell);
                }
                if (++batch.rows == kBatchRows) {
                    batch.utf8.squeeze(); // the rows share the block for as long as they live
                    if (!hand(std::move(batch)))
                        return;
                    reserve(batch);
                }
            }
        } catch (...) {
            batch.failure = std::current_exception();
        }
        batch.last = true;
        batch.utf8.squeeze();
        hand(std::move(batch));
    }

    // Room for a whole batch, so that the vectors are not grown row by row.
    static void reserve(Batch &batch)
    {
        const size_t cells = size_t(kBatchRows) * schema::kColumnCount;
        batch.cells.reserve(cells);
        batch.decoded.reserve(cells);
        batch.utf8Starts.reserve(kBatchRows);
        batch.utf8Ends.reserve(size_t(kBatchRows) * schema::kDisplayOnlyColumns.size());
    }

    // Queues a batch and starts a new one; false when the reading was cancelled.
    bool hand(Batch &&batch)
    {
        std::unique_lock<std::mutex> lock(mutex_);
        changed_.wait(lock, [this] { return cancelled_ || queue_.size() < kQueued; });
        if (cancelled_)
            return false;
        queue_.push_back(std::move(batch));
        batch = Batch();
        lock.unlock();
        changed_.notify_all();
        return true;
    }

    // The folded column of column c, or -1.
    static int searchSlot(int c)
    {
        const auto &columns = CaseTable::kSearchable;
        const auto at = std::find(columns.begin(), columns.end(), c);
        return at == columns.end() ? -1 : static_cast<int>(at - columns.begin());
    }

    Statement &statement_;
    CaseTable::FoldedColumns folded_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<Batch> queue_;
    bool cancelled_ = false;
    std::thread thread_;
};

// Many columns repeat a few values ("Sí", country names, categories); sharing one string per
// distinct short value keeps the in-memory table small, and looking values up by their UTF-8
// bytes spares decoding them again.
class Interner {
public:
    struct Entry {
        QString text;
    };
    int malformed = 0; // distinct cells that were not valid UTF-8

    // The shared entry for the cell's n bytes at p.
    Entry &intern(const char *p, int n)
    {
        // Long texts, and columns whose values turn out to be nearly all different
        // (identifiers, captions), are decoded without remembering them.
        if (n > kLongText || !sharing_) {
            scratch_.text = decodeUtf8(p, n, malformed);
            return scratch_;
        }
        const std::string_view key(p, static_cast<size_t>(n));
        ++lookups_;
        auto it = seen_.find(key);
        if (it != seen_.end())
            return *it->second;
        if (lookups_ >= kProbe && seen_.size() * 2 > lookups_) {
            sharing_ = false; // mostly distinct so far: stop paying for the table
            seen_.clear();
            storage_.clear();
            return intern(p, n);
        }
        Stored &stored = storage_.emplace_back();
        stored.bytes.assign(key);
        stored.entry.text = decodeUtf8(key.data(), n, malformed);
        seen_.emplace(std::string_view(stored.bytes), &stored.entry);
        return stored.entry;
    }

private:
    struct Stored {
        std::string bytes; // the key's storage
        Entry entry;
    };
    std::deque<Stored> storage_; // stable addresses
    std::unordered_map<std::string_view, Entry *> seen_;
    Entry scratch_;
    static constexpr size_t kProbe = 1024;
    size_t lookups_ = 0;
    bool sharing_ = true;
};

} // namespace

LoadedCases loadCases(const Database &db, Progress *progress)
{
    using namespace schema;
    LoadedCases out;
    {
        // Only a real table is read: a view may run any query, also one that never ends.
        Statement kind(db,
            "SELECT type FROM sqlite_master WHERE name = 'principal' COLLATE NOCASE "
            "AND type IN ('table', 'view')");
        if (kind.step() && columnText(kind.handle(), 0) == QLatin1String("view")) {
            throw LoadError(QStringLiteral("\"principal\" de \"%1\" es una vista, no una tabla; "
                                           "solo se leen tablas")
                                .arg(db.path()));
        }
    }
    {
        // Room for every row at once, when the table's last rowid (read from the tree's edge,
        // unlike a count) gives a believable number: growing the vector would copy the rows and,
        // for a while, hold them twice.
        // A table without rowids has no such edge; its reading below says what else is wrong.
        try {
            Statement last(db, "SELECT max(rowid) FROM principal");
            const qint64 rows = last.step() ? sqlite3_column_int64(last.handle(), 0) : 0;
            if (progress && rows > 0)
                progress->setTotal(rows);
            if (rows > 0 && rows <= QFileInfo(db.path()).size() / 32)
                out.rows.reserve(static_cast<size_t>(rows));
        } catch (const LoadError &) {
        }
    }
    Statement all(db, "SELECT * FROM principal");
    const int columns = all.columnCount();
    if (columns < kColumnCount) {
        throw LoadError(QStringLiteral("la tabla principal de \"%1\" tiene %2 columnas; se "
                                       "esperan %3")
                            .arg(db.path())
                            .arg(columns)
                            .arg(kColumnCount));
    }
    if (columns > kColumnCount) {
        out.warnings << QStringLiteral("la tabla principal de \"%1\" tiene %2 columnas; se usan "
                                       "las primeras %3")
                            .arg(db.path())
                            .arg(columns)
                            .arg(kColumnCount);
    }

    std::array<Interner, kColumnCount> interners;
    DayTexts dates;
    int malformed = 0;
    BatchReader reader(all);
    for (;;) {
        const Batch batch = reader.next();
        if (batch.failure)
            std::rethrow_exception(batch.failure);
        malformed += batch.malformed;
        for (int r = 0; r < batch.rows; ++r) {
            const RawCell *cells = batch.cells.data() + static_cast<size_t>(r) * kColumnCount;
            const QString *decoded = batch.decoded.data() + static_cast<size_t>(r) * kColumnCount;
            CaseRow row;
            row.utf8 = batch.utf8;
            row.utf8Start = batch.utf8Starts[static_cast<size_t>(r)];
            std::copy_n(
                batch.utf8Ends.begin() + static_cast<std::ptrdiff_t>(r * row.utf8Ends.size()),
                row.utf8Ends.size(), row.utf8Ends.begin());
            for (int c = 0; c < kColumnCount; ++c) {
                if (c == col::Fecha || c == col::Year || displayOnlySlot(c) >= 0)
                    continue;
                const RawCell &cell = cells[c];
                row.cells[static_cast<size_t>(c)] = cell.decoded
                    ? decoded[c]
                    : interners[static_cast<size_t>(c)]
                          .intern(batch.bytes.data() + cell.offset, cell.size)
                          .text;
            }
            const auto where = [&] {
                return QStringLiteral("la fila %1 (ID \"%2\") de \"%3\"")
                    .arg(out.rows.size() + 1)
                    .arg(diagnostics::quotable(row.cells[col::ID]), db.path());
            };
            const RawCell &yearCell = cells[col::Year];
            qint64 year = 0;
            if (!cellInteger(batch, yearCell, year) || year < INT_MIN || year > INT_MAX) {
                throw LoadError(
                    QStringLiteral("la columna \"Year\" de %1 no es un número "
                                   "entero: \"%2\"")
                        .arg(where(), diagnostics::quotable(cellText(batch, yearCell))));
            }
            row.year = static_cast<int>(year);
            row.cells[col::Year] = interners[col::Year]
                                       .intern(batch.bytes.data() + yearCell.offset, yearCell.size)
                                       .text;
            if (row.cells[col::Year] != QString::number(row.year)) // "1990.0" or " 1990" as text
                row.cells[col::Year] = QString::number(row.year);
            const RawCell &dateCell = cells[col::Fecha];
            if (dateCell.type != SQLITE_NULL) {
                qint64 seconds = 0;
                if (!cellInteger(batch, dateCell, seconds)) {
                    throw LoadError(
                        QStringLiteral("la columna \"Fecha\" de %1 no es un número "
                                       "entero de segundos: \"%2\"")
                            .arg(where(), diagnostics::quotable(cellText(batch, dateCell))));
                }
                row.cells[col::Fecha] = dates.text(seconds);
            }
            out.rows.push_back(std::move(row));
        }
        if (batch.last)
            break;
        if (progress)
            progress->advance(static_cast<qint64>(out.rows.size())); // a cancel stops the reader
    }
    out.folded = reader.folded();

    db.checkUnchanged();

    for (const Interner &interner : interners)
        malformed += interner.malformed;
    if (malformed > 0) {
        out.warnings << QStringLiteral("%1 valores de \"%2\" no son UTF-8 válido; los caracteres "
                                       "ilegibles se muestran como \uFFFD")
                            .arg(malformed)
                            .arg(db.path());
    }

    // The vertical header shows each row's identifier: the ID column of the same rows, in the same
    // order, read in the same pass instead of by a second scan of the table.
    out.ids.reserve(out.rows.size());
    for (const CaseRow &row : out.rows)
        out.ids.push_back(row.cells[col::ID]);
    return out;
}
