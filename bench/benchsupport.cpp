/*
 * Drives a benchmark run and holds what the benchmarks share. The database path is taken out of
 * the arguments first, then the application object is created, and only then does the benchmark
 * library parse what is left and run. The window and the SQLite connection are built on first
 * request and kept in statics; both rely on the path and folder that init sets, so init must come
 * before them.
 */
#include "benchsupport.h"

#include "app/analysispanel.h"
#include "app/databasecontroller.h"
#include "app/mainwindow.h"
#include "data/resourcepath.h"
#include "data/database.h"

#include <QApplication>
#include <QEventLoop>
#include <QDir>
#include <QDockWidget>
#include <QFileInfo>
#include <QTest>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace bench {

static QString &dbPath()
{
    static QString path;
    return path;
}

void init(int &argc, char **argv)
{
    // Compacts argv in place from slot 1: with prog, --db=PATH, --other, out ends at 2 and --other
    // moves to slot 1.
    int out = 1;
    for (int i = 1; i < argc; ++i) {
        // Made absolute before the working directory changes, or a relative path would later
        // resolve against the new folder.
        if (std::strncmp(argv[i], "--db=", 5) == 0)
            dbPath() = QFileInfo(QString::fromLocal8Bit(argv[i] + 5)).absoluteFilePath();
        else
            argv[out++] = argv[i];
    }
    argc = out;
    if (dbPath().isEmpty() || QFileInfo(dbPath()).fileName() != QLatin1String("basededatos.db")
        || !QFileInfo::exists(dbPath())) {
        std::fprintf(stderr, "bench: give --db=PATH/basededatos.db\n");
        std::exit(2);
    }
    QDir::setCurrent(QFileInfo(dbPath()).absolutePath());
    setResourceDirectoryOverride(QStringLiteral(VORANZEV_SOURCE_RESOURCES));
}

// The shared window; released before the application object goes.
static std::unique_ptr<MainWindow> w;

int run(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    init(argc, argv);
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // Left to static destruction, the window would outlive app, which is local to this function.
    w.reset();
    return 0;
}

const QString &databasePath()
{
    return dbPath();
}

void readCases(MainWindow &window)
{
    QEventLoop waiting;
    DatabaseController &databases = window.databases();
    // Both connections end with waiting, so repeated calls leave none behind; failure also ends
    // the wait.
    QObject::connect(&databases, &DatabaseController::ready, &waiting, &QEventLoop::quit);
    QObject::connect(&databases, &DatabaseController::failed, &waiting, [&] {
        std::fprintf(stderr, "bench: the cases could not be read\n");
        waiting.quit();
    });
    databases.start();
    waiting.exec();
}

MainWindow &window()
{
    if (!w) {
        w = std::make_unique<MainWindow>(
            std::make_unique<Database>(QStringLiteral("basededatos.db")));
        readCases(*w);
        w->analysis().dock()->hide(); // shown only by the benchmarks of the panel
        w->show();
        if (!QTest::qWaitForWindowExposed(w.get()))
            std::fprintf(stderr, "bench: the window was not exposed\n");
    }
    return *w;
}

sqlite3 *referenceConnection()
{
    static sqlite3 *db = nullptr;
    if (!db)
        sqlite3_open_v2(
            QFile::encodeName(dbPath()).constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    return db;
}

long long runReference(const char *sql, const QString &parameter)
{
    sqlite3_stmt *stmt = nullptr;
    sqlite3_prepare_v2(referenceConnection(), sql, -1, &stmt, nullptr);
    // A null string binds nothing, while an empty one is bound as empty text.
    if (!parameter.isNull()) {
        const QByteArray utf8 = parameter.toUtf8();
        // SQLite takes its own copy, since utf8 is gone before the first step.
        sqlite3_bind_text(stmt, 1, utf8.constData(), utf8.size(), SQLITE_TRANSIENT);
    }
    long long last = 0;
    while (sqlite3_step(stmt) == SQLITE_ROW)
        last = sqlite3_column_int64(stmt, 0);
    sqlite3_finalize(stmt);
    return last;
}

} // namespace bench
