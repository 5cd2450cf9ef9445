// Summary tables without widgets: the definitions files, the thirteen kinds over a small corpus,
// and the assembly of a table (percentages, totals, sorting, the cut, the export rows).
#include "data/casetable.h"
#include "data/database.h"
#include "data/tablemodel.h"
#include "data/tsv.h"
#include "filtering/customsortfilterproxymodel.h"
#include "filtering/visiblerows.h"
#include "support/fixture.h"
#include "analysis/summarytable.h"

#include <QAbstractItemModelTester>
#include <QFile>
#include <QStandardItemModel>
#include <QtTest>

#include <functional>

using namespace schema::col;
using json = nlohmann::ordered_json;

// Checks that summary tables come out right at three levels: the counts taken from a small
// database, the table assembled from such counts, and the JSON definitions that choose its layout.
// Rows go through a real database, a model and the filter proxy; the visible ones become a
// TableSeries, which tests compare as lines of text. The assembly tests skip the database and feed
// hand-made series and definitions straight in, so a failure points to one level. Errors are
// caught and turned into text, so that tests can look for the names a message must hold. The
// metatype declared here lets test data rows carry a vector of counts.
Q_DECLARE_METATYPE(std::vector<int>)

namespace {

// The series of table kind 0-12 over the cases that the proxy shows now.
TableSeries generateTableData(int kind, const CustomSortFilterProxyModel &visible)
{
    // The cast below would accept any number, so the range is checked first and a kind outside it
    // ends in an error.
    if (kind < 0 || kind >= kTableKindCount)
        throw TableError(QStringLiteral("no hay ningún tipo de tabla %1").arg(kind));
    return tableSeries(static_cast<TableKindId>(kind), visibleRows(visible));
}

// A real database of rows, loaded and seen through the filter proxy.
struct Corpus {
    // The order matters: the rows are written before the database is opened by name, and the
    // loaded rows and IDs are moved into the model before the proxy gets it as its source.
    explicit Corpus(const std::vector<fixture::Row> &rows)
    {
        ws.writeCases(rows);
        db = std::make_unique<Database>(QStringLiteral("basededatos.db"));
        LoadedCases loaded = loadCases(*db);
        model = std::make_unique<TableModel>(std::move(loaded.rows), std::move(loaded.ids));
        proxy.setSourceModel(model.get());
    }
    // Members are destroyed in reverse order, so the proxy goes before the model it reads, and the
    // database before the workspace that holds its file. Keep this order when adding a member.
    fixture::Workspace ws;
    std::unique_ptr<Database> db;
    std::unique_ptr<TableModel> model;
    CustomSortFilterProxyModel proxy;
};

// Three cases: two with a mention of dignity (2000 and 2002), one without (2002); no case in
// 2001. Their lists hold the forms that substring counting gets wrong: a last item without its
// period, an item inside a longer item, an item listed twice (a formula, a topic, an article),
// "5" beside "15, 25", an empty last item.
std::vector<fixture::Row> smallCorpus()
{
    // C-1 lists "Dignidad" twice beside "Igual Dignidad": kind 5 must give 2 and 1, where a
    // substring search would find "Dignidad" three times.
    auto a = fixture::makeRow(QStringLiteral("C-1"), 2000);
    a[MencionesDignidad] = QStringLiteral("Sí");
    a[ArtsInvocados] = QStringLiteral("Invocado y tratado");
    a[TipoSentenciaSimplificado] = QStringLiteral("Fondo;Reparaciones y Costas");
    a[TemaSecundario] = QStringLiteral("Derecho a la Vida. Integridad personal");
    a[ArtsViolados] = QStringLiteral("1.1, 5, 25");
    a[FormulasAbreviadas] = QStringLiteral("Dignidad. Igual Dignidad. Dignidad.");
    a[Etiquetas] = QStringLiteral("Mujeres.");
    a[DignidadIndividuo] = QStringLiteral("Dignidad como valor sustantivo.");
    a[DignidadRol] = QStringLiteral("Derecho a la dignidad.");
    // C-2 names "Vida" and article 15 twice. The kinds that count cases take each once: 1 for
    // "Vida" in kind 3, 1 for "15" in kind 7.
    auto b = fixture::makeRow(QStringLiteral("C-2"), 2002);
    b[MencionesDignidad] = QStringLiteral("Sí");
    b[TipoSentenciaSimplificado] = QStringLiteral("Interpretación");
    b[TemaSecundario] = QStringLiteral("Vida. Integridad personal. Vida.");
    b[ArtsViolados] = QStringLiteral("15, 25, 15");
    b[FormulasAbreviadas] = QStringLiteral("Trato digno. "); // an empty last item
    b[Etiquetas] = QStringLiteral("Mujeres. Salud.");
    b[DignidadRol] = QStringLiteral("Dignidad como principio. Derecho a la dignidad.");
    // C-3 sets no mention of dignity, so kinds limited to cases with one must leave it out: in
    // kind 7 its articles 8 and 05 are listed with 0, and "5" counts only C-1. Its label and topic
    // still count in kinds 8 and 10.
    auto c = fixture::makeRow(QStringLiteral("C-3"), 2002);
    c[TipoSentenciaSimplificado] = QStringLiteral("Fondo");
    c[TemaSecundario] = QStringLiteral("Vida.");
    c[ArtsViolados] = QStringLiteral("5, 8, 05");
    c[Etiquetas] = QStringLiteral("Salud.");
    c[FormulasAbreviadas] = QStringLiteral("No aplica");
    return { a, b, c };
}

// One line per element: "element|y|z", or "element|counts per year" after a line of the years.
QStringList describe(const TableSeries &s)
{
    // Blanks between the counts of one element keep them apart from the bars between columns, so a
    // matrix row and a list row can't be written alike.
    const auto join = [](const std::vector<int> &v) {
        QStringList t;
        for (int n : v)
            t << QString::number(n);
        return t.join(QLatin1Char(' '));
    };
    QStringList lines;
    if (!s.years.empty())
        lines << QStringLiteral("años|") + join(s.years);
    // The vectors run parallel to x: entry k of each belongs to element k. An empty vector means
    // that the kind has no such column, and nothing is written for it, not even a bar.
    for (int i = 0; i < s.x.size(); ++i) {
        QString line = s.x.at(i);
        const auto k = static_cast<size_t>(i);
        if (!s.perYear.empty())
            line += QLatin1Char('|') + join(s.perYear[k]);
        if (!s.y.empty())
            line += QLatin1Char('|') + QString::number(s.y[k]);
        if (!s.z.empty())
            line += QLatin1Char('|') + QString::number(s.z[k]);
        lines << line;
    }
    return lines;
}

// Builds a definition in memory, so that assembly is tested without any file. A totalCols of -1
// marks a year matrix; otherwise it equals the number of columns, 2 or 3. The default n of 0 sets
// no limit on the rows, even when they are sorted.
TableDefinition definition(TableShape shape, bool total, bool percent, bool sort, int n = 0)
{
    TableDefinition d;
    d.nombre = QStringLiteral("Tabla");
    d.total = total;
    d.percentage = percent;
    d.sortOrNot = sort;
    d.printSpecificNumberofN = n;
    d.dataToRecv = shape == TableShape::TwoColumnList ? 2 : 3;
    d.totalCols = shape == TableShape::YearMatrix ? -1 : d.dataToRecv;
    // A matrix gets one header only, since its other columns are named after the years of the
    // series. The lists get a header for each column, the first two or all three.
    d.headers = QStringList { QStringLiteral("Elemento"), QStringLiteral("Valor"),
        QStringLiteral("Otro") }
                    .mid(0, shape == TableShape::YearMatrix ? 1 : d.dataToRecv);
    return d;
}

// Names the elements e1, e2 and so on by their place in y, so that after sorting a name still
// tells where its row began. For a three-column list, z must be as long as y.
TableSeries listSeries(const std::vector<int> &y, const std::vector<int> &z = {})
{
    TableSeries s;
    for (size_t i = 0; i < y.size(); ++i)
        s.x << QStringLiteral("e%1").arg(i + 1);
    s.y = y;
    s.z = z;
    return s;
}

// Answers with the message of the error that f throws, or with an empty text when it throws none.
// Tests that look for a word in the message therefore also fail when no error comes. Exceptions
// not derived from std::runtime_error pass through and fail the test.
QString tableError(const std::function<void()> &f)
{
    try {
        f();
    } catch (const std::runtime_error &e) {
        return QString::fromUtf8(e.what());
    }
    return QString();
}

} // namespace

// QtTest runs each private slot as a test, once per row where a slot with the same name and
// "_data" exists. There is no init slot, so each test that needs a corpus or a workspace builds
// its own, and none depends on what another left behind.
class TestTableGen : public QObject {
    Q_OBJECT
private slots:
    void kinds_data();
    void kinds();
    void percentageRounding_data();
    void percentageRounding();
    void percentagesAndTotals_data();
    void percentagesAndTotals();
    void emptyAndFailedTables();
    void sortIsStableWithSecondKey();
    void cutToNKeepsTotalLastAndExportsAll();
    void yearMatrixDrawnSortedExportedInOrder();
    void conversionOfElements();
    void definitionsFromFiles();
    void definitionErrors();
    void conversionFileOnlyWhenNamed();
};

// Each row holds a kind and the lines that describe() must give for smallCorpus(). Changing a
// value in the corpus can shift the counts of several kinds at once.
void TestTableGen::kinds_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QStringList>("expected");
    const QStringList years { "2000", "2001", "2002" };
    QTest::newRow("0 mentions per year, 2001 listed with 0")
        << 0 << QStringList { "2000|1", "2001|0", "2002|1" };
    QTest::newRow("1 mentions and all cases")
        << 1 << QStringList { "2000|1|1", "2001|0|0", "2002|1|2" };
    // C-3 falls in 2002 but has no mention, so that year shows a single case, C-2, under
    // "neither". Kind 4 leaves C-3 out in the same way, although its decision is "Fondo".
    QTest::newRow("2 articles considered or neither")
        << 2 << QStringList { "2000|1|0", "2001|0|0", "2002|0|1" };
    QTest::newRow("3 topics of cases with a mention")
        << 3 << QStringList { "Derecho a la Vida|1", "Integridad personal|2", "Vida|1" };
    QTest::newRow("4 merits or other decisions")
        << 4 << QStringList { "2000|1|0", "2001|0|0", "2002|0|1" };
    // Repeats within one case count here, unlike in kinds 3 and 7. The empty name comes from the
    // blank after the last period in C-2.
    QTest::newRow("5 formula occurrences")
        << 5
        << QStringList { "|1", "Dignidad|2", "Igual Dignidad|1", "No aplica|1", "Trato digno|1" };
    QTest::newRow("6 formulas per year")
        << 6
        << QStringList { "años|2000 2001 2002", "|0 0 1", "Dignidad|2 0 0", "Igual Dignidad|1 0 0",
               "No aplica|0 0 1", "Trato digno|0 0 1" };
    // The articles sort by number, not as text: 8 comes before 15, and "05" stays an element apart
    // from "5".
    QTest::newRow("7 articles, mixed order, whole items")
        << 7 << QStringList { "1.1|1", "05|0", "5|1", "8|0", "15|1", "25|2" };
    QTest::newRow("8 label occurrences") << 8 << QStringList { "Mujeres|2", "Salud|2" };
    QTest::newRow("9 labels per year")
        << 9 << QStringList { "años|2000 2001 2002", "Mujeres|1 0 1", "Salud|0 0 2" };
    // "Integridad personal" is in C-1 and C-2, whose formulas are "Dignidad", "Igual Dignidad" and
    // "Trato digno": 3 distinct, 2 cases. "Vida" is in C-2 and C-3, but the "No aplica" of C-3
    // adds no formula, which gives 1 and 2.
    QTest::newRow("10 topics, distinct formulas (no empty one) and cases")
        << 10 << QStringList { "Derecho a la Vida|2|1", "Integridad personal|3|2", "Vida|1|2" };
    QTest::newRow("11 conception of the individual")
        << 11 << QStringList { "Dignidad como valor sustantivo|1", "No aplica|2" };
    QTest::newRow("12 role of dignity")
        << 12
        << QStringList { "Derecho a la dignidad|2", "Dignidad como principio|1", "No aplica|1" };
}

void TestTableGen::kinds()
{
    QFETCH(int, kind);
    QFETCH(QStringList, expected);
    Corpus corpus(smallCorpus());
    // Watches the proxy for breaches of the item model rules while the table is generated, and
    // reports them as failures of this test.
    QAbstractItemModelTester tester(
        &corpus.proxy, QAbstractItemModelTester::FailureReportingMode::QtTest);
    QCOMPARE(describe(generateTableData(kind, corpus.proxy)), expected);
}

void TestTableGen::percentageRounding_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<double>("rounded");
    QTest::addColumn<QString>("written");
    // 0.125 and 0.375 have exact binary forms, so they really lie halfway between two hundredths
    // and go to the even one: 0.12 and 0.38. 2.675 has none; the stored number is slightly
    // smaller, so it goes down to 2.67.
    QTest::newRow("exact tie to even, down") << 0.125 << 0.12 << "0.12";
    QTest::newRow("exact tie to even, up") << 0.375 << 0.38 << "0.38";
    QTest::newRow("binary value below the tie") << 2.675 << 2.67 << "2.67";
    QTest::newRow("one decimal kept") << 12.5 << 12.5 << "12.5";
    QTest::newRow("whole") << 100.0 << 100.0 << "100.0";
    QTest::newRow("zero") << 0.0 << 0.0 << "0.0";
}

void TestTableGen::percentageRounding()
{
    QFETCH(double, value);
    QFETCH(double, rounded);
    QFETCH(QString, written);
    // QCOMPARE allows doubles a tiny relative difference, far below one hundredth. The text
    // compared next must match exactly, including the one decimal that whole numbers keep.
    QCOMPARE(roundPercentage(value), rounded);
    QCOMPARE(formatPercentage(value), written);
}

void TestTableGen::percentagesAndTotals_data()
{
    QTest::addColumn<std::vector<int>>("counts");
    QTest::addColumn<QStringList>("cells");
    QTest::addColumn<QString>("total");
    // The total adds up the rounded shares, not the counts, so it may miss 100: three times 33.33
    // is 99.99, and six times 16.67 is 100.02.
    QTest::newRow("thirds") << std::vector<int> { 1, 1, 1 }
                            << QStringList { "33.33", "33.33", "33.33" } << "99.99";
    QTest::newRow("sixths") << std::vector<int>(6, 1)
                            << QStringList { "16.67", "16.67", "16.67", "16.67", "16.67", "16.67" }
                            << "100.02";
    QTest::newRow("two of three") << std::vector<int> { 2, 1 } << QStringList { "66.67", "33.33" }
                                  << "100.0";
    QTest::newRow("one of eight") << std::vector<int> { 1, 7 } << QStringList { "12.5", "87.5" }
                                  << "100.0";
    QTest::newRow("single value") << std::vector<int> { 4 } << QStringList { "100.0" } << "100.0";
    QTest::newRow("a zero share") << std::vector<int> { 0, 3 } << QStringList { "0.0", "100.0" }
                                  << "100.0";
}

void TestTableGen::percentagesAndTotals()
{
    QFETCH(std::vector<int>, counts);
    QFETCH(QStringList, cells);
    QFETCH(QString, total);
    const SummaryTable t = assembleSummaryTable(
        definition(TableShape::TwoColumnList, true, true, false), listSeries(counts), {});
    // Only value columns get the percent sign; the header of the element column stays as it is.
    QCOMPARE(t.headers, (QStringList { "Elemento", "Valor (%)" }));
    QCOMPARE(t.rows.size(), cells.size() + 1);
    for (int i = 0; i < cells.size(); ++i)
        QCOMPARE(t.rows.at(i).at(1), cells.at(i));
    QCOMPARE(t.rows.last(), (QStringList { "Total", total }));
    QCOMPARE(t.exportRows.first(), t.headers);
    // With nothing sorted or cut, the export is the header row followed by the very rows shown,
    // total included.
    QCOMPARE(t.exportRows.mid(1), t.rows);

    // A three-column list turns each value column into shares of its own sum.
    std::vector<int> twice = counts;
    // Doubled counts have the same shares, so both columns must reach the same total. Dividing by
    // the sum of both columns would show: for counts 1, 1, 1 it would be 9, and the first column
    // would give 11.11 instead of 33.33.
    for (int &n : twice)
        n *= 2;
    const SummaryTable three = assembleSummaryTable(
        definition(TableShape::ThreeColumnList, true, true, false), listSeries(counts, twice), {});
    QCOMPARE(three.headers, (QStringList { "Elemento", "Valor (%)", "Otro (%)" }));
    QCOMPARE(three.rows.last(), (QStringList { "Total", total, total }));
}

void TestTableGen::emptyAndFailedTables()
{
    // Runs a two-column list without sorting; leaving out the series gives a table with no
    // elements.
    const auto list = [](bool total, bool percent, TableSeries s = {}) {
        return assembleSummaryTable(
            definition(TableShape::TwoColumnList, total, percent, false), std::move(s), {});
    };
    // No element: with totals, a lone total row of zeros; without, no table.
    QCOMPARE(list(true, false).exportRows,
        (QVector<QStringList> { { "Elemento", "Valor" }, { "Total", "0" } }));
    QCOMPARE(list(true, true).rows, (QVector<QStringList> { { "Total", "0.0" } }));
    QVERIFY(!tableError([&] { list(false, false); }).isEmpty());
    // A matrix with no elements is an error even when totals are asked for, unlike a list, which
    // still gets its total row.
    QVERIFY(!tableError([&] {
        assembleSummaryTable(definition(TableShape::YearMatrix, true, false, false), {}, {});
    }).isEmpty());
    // Counts that add up to 0 have no percentages, in a list column or a matrix row.
    QVERIFY(tableError([&] { list(true, true, listSeries({ 0, 0 })); }).contains("Valor"));
    // The error names what has no shares: the column header in a list, since shares there are
    // taken down a column, and the row label in a matrix, where they are taken along a row.
    TableSeries zeroRow;
    zeroRow.x = QStringList { "Nada" };
    zeroRow.perYear = { { 0, 0 } };
    zeroRow.years = { 2000, 2001 };
    QVERIFY(tableError([&] {
        assembleSummaryTable(definition(TableShape::YearMatrix, false, true, false), zeroRow, {});
    }).contains("Nada"));

    // No visible case: the year range is empty.
    Corpus corpus(smallCorpus());
    // A test that refuses every row, installed in the place of one criterion, empties the proxy
    // while the corpus stays loaded.
    SearchFilter nothing;
    nothing.set(
        SearchPart::of(criteria::NroSent), RowTest::of([](const CaseRow &) { return false; }));
    corpus.proxy.setFilter(nothing);
    // Both a list by year and a matrix by year must give no elements, rather than fail when there
    // is no first or last year.
    QCOMPARE(generateTableData(0, corpus.proxy).x, QStringList());
    QCOMPARE(generateTableData(9, corpus.proxy).x, QStringList());

    // A year range too wide to list stops the table (it would exhaust memory).
    CaseRow early, late;
    // Each year fits an int, but the distance between them, 4000000000, does not fit a 32-bit one,
    // so a width worked out in int would overflow.
    early.year = -2000000000;
    late.year = 2000000000;
    const CaseTable wide({ early, late });
    QVERIFY(tableError([&] {
        tableSeries(TableKindId::FormulasPerYear, wide.all());
    }).contains("2000000000"));
}

void TestTableGen::sortIsStableWithSecondKey()
{
    // Largest first by the value, then by the second value; equal keys keep generated order.
    const SummaryTable three
        = assembleSummaryTable(definition(TableShape::ThreeColumnList, false, false, true),
            listSeries({ 1, 2, 1, 2, 1 }, { 5, 0, 7, 0, 5 }), {});
    QStringList order;
    for (const QStringList &row : three.rows)
        order << row.first();
    QCOMPARE(order, (QStringList { "e2", "e4", "e3", "e1", "e5" }));
    const SummaryTable two = assembleSummaryTable(
        definition(TableShape::TwoColumnList, false, false, true), listSeries({ 1, 3, 1, 3 }), {});
    QCOMPARE(two.rows,
        (QVector<QStringList> { { "e2", "3" }, { "e4", "3" }, { "e1", "1" }, { "e3", "1" } }));
}

void TestTableGen::cutToNKeepsTotalLastAndExportsAll()
{
    std::vector<int> counts;
    // The counts rise, so the generated order is the exact reverse of the sorted one, and a table
    // left unsorted can't pass.
    for (int i = 1; i <= 45; ++i)
        counts.push_back(i);
    TableDefinition d = definition(TableShape::TwoColumnList, true, false, true, 30);
    d.nombre = QStringLiteral("Fórmulas");
    const SummaryTable t = assembleSummaryTable(d, listSeries(counts), {});
    QCOMPARE(t.title, QStringLiteral("Fórmulas -acotado a 30 elementos-"));
    // 30 element rows, the largest first, then the total row, which is neither sorted nor cut.
    QCOMPARE(t.rows.size(), 31);
    QCOMPARE(t.rows.first(), (QStringList { "e45", "45" }));
    // The thirtieth largest count of 1 to 45 is 45 - 29 = 16.
    QCOMPARE(t.rows.at(29), (QStringList { "e16", "16" }));
    // The total covers the elements cut from view too: 1 + 2 + ... + 45 = 1035.
    QCOMPARE(t.rows.last(), (QStringList { "Total", "1035" }));
    QCOMPARE(t.exportRows.size(), 1 + 45 + 1);
    // Row 0 of the export holds the headers, so row 45 is the last element. It is e1, which shows
    // that the export of a list is sorted though not cut.
    QCOMPARE(t.exportRows.at(45), (QStringList { "e1", "1" }));
    QCOMPARE(t.exportRows.last(), t.rows.last());

    // Not sorted, or no more rows than N: no cut and the plain title.
    d.sortOrNot = false;
    QCOMPARE(assembleSummaryTable(d, listSeries(counts), {}).rows.size(), 46);
    d.sortOrNot = true;
    d.printSpecificNumberofN = 45;
    QCOMPARE(assembleSummaryTable(d, listSeries(counts), {}).title, QStringLiteral("Fórmulas"));
}

void TestTableGen::yearMatrixDrawnSortedExportedInOrder()
{
    TableSeries s;
    s.x = QStringList { "A", "B", "C \"citada\"" };
    // The row totals are 1, 4 and 3, so sorting and cutting to 2 shows B, then C, and drops A.
    s.perYear = { { 1, 0 }, { 2, 2 }, { 0, 3 } };
    s.years = { 1999, 2000 };
    const SummaryTable t
        = assembleSummaryTable(definition(TableShape::YearMatrix, true, false, true, 2), s, {});
    QCOMPARE(t.headers, (QStringList { "1999", "2000", "Total" }));
    // A matrix keeps its row labels apart from its cells, so its headers hold the years and the
    // total but no name for the label column.
    QCOMPARE(t.rowLabels, (QStringList { "B", "C \"citada\"" }));
    QCOMPARE(t.rows, (QVector<QStringList> { { "2", "2", "4" }, { "0", "3", "3" } }));
    // Unlike a list, a matrix is exported in generated order, here A, B, C. The label column has
    // an empty header, hence the leading tab, and a label with quotes is itself quoted, with its
    // inner quotes doubled.
    QCOMPARE(writeTsv(t.exportRows),
        QStringLiteral("\t1999\t2000\tTotal\r\n"
                       "A\t1\t0\t1\r\n"
                       "B\t2\t2\t4\r\n"
                       "\"C \"\"citada\"\"\"\t0\t3\t3\r\n"));
    // Shares of each row, the total column summing them.
    const SummaryTable p
        = assembleSummaryTable(definition(TableShape::YearMatrix, true, true, false), s, {});
    QCOMPARE(p.headers, t.headers);
    // Row B is 2 and 2 out of 4, so 50.0 each. The shares are of the row, not of the column, where
    // 2 of 3 would give 66.67 for 1999.
    QCOMPARE(p.rows.at(1), (QStringList { "50.0", "50.0", "100.0" }));
}

void TestTableGen::conversionOfElements()
{
    TableDefinition d = definition(TableShape::TwoColumnList, true, false, false);
    d.conversionList = 1;
    TableSeries s;
    s.x = QStringList { "5", "99", "" };
    s.y = { 2, 1, 1 };
    // Each pair is an element and the text that replaces it. The three elements cover a match, one
    // the list lacks, which stays "99", and the empty one, which can be matched too. The pair for
    // "Total" must have no effect, as the total row is not an element.
    const ConversionList list { { "5", "Art. 5" }, { "", "Ninguno" }, { "Total", "No" } };
    const SummaryTable t = assembleSummaryTable(d, s, list);
    QCOMPARE(t.exportRows,
        (QVector<QStringList> { { "Elemento", "Valor" }, { "Art. 5", "2" }, { "99", "1" },
            { "Ninguno", "1" }, { "Total", "4" } }));
    // Only the whole text matches: "5" with a trailing blank is not "5" and comes back unchanged.
    QCOMPARE(convertValuesWithConvList(list, QStringLiteral("5 ")), QStringLiteral("5 "));
}

void TestTableGen::definitionsFromFiles()
{
    fixture::Workspace ws;
    // The shipped definitions: thirteen, each readable and in the shape of its kind.
    QCOMPARE(getNamesFromJson(QStringLiteral("table_data.json")).size(), kTableKindCount);
    for (int kind = 0; kind < kTableKindCount; ++kind) {
        const TableDefinition d = readTableDefinition(kind);
        QCOMPARE(d.shape(), kTableKinds[static_cast<size_t>(kind)].shape);
        QCOMPARE(d.headers.size(), d.shape() == TableShape::YearMatrix ? 1 : d.totalCols);
        // 0 means that the table converts nothing, so there is no list to read.
        if (d.conversionList != 0)
            QVERIFY(!readConversionList(d.conversionList).isEmpty());
    }
    // Names in file order; generation by member name.
    ws.writeFile(QStringLiteral("table_data.json"),
        R"({"10": {"Nombre": "diez"}, "9": {"Nombre": "nueve"}, "0": {"Nombre": "cero"}})");
    // The members are written neither in numeric nor in alphabetical order, so any sorting while
    // reading would show.
    QCOMPARE(getNamesFromJson(QStringLiteral("table_data.json")),
        (QStringList { "diez", "nueve", "cero" }));
    // 9 is looked up as the member named "9", here the second of three, and not as a position,
    // which this file would not have.
    QVERIFY(readJson(QStringLiteral("table_data.json"), 9)["Nombre"] == "nueve");
}

void TestTableGen::definitionErrors()
{
    // One faulty definitions file: edit breaks the shipped document in one way, and building table
    // kind from it must fail with a message that holds every text in mentions.
    struct Case {
        const char *name;
        int kind;
        std::function<void(json &)> edit;
        QStringList mentions; // the diagnostic names the file, the definition and the member
    };
    // Some edits leave a document that is fine in itself and fails only against the kind: 3
    // columns are a valid shape but not for kind 6, a matrix; the elements of kind 0 are years,
    // which can't be converted; and member "13" is a good copy of "12" with no kind behind it.
    const std::vector<Case> cases {
        { "missing header", 3, [](json &d) { d["3"].erase("NameCol2"); },
            { "table_data.json", "\"3\"", "NameCol2" } },
        { "matrix without NameCol1", 6, [](json &d) { d["6"].erase("NameCol1"); },
            { "\"6\"", "NameCol1" } },
        { "missing flag", 0, [](json &d) { d["0"].erase("Total"); }, { "\"0\"", "Total" } },
        { "flag of the wrong type", 5, [](json &d) { d["5"]["sortOrNot"] = "1"; },
            { "\"5\"", "sortOrNot" } },
        { "unknown shape", 1, [](json &d) { d["1"]["TotalCols"] = 4; }, { "\"1\"", "TotalCols" } },
        { "shape of another kind", 6, [](json &d) { d["6"]["TotalCols"] = 3; },
            { "\"6\"", "matriz" } },
        { "conversion of years", 0, [](json &d) { d["0"]["ConversionList"] = 1; },
            { "\"0\"", "ConversionList" } },
        { "negative N", 5, [](json &d) { d["5"]["PrintSpecificNumberofN"] = -3; },
            { "PrintSpecificNumberofN" } },
        { "member beyond 12", 13, [](json &d) { d["13"] = d["12"]; }, { "\"13\"" } },
        { "no member for the index", -1, [](json &) {}, { "table_data.json", "\"-1\"" } },
        { "conversion list not in its file", 7, [](json &d) { d["7"]["ConversionList"] = 4; },
            { "conversionlists.json", "\"4\"" } },
    };
    Corpus corpus(smallCorpus());
    // The original is read from the source tree, because the copy in the workspace is overwritten
    // by each case below.
    QFile shipped(QStringLiteral(VORANZEV_SOURCE_RESOURCES "/table_data.json"));
    QVERIFY(shipped.open(QIODevice::ReadOnly));
    const json original = json::parse(shipped.readAll().toStdString());
    for (const Case &c : cases) {
        // Each case edits a fresh copy, so faults don't pile up and hide one another.
        json doc = original;
        c.edit(doc);
        corpus.ws.writeFile(
            QStringLiteral("table_data.json"), QByteArray::fromStdString(doc.dump()));
        const QString error
            = tableError([&] { buildSummaryTable(c.kind, visibleRows(corpus.proxy)); });
        // If the table were built after all, error would be empty and the first text looked for
        // would be missing, so an accepted fault fails here as well.
        for (const QString &m : c.mentions)
            QVERIFY2(error.contains(m), qPrintable(QStringLiteral("%1: %2").arg(c.name, error)));
    }
}

void TestTableGen::conversionFileOnlyWhenNamed()
{
    Corpus corpus(smallCorpus());
    // remove() answers false when the file was not there, so the test can't go on without having
    // taken it away itself.
    QVERIFY(QFile::remove(corpus.ws.path(QStringLiteral("conversionlists.json"))));
    // Kind 3 converts nothing and must work without the file; its rows are the three topics of the
    // corpus. Kind 7 names a list, so the same missing file must stop it, with the file's name in
    // the message.
    QCOMPARE(buildSummaryTable(3, visibleRows(corpus.proxy)).rows.size(), 3);
    QVERIFY(tableError([&] {
        buildSummaryTable(7, visibleRows(corpus.proxy));
    }).contains("conversionlists.json"));
}

QTEST_MAIN(TestTableGen)
#include "tst_tablegen.moc"
