// Outputs and inputs chosen as a hostile user would: no output may destroy the open database, a
// device or an earlier file (a full disk, a run killed mid-write); no input may block the
// application; every failure is one Spanish line.
#include "app/mainwindow.h"
#include "app/exportscontroller.h"
#include "data/database.h"
#include "data/filesafety.h"
#include "filtering/customsortfilterproxymodel.h"
#include "interaction/savedsearch.h"
#include "plot/figuresaver.h"
#include "plot/plotcanvas.h"
#include "support/appfixture.h"

#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QSettings>
#include <QStatusBar>
#include <QtTest>

#include <csignal>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

using namespace schema::col;

namespace {

QByteArray digest(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return QByteArray();
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

std::vector<fixture::Row> corpus()
{
    std::vector<fixture::Row> rows;
    for (int i = 0; i < 12; ++i) {
        auto row = fixture::makeRow(QStringLiteral("C-%1").arg(i), 1990 + i);
        row[Etiquetas] = i % 2 ? QStringLiteral("Salud.") : QStringLiteral("Mujeres. Salud.");
        rows.push_back(row);
    }
    return rows;
}

// The executable that runAppWith runs, started through a shell so that a test can limit it.
QString executable(const fixture::Workspace &ws)
{
    fixture::runAppWith(ws, { "--help" }); // puts the copy in place
    return ws.path(QStringLiteral("voranzev"));
}

// Runs the executable in ws with arguments, files limited to bytes bytes: past it a write fails
// (as on a full disk) when the signal of the limit is ignored, or the process is killed mid-write.
fixture::Run runLimited(
    const fixture::Workspace &ws, const QStringList &arguments, int bytes, bool killed)
{
    QProcess p;
    p.setWorkingDirectory(ws.dir());
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), ws.settingsDir());
    QDir().mkpath(ws.path(QStringLiteral("tmp")));
    env.insert(QStringLiteral("TMPDIR"), ws.path(QStringLiteral("tmp"))); // watched by the tests
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), ws.settingsDir()); // not in the temporary folder
    p.setProcessEnvironment(env);
    const QString script = QStringLiteral("%1 exec prlimit --fsize=%2 -- \"$@\"")
                               .arg(killed ? QString() : QStringLiteral("trap '' XFSZ;"))
                               .arg(bytes);
    p.start(
        QStringLiteral("bash"), QStringList { "-c", script, "bash", executable(ws) } + arguments);
    fixture::Run run;
    if (!p.waitForFinished(60000)) {
        p.kill();
        p.waitForFinished();
        run.exitCode = -2;
    } else {
        run.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    }
    run.err = QString::fromUtf8(p.readAllStandardError());
    return run;
}

// A small file system of its own, unmounted on destruction; mounted() is false where this
// process may not mount one.
class SmallDisk {
public:
    explicit SmallDisk(const QString &where)
        : where_(where)
    {
        QDir().mkpath(where);
        mounted_
            = mount("tmpfs", QFile::encodeName(where).constData(), "tmpfs", 0, "size=64k") == 0;
    }
    ~SmallDisk()
    {
        if (mounted_)
            umount2(QFile::encodeName(where_).constData(), MNT_DETACH);
    }
    bool mounted() const { return mounted_; }
    // Fills what is left of the disk.
    void fill() const
    {
        QFile filler(where_ + QStringLiteral("/relleno"));
        filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered);
        const QByteArray block(512, 'r');
        while (filler.write(block) == block.size()) { }
    }

private:
    QString where_;
    bool mounted_ = false;
};

// Runs the executable in ws with arguments until it ends; answers its exit code and the most
// memory it held at once (its peak resident size, in bytes), read while it runs.
std::pair<int, qint64> peakMemoryOf(const fixture::Workspace &ws, const QStringList &arguments)
{
    QProcess p;
    p.setWorkingDirectory(ws.dir());
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), ws.settingsDir());
    // In a sanitizer build, freed memory waits in the sanitizer's quarantine (256 MB by default)
    // before it is used again: the peak would measure the sanitizer's holding, not ours.
    const QString sanitizer = env.value(QStringLiteral("ASAN_OPTIONS"));
    env.insert(QStringLiteral("ASAN_OPTIONS"),
        (sanitizer.isEmpty() ? QString() : sanitizer + QLatin1Char(':'))
            + QStringLiteral("quarantine_size_mb=0"));
    p.setProcessEnvironment(env);
    p.start(executable(ws), arguments);
    p.waitForStarted();
    const QString status = QStringLiteral("/proc/%1/status").arg(p.processId());
    qint64 peak = 0;
    QElapsedTimer clock;
    clock.start();
    while (!p.waitForFinished(5) && clock.elapsed() < 120000) {
        QFile file(status);
        if (!file.open(QIODevice::ReadOnly))
            continue;
        for (const QByteArray &line : file.readAll().split('\n')) {
            if (line.startsWith("VmHWM:"))
                peak = std::max(peak, line.mid(6).trimmed().split(' ').first().toLongLong() * 1024);
        }
    }
    return { p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, peak };
}

QStringList errLines(const fixture::Run &run)
{
    return run.err.trimmed().split(QLatin1Char('\n'));
}

} // namespace

class TestReliability : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void hostileOutputs_data();
    void hostileOutputs();
    void fullDiskKeepsTheEarlierFile_data();
    void fullDiskKeepsTheEarlierFile();
    void menusRefuseTheOpenDatabase();
    void savedSearchOnAFullDisk();
    void namedPipesNeverBlock_data();
    void namedPipesNeverBlock();
    void openingANamedPipeLeavesTheWindowAsItWas();
    void oneDashOptionsRunWithoutAWindow_data();
    void oneDashOptionsRunWithoutAWindow();
    void longConcordanceInLittleMemory();

private:
    std::unique_ptr<fixture::Workspace> ws;
};

void TestReliability::init()
{
    ws = std::make_unique<fixture::Workspace>();
    ws->writeCases(corpus());
}

void TestReliability::cleanup()
{
    ws.reset();
}

void TestReliability::hostileOutputs_data()
{
    QTest::addColumn<QString>("database"); // the name the database is stored under
    QTest::addColumn<QString>("target"); // made before the run: "link", "hard link", "node", "pipe"
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("reason");
    const auto row = [](const char *name, const char *database, const char *target,
                         QStringList arguments, const char *reason) {
        QTest::newRow(name) << database << target << arguments << QString::fromUtf8(reason);
    };
    const char *open = "es la base de datos abierta";
    row("cases as CSV over the database", "casos.csv", "", { "--export-cases", "casos.csv" }, open);
    row("cases as XLSX over the database", "casos.xlsx", "", { "--export-cases", "casos.xlsx" },
        open);
    row("a PNG chart over the database", "f.png", "", { "--chart", "3", "--out", "f.png" }, open);
    row("an SVG chart over the database", "f.svg", "", { "--chart", "3", "--out", "f.svg" }, open);
    row("a PDF chart over the database", "f.pdf", "", { "--chart", "3", "--out", "f.pdf" }, open);
    row("table data over the database", "t.csv", "", { "--table", "8", "--out", "t.csv" }, open);
    row("a drawn table over the database", "t.png", "", { "--table", "8", "--out", "t.png" }, open);
    row("a chart through a link to the database", "x.db", "link",
        { "--chart", "3", "--out", "f.png" }, open);
    row("cases through a hard link to the database", "x.db", "hard link",
        { "--export-cases", "f.csv" }, open);
    row("cases over a device node", "x.db", "node", { "--export-cases", "f.csv" },
        "no es un archivo regular");
    row("a chart through a link to a device node", "x.db", "link to node",
        { "--chart", "3", "--out", "f.png" }, "no es un archivo regular");
    row("cases over a named pipe", "x.db", "pipe", { "--export-cases", "f.csv" },
        "no es un archivo regular");
}

// Every writer refuses a target that is the open database (by name, through a symbolic or a hard
// link) or that is not a regular file: one line, status 1, and every file as it was.
void TestReliability::hostileOutputs()
{
    QFETCH(QString, database);
    QFETCH(QString, target);
    QFETCH(QStringList, arguments);
    QFETCH(QString, reason);
    if (database != QLatin1String("basededatos.db"))
        QVERIFY(QFile::rename(ws->path("basededatos.db"), ws->path(database)));
    const QString out = ws->path(arguments.at(arguments.size() - 1));
    const QByteArray outName = QFile::encodeName(out);
    if (target == "link") {
        QVERIFY(QFile::link(database, out));
    } else if (target == "hard link") {
        QCOMPARE(::link(QFile::encodeName(ws->path(database)).constData(), outName.constData()), 0);
    } else if (target.contains("node")) {
        // A device of our own (the null device's numbers): replacing it would be seen.
        const QString node = target == "node" ? out : ws->path("nodo");
        if (mknod(QFile::encodeName(node).constData(), S_IFCHR | 0600, makedev(1, 3)) != 0)
            QSKIP("this process may not make device nodes");
        if (target == "link to node")
            QVERIFY(QFile::link(QStringLiteral("nodo"), out));
    } else if (target == "pipe") {
        QCOMPARE(mkfifo(outName.constData(), 0600), 0);
    }
    const QByteArray before = digest(ws->path(database));
    const QStringList folder = fixture::listing(ws->dir());

    const fixture::Run run = fixture::runAppWith(*ws, arguments << database);
    QCOMPARE(run.exitCode, 1);
    QCOMPARE(errLines(run).size(), 1);
    QVERIFY2(fixture::ownLines(run.err).value(0).contains(reason), qPrintable(run.err));
    QCOMPARE(digest(ws->path(database)), before);
    QCOMPARE(fixture::listing(ws->dir()), folder);
    struct stat info { };
    QCOMPARE(lstat(outName.constData(), &info), 0);
    if (target == "node")
        QVERIFY(S_ISCHR(info.st_mode));
    if (target == "pipe")
        QVERIFY(S_ISFIFO(info.st_mode));
    if (target.startsWith("link"))
        QVERIFY(S_ISLNK(info.st_mode));
}

void TestReliability::fullDiskKeepsTheEarlierFile_data()
{
    QTest::addColumn<QString>("disk"); // "tmpfs", "limit" (a file-size limit), "killed"
    QTest::addColumn<QStringList>("arguments"); // the output is the last argument
    const QList<QStringList> outputs { { "--table", "8", "--out", "t.csv" },
        { "--table", "8", "--out", "t.xlsx" }, { "--export-cases", "c.csv" },
        { "--export-cases", "c.xlsx" }, { "--chart", "3", "--out", "f.png" },
        { "--chart", "3", "--out", "f.jpg" }, { "--chart", "3", "--out", "f.svg" },
        { "--chart", "3", "--out", "f.pdf" } };
    for (const char *disk : { "tmpfs", "limit", "killed" }) {
        for (const QStringList &arguments : outputs) {
            QTest::newRow(qPrintable(QStringLiteral("%1, %2").arg(disk, arguments.last())))
                << disk << arguments;
        }
    }
}

// A write that cannot finish leaves the earlier file as it was and no temporary file: on a full
// disk (a small file system where this process may mount one), past a file-size limit (the same
// failure from the system, where it may not) and killed mid-write by that limit.
void TestReliability::fullDiskKeepsTheEarlierFile()
{
    QFETCH(QString, disk);
    QFETCH(QStringList, arguments);
    const QString folder = ws->path(QStringLiteral("salida"));
    std::optional<SmallDisk> small;
    if (disk == "tmpfs") {
        small.emplace(folder);
        if (!small->mounted())
            QSKIP("this process may not mount a file system; the file-size limit stands in");
    } else {
        QVERIFY(QDir().mkpath(folder));
    }
    QString &name = arguments.last();
    name = QStringLiteral("salida/") + name;
    const QByteArray earlier = "un archivo anterior\n";
    {
        QFile file(ws->path(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(earlier);
    }
    if (small)
        small->fill();
    const QStringList before = fixture::listing(folder);

    const fixture::Run run = disk == "tmpfs" ? fixture::runAppWith(*ws, arguments)
                                             : runLimited(*ws, arguments, 16, disk == "killed");
    QFile file(ws->path(name));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), earlier);
    if (disk == "killed") {
        QCOMPARE(run.exitCode, -1);
        // Nothing in the temporary folder; a temporary file may stay beside the target, where
        // nothing could remove it.
        QCOMPARE(fixture::listing(ws->path("tmp")), QStringList());
        return;
    }
    QVERIFY2(run.exitCode == 1, qPrintable(run.err));
    QCOMPARE(errLines(run).size(), 1);
    QVERIFY2(
        fixture::ownLines(run.err).value(0).contains(QStringLiteral("lleno")), qPrintable(run.err));
    QCOMPARE(fixture::listing(folder), before);
}

// The exports and the saved searches of the window, and a figure saved from its toolbar, refuse
// the open database, reached through a link.
void TestReliability::menusRefuseTheOpenDatabase()
{
    fixture::App app = fixture::startApp();
    QVERIFY(QFile::link(QStringLiteral("basededatos.db"), ws->path("casos.csv")));
    QVERIFY(QFile::link(QStringLiteral("basededatos.db"), ws->path("busqueda.json")));
    QVERIFY(QFile::link(QStringLiteral("basededatos.db"), ws->path("figura.png")));
    const QByteArray before = digest(ws->path("basededatos.db"));
    for (const auto &write : std::vector<std::function<void()>> {
             [&] { app.window->exports().exportCasesTo(ws->path("casos.csv")); },
             [&] { app.window->exports().saveSearchTo(ws->path("busqueda.json")); } }) {
        try {
            write();
            QFAIL("the open database was written over");
        } catch (const FileWriteError &e) {
            QVERIFY2(QString::fromUtf8(e.what()).contains("base de datos abierta"), e.what());
        }
    }
    PlotCanvas canvas;
    canvas.resize(200, 100);
    fixture::StderrCapture err;
    QVERIFY(!saveFigure(canvas, ws->path("figura.png"), FigureFormat::Png));
    QVERIFY(err.text().contains("base de datos abierta"));
    QCOMPARE(digest(ws->path("basededatos.db")), before);
}

// "Guardar búsqueda…" on a disk that takes no more than 16 bytes: the earlier file stays.
void TestReliability::savedSearchOnAFullDisk()
{
    fixture::App app = fixture::startApp();
    const QString path = ws->path(QStringLiteral("busqueda.json"));
    const QByteArray earlier = "{}";
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(earlier);
    }
    rlimit saved {};
    getrlimit(RLIMIT_FSIZE, &saved);
    const auto previous = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit = saved;
    limit.rlim_cur = 16;
    setrlimit(RLIMIT_FSIZE, &limit);
    QString reason;
    try {
        app.window->exports().saveSearchTo(path);
    } catch (const FileWriteError &e) {
        reason = QString::fromUtf8(e.what());
    }
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previous);
    QVERIFY2(reason.contains(QStringLiteral("lleno")), qPrintable(reason));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), earlier);
    QCOMPARE(fixture::listing(ws->dir()).filter(QStringLiteral("busqueda")),
        QStringList { "busqueda.json" });
}

void TestReliability::namedPipesNeverBlock_data()
{
    QTest::addColumn<QString>("pipe"); // "database", "remembered", "settings"
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("window");
    QTest::addColumn<int>("status"); // -2: the window started and was stopped
    QTest::addColumn<QString>("said");
    QTest::newRow("database of the window")
        << "database" << QStringList { "tuberia.db" } << true << 1 << "no es un archivo regular";
    QTest::newRow("remembered database")
        << "remembered" << QStringList() << true << 1 << "no es un archivo regular";
    QTest::newRow("settings of the window")
        << "settings" << QStringList() << true << -2 << "preferencias";
    QTest::newRow("settings of a run without a window")
        << "settings" << QStringList { "--export-cases", "c.csv" } << false << 0 << "preferencias";
}

// A named pipe where the application reads a file (the database, the last database it opened,
// its settings) is refused before it is opened: the run goes on or ends at once.
void TestReliability::namedPipesNeverBlock()
{
    QFETCH(QString, pipe);
    QFETCH(QStringList, arguments);
    QFETCH(bool, window);
    QFETCH(int, status);
    QFETCH(QString, said);
    const QString settings = ws->settingsDir() + QStringLiteral("/voranzev/voranzev.conf");
    QVERIFY(QDir().mkpath(QFileInfo(settings).absolutePath()));
    QString fifo = ws->path(QStringLiteral("tuberia.db"));
    if (pipe == "remembered") {
        QVERIFY(QFile::rename(ws->path("basededatos.db"), ws->path("otra.db")));
        QSettings file(settings, QSettings::IniFormat);
        file.setValue(QStringLiteral("baseDeDatos/ultima"), fifo);
    } else if (pipe == "settings") {
        fifo = settings;
    }
    QCOMPARE(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    QElapsedTimer clock;
    clock.start();
    const fixture::Run run
        = window ? fixture::runApp(*ws, QString(), arguments) : fixture::runAppWith(*ws, arguments);
    QVERIFY2(clock.elapsed() < 30000, qPrintable(run.err));
    QVERIFY2(run.exitCode == status, qPrintable(run.err));
    const QStringList lines = fixture::ownLines(run.err);
    QVERIFY2(lines.size() == 1 && lines.first().contains(said), qPrintable(run.err));
    struct stat info { };
    QCOMPARE(lstat(QFile::encodeName(fifo).constData(), &info), 0);
    QVERIFY(S_ISFIFO(info.st_mode));
}

// Ctrl+O on a named pipe: the window says why at once and keeps its database.
void TestReliability::openingANamedPipeLeavesTheWindowAsItWas()
{
    fixture::App app = fixture::startApp();
    const QString fifo = ws->path(QStringLiteral("tuberia.db"));
    QCOMPARE(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    QElapsedTimer clock;
    clock.start();
    fixture::StderrCapture err;
    QVERIFY(!fixture::openDatabase(*app.window, fifo));
    QVERIFY(clock.elapsed() < 10000);
    QVERIFY(err.text().contains("no es un archivo regular"));
    QVERIFY(app.window->statusBar()->currentMessage().contains("no es un archivo regular"));
    QCOMPARE(app.window->proxy()->rowCount(), 12);
}

void TestReliability::oneDashOptionsRunWithoutAWindow_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("written");
    QTest::newRow("-export-cases")
        << QStringList { "basededatos.db", "-export-cases", "c.csv" } << "c.csv";
    QTest::newRow("-chart and -out=")
        << QStringList { "-chart", "3", "-out=f.png", "basededatos.db" } << "f.png";
    QTest::newRow("-table and -width")
        << QStringList { "-table", "8", "-out", "t.png", "-width", "500" } << "t.png";
}

// Options written with one dash, as the toolkit's own are, run without a window as with two.
void TestReliability::oneDashOptionsRunWithoutAWindow()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, written);
    const fixture::Run run = fixture::runAppWith(*ws, arguments);
    QVERIFY2(run.exitCode == 0, qPrintable(run.err));
    QVERIFY(QFileInfo(ws->path(written)).size() > 0);
}

// A concordance of hundreds of thousands of lines is written line by line: it needs hardly more
// memory than the cases and their index, which a run that exports the cases needs too.
void TestReliability::longConcordanceInLittleMemory()
{
    constexpr int kCases = 3000;
    constexpr int kPerCase = 100;
    std::vector<fixture::Row> rows;
    const QString text = QStringLiteral("la protección de la dignidad de ").repeated(kPerCase / 2);
    for (int i = 0; i < kCases; ++i) {
        fixture::Row row = fixture::makeRow(QStringLiteral("C-%1").arg(i), 1990 + i % 30);
        row[Hechos] = text;
        rows.push_back(row);
    }
    ws->writeCases(rows);
    const auto [casesStatus, casesPeak] = peakMemoryOf(
        *ws, { "--texto", "de", "--export-cases", ws->path(QStringLiteral("casos.csv")) });
    QCOMPARE(casesStatus, 0);
    const QString out = ws->path(QStringLiteral("concordancia.csv"));
    const auto [status, peak] = peakMemoryOf(*ws, { "--texto", "de", "--concordancia", out });
    QCOMPARE(status, 0);
    QFile file(out);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll().count("\r\n"), 1 + kCases * kPerCase);
    QVERIFY2(peak - casesPeak < (50 << 20),
        qPrintable(QStringLiteral("the cases: %1 MB, the concordance: %2 MB")
                       .arg(casesPeak >> 20)
                       .arg(peak >> 20)));
}

QTEST_MAIN(TestReliability)
#include "tst_reliability.moc"
