// The sample database generator: the shape the application loads, the announced make-up of
// the default corpus, determinism, argument errors, and the figures drawn from it.
#include "app/mainwindow.h"
#include "app/generatorscontroller.h"
#include "data/database.h"
#include "data/tablemodel.h"
#include "filtering/customsortfilterproxymodel.h"
#include "charts/chartkinds.h"
#include "data/listrules.h"
#include "filtering/visiblerows.h"
#include "plot/categoryticklabels.h"
#include "plot/plotcanvas.h"
#include "support/appfixture.h"
#include "support/figurechecks.h"
#include "analysis/summarytable.h"
#include "tables/tabledrawing.h"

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
    void figuresReadWell();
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

// Every chart and table of the sample corpus, at the canvas's own size and as large as a
// 1366 x 768 screen shows it: no label without text, over another or outside the canvas, no
// word cut, no legend over the data, no two series alike; tables sized to their cells and
// readable.
void TestSampleDb::figuresReadWell()
{
    fixture::Workspace ws;
    QCOMPARE(
        runGenerator({ QStringLiteral("--out"), ws.path(QStringLiteral("basededatos.db")) }), 0);
    fixture::App app = fixture::startApp();
    const CaseRows cases = visibleRows(*app.window->proxy());
    const QStringList formulas = createListofSeparatedFields(cases, FormulasAbreviadas, u". ");
    QStringList faults;
    const QSize natural(375, 300);
    for (const QSize size : { natural, QSize(1340, 560) }) {
        for (int kind = 0; kind < kChartKindCount; ++kind) {
            const auto canvas = drawChart(kind, chartData(kind, cases, formulas));
            canvas->setViewport(QRect(QPoint(0, 0), size));
            canvas->replot();
            const QString prefix
                = QStringLiteral("chart %1 at %2 px: ").arg(kind).arg(size.width());
            for (const QString &fault : figure::chartFaults(*canvas))
                faults << prefix + fault;
            // Only the natural size of the long lists of formulas writes every second label.
            for (const CategoryTickLabels *ticks : canvas->findChildren<CategoryTickLabels *>()) {
                if (ticks->every() > 1 && !(size == natural && (kind == 11 || kind == 12)))
                    faults << prefix + QStringLiteral("categories left unnamed");
            }
        }
    }
    for (int kind = 0; kind < app.window->generators().tableNames().size(); ++kind) {
        const SummaryTable summary = buildSummaryTable(kind, cases);
        PlotCanvas canvas;
        TableItem *table = drawSummaryTable(canvas, summary, loadTableFont());
        canvas.setViewport(QRect(QPoint(0, 0), natural));
        canvas.replot();
        // 9 points where the cells have room for them: a list of a few rows, or a two-column
        // list of the years 1982 to 2018, in blocks side by side; a matrix of 37 years gives
        // each column a few pixels only, and long texts or headers in many rows leave no room.
        const bool years = summary.shape == TableShape::TwoColumnList && table->rowCount() >= 37
            && table->cell(1, 0).text == QStringLiteral("1982");
        const bool roomy
            = summary.shape != TableShape::YearMatrix && (table->rowCount() <= 20 || years);
        for (const QString &fault : figure::tableFaults(*table, roomy ? 9 : 1))
            faults << QStringLiteral("table %1: %2").arg(kind).arg(fault);
        if (years && table->blocks() < 2)
            faults << QStringLiteral("table %1: the years in one column").arg(kind);
    }
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
}

QTEST_MAIN(TestSampleDb)
#include "tst_sampledb.moc"
