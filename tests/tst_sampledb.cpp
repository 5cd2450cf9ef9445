// The sample database generator: the shape the application loads, the announced make-up of
// the default corpus, determinism, and argument errors.
#include "app/mainwindow.h"
#include "data/database.h"
#include "data/tablemodel.h"
#include "filtering/customsortfilterproxymodel.h"
#include "support/appfixture.h"

#include <QCryptographicHash>
#include <QFile>
#include <QProcess>
#include <QtTest>

using namespace schema::col;

static int runGenerator(const QStringList &args, QString *err = nullptr)
{
    QProcess p;
    p.start(QStringLiteral(VORANZEV_SAMPLE_BINARY), args);
    if (!p.waitForFinished(120000))
        return -1;
    if (err)
        *err = QString::fromUtf8(p.readAllStandardError());
    return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
}

static QByteArray digest(const QString &path)
{
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

class TestSampleDb : public QObject {
    Q_OBJECT
private slots:
    void defaultCorpusLoads();
    void largeCorpusLoadsWithinTheDefaultTimeLimit();
    void deterministicForASeed();
    void badArguments_data();
    void badArguments();
};

void TestSampleDb::defaultCorpusLoads()
{
    fixture::Workspace ws;
    QCOMPARE(
        runGenerator({ QStringLiteral("--out"), ws.path(QStringLiteral("basededatos.db")) }), 0);
    fixture::App app = fixture::startApp();
    const TableModel &model = *app.window->caseModel();
    QCOMPARE(model.rowCount(), 397);
    int judgments = 0, opinions = 0, minYear = 9999, minJudgmentYear = 9999, maxYear = 0;
    for (const CaseRow &row : model.rows()) {
        if (row.text(ID).startsWith(QLatin1String("OC"))) {
            ++opinions;
        } else if (row.text(ID).startsWith(QLatin1String("C"))) {
            ++judgments;
            minJudgmentYear = std::min(minJudgmentYear, row.year);
        }
        minYear = std::min(minYear, row.year);
        maxYear = std::max(maxYear, row.year);
        QCOMPARE(row.text(Fecha).right(4), QString::number(row.year));
    }
    QCOMPARE(judgments, 372);
    QCOMPARE(opinions, 25);
    QCOMPARE(minYear, 1982);
    QCOMPARE(minJudgmentYear, 1987);
    QCOMPARE(maxYear, 2018);
    QCOMPARE(app.window->proxy()->rowCount(), 397);
}

// The default bound on a reading's time is far above what a large file takes: 100 000 cases load
// with it as they are.
void TestSampleDb::largeCorpusLoadsWithinTheDefaultTimeLimit()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("grande.db"));
    QCOMPARE(runGenerator({ "--rows", "100000", "--out", path }), 0);
    const Database db(path);
    const LoadedCases loaded = loadCases(db);
    QCOMPARE(loaded.rows.size(), size_t(100000));
}

void TestSampleDb::deterministicForASeed()
{
    fixture::Workspace ws;
    const QString a = ws.path(QStringLiteral("a.db")), b = ws.path(QStringLiteral("b.db")),
                  c = ws.path(QStringLiteral("c.db"));
    QCOMPARE(runGenerator({ "--rows", "500", "--seed", "7", "--out", a }), 0);
    QCOMPARE(runGenerator({ "--rows", "500", "--seed", "7", "--out", b }), 0);
    QCOMPARE(runGenerator({ "--rows", "500", "--seed", "8", "--out", c }), 0);
    QCOMPARE(digest(a), digest(b));
    QVERIFY(digest(a) != digest(c));
}

void TestSampleDb::badArguments_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::newRow("negative rows") << QStringList { "--rows", "-5" };
    QTest::newRow("not a number") << QStringList { "--seed", "siete" };
    QTest::newRow("unknown option") << QStringList { "--filas", "3" };
    QTest::newRow("folder that does not exist") << QStringList { "--out", "/nonexistent/x/y.db" };
}

void TestSampleDb::badArguments()
{
    QFETCH(QStringList, args);
    fixture::Workspace ws;
    QString err;
    QVERIFY(runGenerator(args, &err) != 0);
    QVERIFY(!err.trimmed().isEmpty());
    QVERIFY(!err.trimmed().contains(QLatin1Char('\n')));
    QVERIFY(!QFile::exists(ws.path(QStringLiteral("basededatos.db"))));
}

QTEST_MAIN(TestSampleDb)
#include "tst_sampledb.moc"
