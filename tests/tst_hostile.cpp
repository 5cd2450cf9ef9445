// Whatever files a researcher hands the application: none may crash it, change the database
// or fail silently. Start-up failures end the process with a diagnostic before the window.
#include "app/guardedapplication.h"
#include "app/mainwindow.h"
#include "app/generatorscontroller.h"
#include "plot/plotcanvas.h"
#include "data/database.h"
#include "data/tablemodel.h"
#include "filtering/customsortfilterproxymodel.h"
#include "filtering/visiblerows.h"
#include "analysis/summarytable.h"
#include "analysis/tabledefinitions.h"
#include "support/appfixture.h"
#include "ui_mainwindow.h"

#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QStatusBar>
#include <QVBoxLayout>
#include <QtTest>

#include <chrono>
#include <new>

#include <sqlite3.h>
#include <sys/stat.h>

using namespace schema::col;

namespace {

// An unopenable file gives the digest of no bytes, because the result of open() is ignored and
// readAll() then returns nothing. The tests rely on this for "-wal" and "-shm" files that may not
// exist: absent before and absent after compare equal. Absent and empty look the same here, so the
// callers also compare the folder's listing.
QByteArray fileDigest(const QString &path)
{
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

// Runs one or more statements separated by semicolons. QFAIL returns from this function only: the
// test is marked as failed, but the caller goes on to its next line.
void exec(sqlite3 *db, const char *sql)
{
    char *error = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &error) != SQLITE_OK) {
        // The message is copied before it is freed, since QFAIL leaves the function and nothing
        // after it would run.
        const QString why = QString::fromUtf8(error);
        sqlite3_free(error);
        QFAIL(qPrintable(why));
    }
}

// A connection to a case database in write-ahead-log mode that keeps the log to itself: its
// commits stay in "-wal" until it closes.
sqlite3 *openLogWriter(const QString &path)
{
    sqlite3 *db = nullptr;
    sqlite3_open(QFile::encodeName(path).constData(), &db);
    // With automatic checkpoints off, no commit is folded into the main file, however long the log
    // grows. Closing the last connection still folds the log in and deletes it, so callers must
    // copy the files before they close. The caller owns the connection.
    exec(db, "PRAGMA journal_mode=WAL; PRAGMA wal_autocheckpoint=0;");
    return db;
}

// The 28 columns of a view over an endless recursive query.
QByteArray endlessView()
{
    // The first "x" plus one for each turn of a loop that starts at 1 gives exactly
    // schema::kColumnCount columns, so the view has the width of a proper table and differs from
    // one only in being an endless view.
    QByteArray columns = "x";
    for (int c = 1; c < schema::kColumnCount; ++c)
        columns += ", x";
    return "CREATE VIEW principal AS WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 "
           "FROM c) SELECT "
        + columns + " FROM c";
}

} // namespace

// The start-up tests run the application through fixture::runApp and judge its exit code, its
// standard error and the files it leaves. The others use the window or the data classes inside
// this process; databaseAccepted does both. Each test builds its own Workspace, so none depends on
// the order in which they run. Qt Test feeds a slot from the slot of the same name ending in
// "_data".
class TestHostile : public QObject {
    Q_OBJECT
private slots:
    void databaseRefused_data();
    void databaseRefused();
    void databaseAccepted_data();
    void databaseAccepted();
    void definitionsAtStartup_data();
    void definitionsAtStartup();
    void conversionListsAtGeneration_data();
    void conversionListsAtGeneration();
    void iconsMissing();
    void endlessStatementInterrupted();
    void absurdYearsInWindows_data();
    void absurdYearsInWindows();
    void exceptionInAction();
};

// The diagnostic is a fragment that the single line on standard error must contain, not the whole
// message.
void TestHostile::databaseRefused_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("diagnostic");
    QTest::newRow("truncated") << "truncated"
                               << "malformed";
    QTest::newRow("NULL in every column") << "nulls"
                                          << "\"Year\"";
    QTest::newRow("date is text") << "date"
                                  << "\"Fecha\"";
    QTest::newRow("year out of range") << "bigyear"
                                       << "\"Year\"";
    QTest::newRow("locked by a writer") << "locked"
                                        << "locked";
    QTest::newRow("a directory") << "directory"
                                 << "basededatos.db";
    QTest::newRow("principal is a view") << "view"
                                         << "vista";
    QTest::newRow("a view over an endless query") << "endless"
                                                  << "vista";
    QTest::newRow("a log left without its shared memory") << "orphanlog"
                                                          << "-wal";
    QTest::newRow("a named pipe") << "fifo"
                                  << "no es un archivo regular";
    QTest::newRow("a journal left by a writer that stopped") << "hotjournal"
                                                             << "transacción sin terminar";
}

// Builds one bad database by kind, records its digest and the folder's listing, runs the
// application on it, and then expects a positive exit code, one line of diagnostic, and the same
// file and folder as before.
void TestHostile::databaseRefused()
{
    QFETCH(QString, kind);
    QFETCH(QString, diagnostic);
    fixture::Workspace ws;
    const QString path = ws.path(QStringLiteral("basededatos.db"));
    std::vector<fixture::Row> rows;
    // The years run from 1990 to 2009 and start over every twenty cases: case 19 has 2009, case 20
    // has 1990 again. The kinds that spoil a single value change one row among these 400.
    for (int i = 0; i < 400; ++i)
        rows.push_back(fixture::makeRow(QStringLiteral("C-%1").arg(i), 1990 + i % 20));
    sqlite3 *locker = nullptr;
    if (kind == "truncated") {
        // 2000 characters in each of 400 rows make 800 000 characters, so the table takes many
        // pages and halving the file cuts off pages that the rest still refers to.
        for (auto &row : rows)
            row[Hechos] = QString(2000, QLatin1Char('x'));
        ws.writeCases(rows);
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadWrite));
        QVERIFY(f.resize(f.size() / 2));
    } else if (kind == "nulls") {
        fixture::Row row;
        rows.push_back(row); // every value NULL
        ws.writeCases(rows);
    } else if (kind == "date") {
        rows[7][Fecha] = QStringLiteral("15/06/1990");
        ws.writeCases(rows);
    } else if (kind == "bigyear") {
        // Twenty digits: more than a signed 64-bit integer holds, whose largest value is
        // 9223372036854775807.
        rows[3][Year] = QStringLiteral("99999999999999999999");
        ws.writeCases(rows);
    } else if (kind == "locked") {
        // Only the file is written here. The lock is taken further down, after the digest.
        ws.writeCases(rows);
    } else if (kind == "directory") {
        QVERIFY(QDir(ws.dir()).mkdir(QStringLiteral("basededatos.db")));
    } else if (kind == "view" || kind == "endless") {
        // The name "principal" has to be free at this point, because SQLite refuses to create a
        // view named like an existing table.
        fixture::writeDatabase(path, {}, 0);
        sqlite3 *db = nullptr;
        sqlite3_open(QFile::encodeName(path).constData(), &db);
        // SQLite stores the text of a view without running its query, so creating the endless one
        // returns at once. The QByteArray that the conditional yields lives until the end of this
        // statement, long enough for exec to read it.
        exec(db, kind == "view" ? "CREATE VIEW principal AS SELECT * FROM otra" : endlessView());
        sqlite3_close(db);
    } else if (kind == "fifo") {
        // Opening a named pipe for reading waits for a writer, for ever.
        QCOMPARE(mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    } else if (kind == "hotjournal") {
        // What a writer that was killed mid-transaction leaves: the file and its rollback journal.
        const QString elsewhere = ws.path(QStringLiteral("escritor.db"));
        fixture::writeDatabase(elsewhere, rows);
        sqlite3 *writer = nullptr;
        sqlite3_open(QFile::encodeName(elsewhere).constData(), &writer);
        // A cache of one page makes SQLite write changed pages into the file before the
        // transaction ends, and it must save their old content in the journal first. The copies
        // below therefore hold a half-changed file together with the journal needed to undo it.
        exec(writer, "PRAGMA cache_size=1; BEGIN; DELETE FROM principal;");
        QVERIFY(QFile::copy(elsewhere, path));
        QVERIFY(QFile::copy(elsewhere + "-journal", path + "-journal"));
        // Only after the copies: the rollback restores the file and removes the journal. The
        // copies are not touched by it, and no connection holds a lock on them.
        exec(writer, "ROLLBACK");
        sqlite3_close(writer);
        QFile::remove(elsewhere);
    } else if (kind == "orphanlog") {
        // What a writer that was killed leaves: the file and its log, no shared memory.
        const QString elsewhere = ws.path(QStringLiteral("escritor.db"));
        fixture::writeDatabase(elsewhere, rows);
        sqlite3 *writer = openLogWriter(elsewhere);
        // The deletion is committed but stays in the log, so the main file alone still holds the
        // deleted cases. Reading it without its log would show cases that are no longer there.
        exec(writer, "DELETE FROM principal WHERE rowid > 10");
        QVERIFY(QFile::copy(elsewhere, path));
        QVERIFY(QFile::copy(elsewhere + "-wal", path + "-wal"));
        // Closing comes after the copies because it folds the log in and deletes it. The "-wal"
        // and "-shm" files are then usually gone already, which is why the results of the removals
        // below are not checked.
        sqlite3_close(writer);
        for (const char *suffix : { "", "-wal", "-shm" })
            QFile::remove(elsewhere + suffix);
    }
    // The check for a regular file matters for the named pipe: reading it for a digest would block
    // this test for ever. For the pipe and the directory the digest stays empty, and the
    // comparison at the end is skipped.
    const QByteArray before = QFileInfo(path).isFile() ? fileDigest(path) : QByteArray();
    const QStringList folder = fixture::listing(ws.dir());
    if (kind == "locked") {
        // Taken after reading the file: closing any descriptor of it would drop the lock.
        QCOMPARE(sqlite3_open(QFile::encodeName(path).constData(), &locker), SQLITE_OK);
        // The exclusive transaction shuts out readers as well as writers, and the uncommitted
        // deletion keeps it in the middle of its work while the application starts.
        QCOMPARE(sqlite3_exec(
                     locker, "BEGIN EXCLUSIVE; DELETE FROM principal;", nullptr, nullptr, nullptr),
            SQLITE_OK);
    }
    QElapsedTimer clock;
    clock.start();
    const fixture::Run run = fixture::runApp(ws);
    // A wide limit, there to catch a start-up that hangs on the pipe, the lock or the endless view
    // rather than to measure speed.
    QVERIFY2(clock.elapsed() < 60000, qPrintable(QString::number(clock.elapsed())));
    // The rollback comes before the digest and the listing are compared, since the open
    // transaction has a journal of its own in the folder and may have changed the file.
    if (locker) {
        sqlite3_exec(locker, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(locker);
    }
    // Strictly positive, because the fixture reports an application that is still running as -2,
    // which here would mean that the database was accepted.
    QVERIFY2(run.exitCode > 0, qPrintable(run.err));
    const QStringList lines = fixture::ownLines(run.err);
    QVERIFY2(lines.size() == 1 && lines.front().contains(diagnostic), qPrintable(run.err));
    // One line of the application's own, and nothing else: no English of SQLite alone.
    QCOMPARE(run.err.trimmed().split(QLatin1Char('\n')).size(), 1);
    if (!before.isEmpty())
        QCOMPARE(fileDigest(path), before);
    QCOMPARE(fixture::listing(ws.dir()), folder);
}

// An empty warning means that standard error is not examined for that row, not that it must be
// empty.
void TestHostile::databaseAccepted_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("warning");
    QTest::newRow("a 10 MB cell") << "bigcell"
                                  << "";
    QTest::newRow("invalid UTF-8") << "utf8"
                                   << "UTF-8";
    QTest::newRow("more than 28 columns") << "wide"
                                          << "30 columnas";
    QTest::newRow("empty table") << "empty"
                                 << "";
    QTest::newRow("write-ahead log") << "wal"
                                     << "";
    QTest::newRow("write-ahead log left by a writer that crashed") << "crashedwal"
                                                                   << "";
    QTest::newRow("write-ahead log held by a writer") << "walwriter"
                                                      << "";
}

// Each database is opened twice: by the application as a process of its own, to see that it starts
// and leaves the files alone, and then by a window in this process, to see what was loaded. The
// vector of rows doubles as the expected content, so a case added through SQL is added to it too.
void TestHostile::databaseAccepted()
{
    QFETCH(QString, kind);
    QFETCH(QString, warning);
    fixture::Workspace ws;
    const QString path = ws.path(QStringLiteral("basededatos.db"));
    std::vector<fixture::Row> rows { fixture::makeRow("C-1", 1990), fixture::makeRow("C-2", 1991) };
    if (kind == "bigcell") {
        rows[1][ParrafosDestacados] = QString(10 * 1024 * 1024, QLatin1Char('d'));
    } else if (kind == "utf8") {
        // C3 announces a two-byte character but is followed by an ordinary "(", and FF and FE
        // never occur in UTF-8. The final C3 BA is a valid "ú", which lets the test check that the
        // good text after the bad bytes survives.
        rows[0][Caratula] = QByteArray("Caso \xC3\x28 Vs. \xFF\xFE Per\xC3\xBA");
    } else if (kind == "empty") {
        rows.clear();
    }
    fixture::writeDatabase(path, rows, kind == "wide" ? 30 : schema::kColumnCount);
    sqlite3 *writer = nullptr;
    if (kind == "wal") {
        // The file remains marked as write-ahead-log after this, though no log lies beside it. An
        // ordinary connection could then create "-wal" and "-shm" files, which the listing would
        // reveal.
        sqlite3 *db = openLogWriter(path);
        sqlite3_close(db); // the last connection folds the log in and removes it
    } else if (kind == "walwriter") {
        // Another program has the database open and a committed case still in its log.
        writer = openLogWriter(path);
        // Repeats the first case, so two cases are in the main file and a third is only in the
        // log. The row count of 3 expected later can be reached only by reading the log.
        exec(writer, "INSERT INTO principal SELECT * FROM principal LIMIT 1");
        rows.push_back(rows.front());
    } else if (kind == "crashedwal") {
        // The file, its log and its shared memory as a writer that crashed left them: a committed
        // case still in the log, and nobody holding the shared memory.
        const QString elsewhere = ws.path(QStringLiteral("escritor.db"));
        QVERIFY(QFile::rename(path, elsewhere));
        sqlite3 *crashed = openLogWriter(elsewhere);
        exec(crashed, "INSERT INTO principal SELECT * FROM principal LIMIT 1");
        rows.push_back(rows.front());
        // Copied while the connection is open, because closing it would remove the log. Locks
        // belong to the process and the original files, so the copies have none.
        for (const char *suffix : { "", "-wal", "-shm" })
            QVERIFY(QFile::copy(elsewhere + suffix, path + suffix));
        sqlite3_close(crashed);
        QFile::remove(elsewhere);
    }
    // The kinds without a log or shared memory give the digest of no bytes here, and must give it
    // again after the run.
    const QByteArray before = fileDigest(path);
    const QByteArray logBefore = fileDigest(path + "-wal");
    const QByteArray sharedBefore = fileDigest(path + "-shm");
    const QStringList folder = fixture::listing(ws.dir());

    // Stopped by a kill once started: nothing may be left behind either way.
    const fixture::Run run = fixture::runApp(ws, warning);
    QCOMPARE(run.exitCode, -2); // still running: the start-up went on
    if (!warning.isEmpty())
        QVERIFY2(run.err.contains(warning), qPrintable(run.err));
    QCOMPARE(fileDigest(path), before);
    QCOMPARE(fileDigest(path + "-wal"), logBefore);
    if (kind != "walwriter") // the writer's own memory changes as it works
        QCOMPARE(fileDigest(path + "-shm"), sharedBefore);
    QCOMPARE(fixture::listing(ws.dir()), folder);

    // Second pass, on the same files. The model must hold every expected case: 3 for the two kinds
    // with a case in the log, 0 for the empty table.
    fixture::App app = fixture::startApp();
    QCOMPARE(app.window->caseModel()->rowCount(), int(rows.size()));

    if (kind == "bigcell")
        QCOMPARE(app.window->caseModel()->row(1).text(ParrafosDestacados).size(), 10 * 1024 * 1024);
    if (kind == "utf8")
        QVERIFY(app.window->caseModel()->row(0).text(Caratula).endsWith(QStringLiteral("Perú")));
    // Destroys the window before the folder is listed again, so that files left behind at its
    // closing would show.
    app = {};
    QCOMPARE(fixture::listing(ws.dir()), folder);
    if (kind == "crashedwal") {
        QCOMPARE(fileDigest(path + "-wal"), logBefore);
        QCOMPARE(fileDigest(path + "-shm"), sharedBefore);
    }
    // The writer stays open until every comparison is done, since its closing would fold the log
    // into the file. For the other kinds the pointer is null, which sqlite3_close accepts and
    // ignores.
    sqlite3_close(writer);
}

namespace {
// Balanced brackets, so the text is valid JSON at any depth: 2 levels give "[[]]".
QByteArray deeplyNested(int levels)
{
    return QByteArray(levels, '[') + QByteArray(levels, ']');
}
} // namespace

void TestHostile::definitionsAtStartup_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("diagnostic"); // empty: start-up goes on
    QTest::newRow("malformed") << QByteArray("{\"0\": {\"Nombre\": ") << "JSON";
    QTest::newRow("an array") << QByteArray("[1, 2]") << "objeto";
    QTest::newRow("a name that is not text") << QByteArray(R"({"0": {"Nombre": 7}})") << "Nombre";
    // This is well-formed JSON, so the expected complaint is about the entry's "Nombre" and not
    // about the syntax. A reader that recursed once per level could run out of stack on it.
    QTest::newRow("100 000 levels deep")
        << (QByteArray(R"({"0": )") + deeplyNested(100000) + "}") << "Nombre";
    // The literal ends with the opening quote of "Notas"; the line below supplies 52 428 800
    // characters, the closing quote and both braces. The result is valid, and size alone must not
    // be a reason to refuse it.
    QByteArray big = R"({"0": {"Nombre": "Tabla", "Notas": ")";
    big += QByteArray(50 * 1024 * 1024, 'x') + "\"}}";
    QTest::newRow("50 MB") << big << "";
}

void TestHostile::definitionsAtStartup()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, diagnostic);
    fixture::Workspace ws;
    ws.writeCases({ fixture::makeRow("C-1", 1990) });
    ws.writeFile(QStringLiteral("table_data.json"), content);
    const fixture::Run run = fixture::runApp(ws);
    if (diagnostic.isEmpty()) {
        QVERIFY2(run.exitCode == -2, qPrintable(run.err));
        return;
    }
    QVERIFY2(run.exitCode > 0, qPrintable(run.err));
    const QStringList lines = fixture::ownLines(run.err);
    QVERIFY2(lines.size() == 1 && lines.front().contains(QStringLiteral("table_data.json"))
            && lines.front().contains(diagnostic),
        qPrintable(run.err));
}

// Unlike table_data.json, this file must not stop the start-up when it is bad: the test below
// expects the window to open and the error to come when a table needs the list.
void TestHostile::conversionListsAtGeneration_data()
{
    QTest::addColumn<QByteArray>("content"); // empty: the file is missing
    QTest::newRow("missing") << QByteArray();
    QTest::newRow("malformed") << QByteArray("{\"1\": {");
    QTest::newRow("a list that is not an object") << QByteArray(R"({"1": ["5", "8"]})");
    QTest::newRow("100 000 levels deep") << (QByteArray(R"({"1": )") + deeplyNested(100000) + "}");
}

void TestHostile::conversionListsAtGeneration()
{
    QFETCH(QByteArray, content);
    fixture::Workspace ws;
    auto row = fixture::makeRow("C-1", 1990);
    row[MencionesDignidad] = QStringLiteral("Sí");
    row[ArtsViolados] = QStringLiteral("5, 8");
    ws.writeCases({ row });
    if (content.isEmpty())
        QFile::remove(ws.path(QStringLiteral("conversionlists.json")));
    else
        ws.writeFile(QStringLiteral("conversionlists.json"), content);
    fixture::App app = fixture::startApp();
    // The articles table of the shipped definitions names conversion list 1.
    try {
        // Must throw DefinitionError with the file's name in its message. No other type of
        // exception is caught here, so a different one does not pass as the expected refusal.
        buildSummaryTable(7, visibleRows(*app.window->proxy()));
        QFAIL("the table should not be produced");
    } catch (const DefinitionError &e) {
        QVERIFY2(
            QString::fromUtf8(e.what()).contains(QStringLiteral("conversionlists.json")), e.what());
    }
}

void TestHostile::iconsMissing()
{
    fixture::Workspace ws;
    ws.writeCases({ fixture::makeRow("C-1", 1990) });
    QFile::remove(ws.path(QStringLiteral("Tarnelo.ico")));
    QFile::remove(ws.path(QStringLiteral("Tarnelo.png")));
    fixture::App app = fixture::startApp();
    // A missing icon is no error: the window has none and the cases are loaded all the same.
    QVERIFY(app.window->windowIcon().isNull());
    QCOMPARE(app.window->caseModel()->rowCount(), 1);
}

void TestHostile::endlessStatementInterrupted()
{
    fixture::Workspace ws;
    ws.writeCases({ fixture::makeRow("C-1", 1990) });
    // The relative name is looked up in the current directory, so this relies on the workspace
    // being that directory. The database is declared after the workspace and is therefore closed
    // before the workspace goes.
    Database db(QStringLiteral("basededatos.db"));
    db.setTimeLimit(std::chrono::milliseconds(300));
    QElapsedTimer clock;
    clock.start();
    try {
        // count(*) yields its single row only after reading everything, so step() cannot return by
        // itself; only the time limit of 300 ms can end it. The statement is destroyed on leaving
        // the try block, before the connection is used again.
        Statement endless(db,
            "WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c) "
            "SELECT count(*) FROM c");
        endless.step();
        QFAIL("an endless statement came to an end");
    } catch (const LoadError &e) {
        QVERIFY2(QString::fromUtf8(e.what()).contains(QStringLiteral("tiempo máximo")), e.what());
    }
    QVERIFY(clock.elapsed() < 20000);
    // The connection serves again afterwards.
    QCOMPARE(loadCases(db).rows.size(), size_t(1));
}

void TestHostile::absurdYearsInWindows_data()
{
    // Beside the case of 1990, the first value spans 20 178 640 years. With INT_MIN the difference
    // is 2 147 485 638, more than an int holds, and with INT_MAX a counter that steps past the
    // last year would overflow. INT_MIN is written as a subtraction because 2147483648 is not an
    // int literal.
    QTest::addColumn<int>("year");
    QTest::newRow("a date typed as a year") << 20180630;
    QTest::newRow("INT_MAX") << 2147483647;
    QTest::newRow("INT_MIN") << -2147483647 - 1;
}

// Every chart and table that lists years refuses a span of years that no corpus has, with one
// diagnostic, at once; the window goes on to the next action.
void TestHostile::absurdYearsInWindows()
{
    QFETCH(int, year);
    fixture::Workspace ws;
    std::vector<fixture::Row> rows { fixture::makeRow("C-1", 1990), fixture::makeRow("C-2", year) };
    for (fixture::Row &row : rows) {
        row[MencionesDignidad] = QStringLiteral("Sí");
        row[FormulasAbreviadas] = QStringLiteral("Dignidad humana.");
        row[Etiquetas] = QStringLiteral("Salud.");
    }
    ws.writeCases(rows);
    fixture::App app = fixture::startApp();

    // Chooses an entry of the open window's list, presses its button as a user does, and
    // returns what the action wrote on standard error.
    const auto press = [](QDialog &dialog, const char *combo, const char *button, int index) {
        dialog.findChild<QComboBox *>(QLatin1String(combo))->setCurrentIndex(index);
        // Capturing starts after the entry is chosen, so only what the button's action writes is
        // returned.
        fixture::StderrCapture err;
        QElapsedTimer clock;
        clock.start();
        QTest::mouseClick(dialog.findChild<QPushButton *>(QLatin1String(button)), Qt::LeftButton);
        // Widgets that the action discarded with deleteLater() are destroyed now, so that they do
        // not distort the count of the layout's items.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // QVERIFY2 expands to a plain return on failure, which does not compile in a lambda that
        // returns a list. The inner lambda returns nothing and is called on the spot.
        [&] { QVERIFY2(clock.elapsed() < 20000, qPrintable(QString::number(clock.elapsed()))); }();
        return fixture::ownLines(err.text());
    };
    // Counts the items in the dialog's layout: 2 after each refused action, 4 once a chart or
    // table has been produced.
    const auto shown = [](QDialog &dialog) {
        return dialog.findChild<QVBoxLayout *>(QStringLiteral("verticalLayout"))->count();
    };

    const bool charts = fixture::inModalDialog([&] { app.window->generators().showCharts(); },
        [&](QDialog &dialog) {
            for (int kind : { 0, 3, 8, 13 }) {
                const QStringList lines
                    = press(dialog, "listaGrafCombo", "generarGrafButton", kind);
                QVERIFY2(lines.size() == 1 && lines.front().contains(QStringLiteral("\"Year\"")),
                    qPrintable(lines.join('\n')));
                QCOMPARE(shown(dialog), 2);
            }
            // Checked before the next press, which could replace the message.
            QVERIFY(app.window->statusBar()->currentMessage().contains(QStringLiteral("\"Year\"")));
            // An entry that does not refuse these years: it writes nothing and adds its result,
            // which shows that the dialog still works after four refusals.
            QVERIFY(press(dialog, "listaGrafCombo", "generarGrafButton", 5).isEmpty());
            QCOMPARE(shown(dialog), 4);
        });
    QVERIFY(charts);

    const bool tables = fixture::inModalDialog([&] { app.window->generators().showTables(); },
        [&](QDialog &dialog) {
            // The same check for the tables that list years; entry 8 then succeeds in the same
            // dialog.
            for (int kind : { 0, 1, 2, 4, 6, 9 }) {
                const QStringList lines
                    = press(dialog, "listaTablasCombo", "generarTablaButton", kind);
                QVERIFY2(lines.size() == 1 && lines.front().contains(QStringLiteral("\"Year\"")),
                    qPrintable(lines.join('\n')));
                QCOMPARE(shown(dialog), 2);
            }
            QVERIFY(press(dialog, "listaTablasCombo", "generarTablaButton", 8).isEmpty());
            QCOMPARE(shown(dialog), 4);
        });
    QVERIFY(tables);
}

// Whatever an action throws, out of memory included, ends that action alone.
void TestHostile::exceptionInAction()
{
    fixture::Workspace ws;
    ws.writeCases({ fixture::makeRow("C-1", 1990), fixture::makeRow("C-2", 1991) });
    fixture::App app = fixture::startApp();
    app.window->show();
    QLineEdit *caption = app.window->form()->textInputBuscar;
    // Throws only at the exact text "C-1x", so the first three keys pass normally and the fourth
    // fails. Qt calls slots in the order of connection, so those the window connected while
    // starting have already run for that key.
    QObject::connect(caption, &QLineEdit::textChanged, [](const QString &text) {
        if (text == QLatin1String("C-1x"))
            throw std::bad_alloc();
    });
    fixture::StderrCapture err;
    QTest::keyClicks(caption, QStringLiteral("C-1x"));
    // One more key after the exception, to show that the field still takes input and the filter
    // still follows it. The "x" stayed in the field although the slot threw, so deleting it leaves
    // "C-1", which matches one of the two cases.
    QTest::keyClick(caption, Qt::Key_Backspace);
    const QStringList lines = fixture::ownLines(err.text());
    QVERIFY2(lines.size() == 1 && lines.front().contains(QStringLiteral("memoria")),
        qPrintable(lines.join('\n')));
    QVERIFY(app.window->statusBar()->currentMessage().contains(QStringLiteral("memoria")));
    QCOMPARE(caption->text(), QStringLiteral("C-1"));
    QCOMPARE(app.window->proxy()->rowCount(), 1);
}

// The guarded application object, as the application itself uses.
int main(int argc, char *argv[])
{
    // Written out because QTEST_MAIN would create a plain QApplication, and exceptionInAction
    // needs the guarded one to stop what its slot throws. It must exist before any test creates a
    // window.
    GuardedApplication app(argc, argv);
    app.setAttribute(Qt::AA_Use96Dpi, true);
    TestHostile test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}
#include "tst_hostile.moc"
