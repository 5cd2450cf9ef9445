// Whatever files a researcher hands the application: none may crash it, change the database
// or fail silently. Start-up failures end the process with a diagnostic before the window.
#include "app/mainwindow.h"
#include "data/database.h"
#include "data/tablemodel.h"
#include "filtering/customsortfilterproxymodel.h"
#include "tables/summarytable.h"
#include "tables/tabledefinitions.h"
#include "support/fixture.h"

#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QtTest>

#include <sqlite3.h>

using namespace schema::col;

namespace {

QByteArray fileDigest(const QString &path)
{
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

} // namespace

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
};

void TestHostile::databaseRefused_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("diagnostic");
    QTest::newRow("truncated") << "truncated" << "malformed";
    QTest::newRow("NULL in every column") << "nulls" << "\"Year\"";
    QTest::newRow("date is text") << "date" << "\"Fecha\"";
    QTest::newRow("year out of range") << "bigyear" << "\"Year\"";
    QTest::newRow("locked by a writer") << "locked" << "locked";
    QTest::newRow("a directory") << "directory" << "basededatos.db";
}

void TestHostile::databaseRefused()
{
    QFETCH(QString, kind);
    QFETCH(QString, diagnostic);
    fixture::Workspace ws;
    const QString path = ws.path(QStringLiteral("basededatos.db"));
    std::vector<fixture::Row> rows;
    for (int i = 0; i < 400; ++i)
        rows.push_back(fixture::makeRow(QStringLiteral("C-%1").arg(i), 1990 + i % 20));
    sqlite3 *locker = nullptr;
    if (kind == "truncated") {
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
        rows[3][Year] = QStringLiteral("99999999999999999999");
        ws.writeCases(rows);
    } else if (kind == "locked") {
        ws.writeCases(rows);
    } else if (kind == "directory") {
        QVERIFY(QDir(ws.dir()).mkdir(QStringLiteral("basededatos.db")));
    }
    const QByteArray before = QFileInfo(path).isFile() ? fileDigest(path) : QByteArray();
    if (kind == "locked") {
        // Taken after reading the file: closing any descriptor of it would drop the lock.
        QCOMPARE(sqlite3_open(QFile::encodeName(path).constData(), &locker), SQLITE_OK);
        QCOMPARE(sqlite3_exec(locker, "BEGIN EXCLUSIVE; DELETE FROM principal;", nullptr, nullptr,
                              nullptr),
                 SQLITE_OK);
    }
    const fixture::Run run = fixture::runApp(ws);
    if (locker) {
        sqlite3_exec(locker, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(locker);
    }
    QVERIFY2(run.exitCode > 0, qPrintable(run.err));
    const QStringList lines = fixture::ownLines(run.err);
    QVERIFY2(lines.size() == 1 && lines.front().contains(diagnostic), qPrintable(run.err));
    if (!before.isEmpty())
        QCOMPARE(fileDigest(path), before);
}

void TestHostile::databaseAccepted_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("warning");
    QTest::newRow("a 10 MB cell") << "bigcell" << "";
    QTest::newRow("invalid UTF-8") << "utf8" << "UTF-8";
    QTest::newRow("more than 28 columns") << "wide" << "30 columnas";
    QTest::newRow("empty table") << "empty" << "";
}

void TestHostile::databaseAccepted()
{
    QFETCH(QString, kind);
    QFETCH(QString, warning);
    fixture::Workspace ws;
    const QString path = ws.path(QStringLiteral("basededatos.db"));
    std::vector<fixture::Row> rows{fixture::makeRow("C-1", 1990), fixture::makeRow("C-2", 1991)};
    if (kind == "bigcell") {
        rows[1][ParrafosDestacados] = QString(10 * 1024 * 1024, QLatin1Char('d'));
    } else if (kind == "utf8") {
        rows[0][Caratula] = QByteArray("Caso \xC3\x28 Vs. \xFF\xFE Per\xC3\xBA");
    } else if (kind == "empty") {
        rows.clear();
    }
    fixture::writeDatabase(path, rows, kind == "wide" ? 30 : schema::kColumnCount);
    const QByteArray before = fileDigest(path);

    const fixture::Run run = fixture::runApp(ws, warning);
    QCOMPARE(run.exitCode, -2); // still running: the start-up went on
    if (!warning.isEmpty())
        QVERIFY2(run.err.contains(warning), qPrintable(run.err));
    QCOMPARE(fileDigest(path), before);

    fixture::App app = fixture::startApp();
    QCOMPARE(app.window->caseModel()->rowCount(), int(rows.size()));
    if (kind == "bigcell")
        QCOMPARE(app.window->caseModel()->getItem(1, ParrafosDestacados).size(), 10 * 1024 * 1024);
    if (kind == "utf8")
        QVERIFY(app.window->caseModel()->getItem(0, Caratula).endsWith(QStringLiteral("Perú")));
}

namespace {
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
    QTest::newRow("100 000 levels deep")
        << (QByteArray(R"({"0": )") + deeplyNested(100000) + "}") << "Nombre";
    QByteArray big = R"({"0": {"Nombre": "Tabla", "Notas": ")";
    big += QByteArray(50 * 1024 * 1024, 'x') + "\"}}";
    QTest::newRow("50 MB") << big << "";
}

void TestHostile::definitionsAtStartup()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, diagnostic);
    fixture::Workspace ws;
    ws.writeCases({fixture::makeRow("C-1", 1990)});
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
    ws.writeCases({row});
    if (content.isEmpty())
        QFile::remove(ws.path(QStringLiteral("conversionlists.json")));
    else
        ws.writeFile(QStringLiteral("conversionlists.json"), content);
    fixture::App app = fixture::startApp();
    // The articles table of the shipped definitions names conversion list 1.
    try {
        buildSummaryTable(7, *app.window->proxy());
        QFAIL("the table should not be produced");
    } catch (const DefinitionError &e) {
        QVERIFY2(QString::fromUtf8(e.what()).contains(QStringLiteral("conversionlists.json")),
                 e.what());
    }
}

void TestHostile::iconsMissing()
{
    fixture::Workspace ws;
    ws.writeCases({fixture::makeRow("C-1", 1990)});
    QFile::remove(ws.path(QStringLiteral("Tarnelo.ico")));
    QFile::remove(ws.path(QStringLiteral("Tarnelo.png")));
    fixture::App app = fixture::startApp();
    QVERIFY(app.window->windowIcon().isNull());
    QCOMPARE(app.window->caseModel()->rowCount(), 1);
}

QTEST_MAIN(TestHostile)
#include "tst_hostile.moc"
