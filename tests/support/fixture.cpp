/*
 * Builds the surroundings tests run in: rows with default values, a case table or SQLite file made
 * from them, a temporary working directory and a capture of standard error. Rows from makeRow go
 * either into caseTableOf, in memory, or through writeDatabase into a file. Workspace and
 * StderrCapture change state of the whole process (current directory, settings path, resource
 * directory, descriptor 2), so their effects are tied to the lifetime of the objects. The list
 * functions at the end pass their work on to listrules.
 */
#include "support/fixture.h"

#include "data/casetable.h"
#include "data/database.h"

#include "data/listrules.h"
#include "data/resourcepath.h"
#include "data/textutil.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QSet>
#include <QSettings>

#include <sqlite3.h>

#include <algorithm>
#include <stdexcept>

#include <unistd.h>

namespace fixture {

qint64 utcSeconds(int year, int month, int day, int hour)
{
    return QDateTime(QDate(year, month, day), QTime(hour, 0), Qt::UTC).toSecsSinceEpoch();
}

Row makeRow(const QString &id, int year)
{
    using namespace schema::col;
    Row r;
    for (QVariant &v : r)
        v = QString();
    r[ID] = id;
    r[Caratula] = QStringLiteral("Caso %1 Vs. Estado").arg(id);
    r[Fecha] = utcSeconds(year, 6, 15);
    r[Year] = year;
    // The identifier alone decides the type: "OC-5" becomes an advisory opinion, "C-5" a judgment.
    r[TipoSentencia] = id.startsWith(QLatin1String("OC")) ? QStringLiteral("Opinión Consultiva")
                                                          : QStringLiteral("Fondo");
    r[ArtsInvocados] = QStringLiteral("Ni invocado ni tratado");
    r[MencionesDignidad] = QStringLiteral("No");
    r[DisidenciaRelevante] = QStringLiteral("No");
    r[CitaFallos] = QStringLiteral("No");
    r[DignidadIndividuo] = QStringLiteral("No aplica.");
    r[DignidadRol] = QStringLiteral("No aplica.");
    r[FormulasAbreviadas] = QStringLiteral("No aplica.");
    return r;
}

std::shared_ptr<const CaseTable> caseTableOf(const std::vector<Row> &rows)
{
    using namespace schema::col;
    std::vector<CaseRow> cases;
    for (const Row &r : rows) {
        CaseRow row;
        // Taken before the row is appended, so numbers start at 0 and equal the position in rows.
        row.number = int(cases.size());
        for (int c = 0; c < schema::kColumnCount; ++c)
            row.cells[size_t(c)] = r[size_t(c)].toString();
        row.year = r[Year].toInt();
        // Replaces the text set by the loop above, which for a date is the bare count of seconds.
        // Without the null test a missing date would be formatted as second 0 of the epoch.
        row.cells[Fecha] = r[Fecha].isNull() ? QString() : formatDate(r[Fecha].toLongLong());
        cases.push_back(std::move(row));
    }
    return std::make_shared<const CaseTable>(std::move(cases));
}

std::vector<bool> flagsOf(const RowSet &rows)
{
    std::vector<bool> flags(rows.size(), false);
    rows.forEach([&flags](size_t r) { flags[r] = true; });
    return flags;
}

std::vector<QString> idsOf(const std::vector<Row> &rows)
{
    std::vector<QString> ids;
    for (const Row &r : rows)
        ids.push_back(r[schema::col::ID].toString());
    return ids;
}

static void check(int rc, sqlite3 *db, const char *what)
{
    // SQLITE_DONE and SQLITE_ROW are the normal results of sqlite3_step, so one check serves every
    // call. The message is read from db, which must therefore still be open.
    if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW)
        throw std::runtime_error(std::string(what) + ": " + sqlite3_errmsg(db));
}

void writeDatabase(const QString &path, const std::vector<Row> &rows, int columns)
{
    // An old file would still hold its table, and CREATE TABLE would fail on it.
    QFile::remove(path);
    sqlite3 *db = nullptr;
    check(sqlite3_open(QFile::encodeName(path).constData(), &db), db, "open");
    if (columns == 0) { // a database without the table principal
        check(sqlite3_exec(db, "CREATE TABLE otra (x TEXT)", nullptr, nullptr, nullptr), db,
            "create");
        sqlite3_close(db);
        return;
    }
    QString create = QStringLiteral("CREATE TABLE principal (");
    QString insert = QStringLiteral("INSERT INTO principal VALUES (");
    // Both statements grow in the same loop, so there are as many placeholders as columns. Two
    // columns give "VALUES (?, ?"; the closing parenthesis is added when the statement is used.
    for (int c = 0; c < columns; ++c) {
        const QString name = c < schema::kColumnCount
            ? QString::fromUtf8(schema::kColumns[static_cast<size_t>(c)].sqlName)
            : QStringLiteral("extra_%1").arg(c);
        const bool integer = c == schema::col::Fecha || c == schema::col::Year;
        create += (c ? QStringLiteral(", ") : QString()) + name
            + (integer ? QStringLiteral(" INTEGER") : QStringLiteral(" TEXT"));
        insert += c ? QStringLiteral(", ?") : QStringLiteral("?");
    }
    check(sqlite3_exec(
              db, (create + QStringLiteral(")")).toUtf8().constData(), nullptr, nullptr, nullptr),
        db, "create");
    sqlite3_stmt *stmt = nullptr;
    check(sqlite3_prepare_v2(
              db, (insert + QStringLiteral(")")).toUtf8().constData(), -1, &stmt, nullptr),
        db, "prepare");
    // One transaction: tens of thousands of rows are written in a moment, not one sync each.
    check(sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr), db, "begin");
    for (const Row &row : rows) {
        // A statement that has been stepped must be reset before values can be bound to it again.
        // Old bindings need no clearing, because the loop below binds every column anew.
        sqlite3_reset(stmt);
        for (int c = 0; c < columns; ++c) {
            const QVariant v = c < schema::kColumnCount ? row[static_cast<size_t>(c)] : QVariant();
            // Missing values are sorted out before the type is looked at. SQLite numbers
            // parameters from 1, hence c + 1 throughout.
            if (!v.isValid() || v.isNull()) {
                sqlite3_bind_null(stmt, c + 1);
            } else if (v.userType() == QMetaType::QByteArray) { // raw bytes, possibly not UTF-8
                const QByteArray bytes = v.toByteArray();
                // SQLITE_TRANSIENT makes SQLite copy the bytes, which is needed because the array
                // is gone before sqlite3_step runs.
                sqlite3_bind_text(stmt, c + 1, bytes.constData(), bytes.size(), SQLITE_TRANSIENT);
            } else if (v.userType() == QMetaType::Int || v.userType() == QMetaType::LongLong) {
                sqlite3_bind_int64(stmt, c + 1, v.toLongLong());
            } else {
                const QByteArray utf8 = v.toString().toUtf8();
                sqlite3_bind_text(stmt, c + 1, utf8.constData(), utf8.size(), SQLITE_TRANSIENT);
            }
        }
        check(sqlite3_step(stmt), db, "insert");
    }
    // The statement has to be finalized before the connection, since sqlite3_close refuses to
    // close while one is left.
    sqlite3_finalize(stmt);
    check(sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr), db, "commit");
    sqlite3_close(db);
}

Workspace::Workspace()
    : previousDir(QDir::currentPath())
{
    if (!tmp.isValid() || !settingsTmp.isValid())
        throw std::runtime_error("cannot create a temporary directory");
    // Set for both formats, and before the code under test creates its settings, because setPath
    // does not affect QSettings objects that already exist.
    for (const QSettings::Format format : { QSettings::NativeFormat, QSettings::IniFormat })
        QSettings::setPath(format, QSettings::UserScope, settingsTmp.path());
    const QDir source(QStringLiteral(VORANZEV_SOURCE_RESOURCES));
    for (const QString &name : source.entryList(QDir::Files))
        QFile::copy(source.filePath(name), tmp.filePath(name));
    // From here on relative paths lead into the workspace. The initialiser has already saved the
    // previous directory.
    QDir::setCurrent(tmp.path());
    setResourceDirectoryOverride(tmp.path());
}

Workspace::~Workspace()
{
    setResourceDirectoryOverride(QString());
    // The temporary folders are removed by the member destructors, which run after this body, so
    // the process has left the folder by then.
    QDir::setCurrent(previousDir);
}

QString Workspace::path(const QString &name) const
{
    return tmp.filePath(name);
}

void Workspace::writeCases(const std::vector<Row> &rows)
{
    writeDatabase(path(QStringLiteral("basededatos.db")), rows);
}

void Workspace::writeFile(const QString &name, const QByteArray &content)
{
    QFile file(path(name));
    // A copied resource keeps its permissions, and a read-only one could not be opened for
    // writing. Removing it first avoids that.
    QFile::remove(path(name));
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size())
        throw std::runtime_error("cannot write a workspace file");
}

QStringList ownLines(const QString &err)
{
    QStringList lines;
    for (const QString &line : err.split(QLatin1Char('\n'))) {
        if (line.startsWith(QLatin1String("voranzev:")))
            lines << line;
    }
    return lines;
}

StderrCapture::StderrCapture()
{
    file_.open();
    // Text buffered before the capture goes to the old destination, not into the file.
    std::fflush(stderr);
    saved_ = dup(2);
    dup2(file_.handle(), 2);
}

StderrCapture::~StderrCapture()
{
    // Puts descriptor 2 back even when the test never asked for the text.
    text();
}

QString StderrCapture::text()
{
    // saved_ is -1 once the capture has ended, so a second call only reads the file again. The
    // flush must come before descriptor 2 is switched back, or buffered text would miss the file.
    if (saved_ >= 0) {
        std::fflush(stderr);
        dup2(saved_, 2);
        close(saved_);
        saved_ = -1;
    }
    // Descriptor 2 shares its position with the file's handle, so after writing it stands at the
    // end.
    file_.seek(0);
    return QString::fromUtf8(file_.readAll());
}

QStringList listing(const QString &dir)
{
    QStringList names
        = QDir(dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
    names.removeAll(QStringLiteral("voranzev"));
    return names;
}

} // namespace fixture

QStringList sanitizeListInfo(const QString &text)
{
    return listrules::items(text, listrules::Rule::PeriodList);
}

QStringList sanitizeListInfo2(const QString &text)
{
    return listrules::items(text, listrules::Rule::SemicolonList);
}

QStringList createListofSeparatedFields(const CaseRows &rows, int column, QStringView separator)
{
    QSet<QString> distinct;
    for (const CaseRow *row : rows) {
        const QString cell = row->text(column);
        listrules::anyPiece(cell, separator, [&](QStringView piece) {
            // The piece is a view into cell, which lives for one round of the loop, so the set
            // keeps a copy. Cleaning comes first, so pieces that become equal by it count once.
            distinct.insert(listrules::cleanPiece(piece).toString());
            return false;
        });
    }
    // A QSet has no dependable order, so the sort is what makes the result repeatable.
    QStringList sorted(distinct.begin(), distinct.end());
    std::sort(sorted.begin(), sorted.end(), text::codePointLess);
    return sorted;
}
