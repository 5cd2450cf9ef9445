// Chart aggregation and the plotting helpers, without widgets: counted series from the visible
// cases, label wrapping, whole-number ticks, legend placement, pie slices, label margins.
#include "analysis/chartdata.h"
#include "charts/chartdraw.h"
#include "charts/chartkinds.h"
#include "plot/labelwrap.h"
#include "charts/ticks.h"
#include "data/database.h"
#include "data/textutil.h"
#include "data/tablemodel.h"
#include "data/yearspan.h"
#include "plot/legendplacement.h"
#include "plot/noticelabel.h"
#include "plot/pieplot.h"
#include "plot/tightlayout.h"
#include "filtering/customsortfilterproxymodel.h"
#include "filtering/visiblerows.h"
#include "support/fixture.h"

#include <QAbstractItemModelTester>
#include <QFontMetricsF>
#include <QtTest>

#include <climits>

using namespace schema::col;

// Checks the figures behind the charts as plain values: cases, texts, ranges or obstacles go in,
// and counted series, wrapped lines, tick lists or legend places come out, with no chart drawn.
// Aggregation takes the longest path: VisibleCases stores rows in a workspace database, loads them
// back through the model and the filtering proxy, and aggregate() turns what the proxy shows into
// a ChartData variant to compare. The other helpers are called directly with literal input. Data
// tables carry the variant, the legend place and the obstacles as QVariant, which needs the
// metatype declarations here. A slot and its table share column names and types, so the two must
// change together.
Q_DECLARE_METATYPE(ChartData)
Q_DECLARE_METATYPE(LegendLocation)
Q_DECLARE_METATYPE(LegendObstacles)

namespace {

// A case of the given year with one column set; tests list them as (year, value).
using Cases = QList<QPair<int, QString>>;

// Both ends are included: years(1982, 1984) gives 1982, 1983, 1984. A last year below the first
// gives an empty vector.
std::vector<int> years(int first, int last)
{
    std::vector<int> result;
    for (int y = first; y <= last; ++y)
        result.push_back(y);
    return result;
}

// Counts over years(first, last) that are zero but for the given years.
std::vector<int> sparse(int first, int last, const std::map<int, int> &nonZero)
{
    // One entry per year keeps the result in step, index by index, with years(first, last):
    // sparse(1990, 1993, {{1993, 1}}) gives 0, 0, 0, 1. A key outside the span is dropped without
    // notice.
    std::vector<int> result;
    // count() is asked first because at() throws for a year that the map lacks.
    for (int y = first; y <= last; ++y)
        result.push_back(nonZero.count(y) ? nonZero.at(y) : 0);
    return result;
}

QPolygonF poly(const QVector<QPointF> &points)
{
    return QPolygonF(points);
}

// An aggregation operation over the cases that the proxy shows, as the chart window computes it.
ChartData aggregate(const CustomSortFilterProxyModel &proxy, int operation, const QVariant &aux)
{
    // The cast does not check the number, so the table can also pass 10, for which it expects no
    // result.
    return chartSeries(visibleRows(proxy), static_cast<ChartOperation>(operation), aux);
}

// Used for the failure message only. An empty variant, and an alternative not tried here such as
// FormulaSeries, both come out as "no result".
QString describe(const ChartData &data)
{
    const auto ints = [](const std::vector<int> &v) {
        QStringList parts;
        for (int i : v)
            parts << QString::number(i);
        return parts.join(QLatin1Char(','));
    };
    if (const auto *l = std::get_if<LabelCounts>(&data))
        return QStringLiteral("labels [%1] counts [%2]")
            .arg(l->labels.join(QLatin1Char('|')), ints(l->counts));
    if (const auto *y = std::get_if<YearCounts>(&data))
        return QStringLiteral("years [%1] counts [%2]").arg(ints(y->years), ints(y->counts));
    if (const auto *p = std::get_if<YearPairCounts>(&data))
        return QStringLiteral("years [%1] first [%2] second [%3]")
            .arg(ints(p->years), ints(p->first), ints(p->second));
    return QStringLiteral("no result");
}

// Visible cases over a real database, with one more case that the proxy hides: it must
// never be counted.
struct VisibleCases {
    // Members are destroyed in reverse order of declaration, so the proxy goes before its source
    // model, and the database before the workspace that wrote its cases. Keep this order.
    fixture::Workspace ws;
    std::unique_ptr<Database> db;
    std::unique_ptr<TableModel> model;
    CustomSortFilterProxyModel proxy;

    VisibleCases(int column, const Cases &cases)
    {
        std::vector<fixture::Row> rows;
        for (int i = 0; i < cases.size(); ++i) {
            // The index makes each ID distinct, so cases that share year and value remain separate
            // rows.
            fixture::Row row = fixture::makeRow(QStringLiteral("C-%1").arg(i), cases[i].first);
            // Set after makeRow, so the case's value replaces whatever the builder put in that
            // column.
            row[static_cast<size_t>(column)] = cases[i].second;
            rows.push_back(row);
        }
        // The year 1999 lies outside the years of the operation 0 and 6 cases that end earlier, so
        // a leak would also stretch their span: 1990 to 1993 would run on to 1999.
        fixture::Row hidden = fixture::makeRow(QStringLiteral("oculto"), 1999);
        // Sharing the first case's value makes a leak raise an expected count: the five "Perú" of
        // operation 4 would become six. Without cases the row still exists, so "no rows" means
        // that nothing is visible, not that the table is empty.
        hidden[static_cast<size_t>(column)]
            = cases.isEmpty() ? QStringLiteral("x") : cases.front().second;
        rows.push_back(hidden);
        // The rows must be stored before the database is opened and read; the test then counts
        // cases as they come back from storage, not as built above.
        ws.writeCases(rows);
        db = std::make_unique<Database>(QStringLiteral("basededatos.db"));
        LoadedCases loaded = loadCases(*db);
        model = std::make_unique<TableModel>(std::move(loaded.rows), std::move(loaded.ids));
        // A Qt proxy does not own its source model; the unique_ptr above does.
        proxy.setSourceModel(model.get());
        SearchFilter hide;
        // The predicate answers true for rows to keep, so only the row with the ID "oculto" is
        // filtered out.
        hide.set(SearchPart::of(criteria::NroSent),
            RowTest::of([](const CaseRow &r) { return r.text(ID) != QLatin1String("oculto"); }));
        proxy.setFilter(hide);
    }
};

} // namespace

// QtTest runs the private slots in the order declared. A slot ending in _data is not a test: it
// fills the table from which the slot of the same name is run once per row.
class TestChartData : public QObject {
    Q_OBJECT
private slots:
    void yearSpanBound_data();
    void yearSpanBound();
    void aggregation_data();
    void aggregation();
    void formulasToDrawAreCheckedAndPresentInCodePointOrder();
    void wrapLabel_data();
    void wrapLabel();
    void wrapToPixels();
    void seriesLooksDiffer();
    void wholeNumberTicks_data();
    void wholeNumberTicks();
    void wholeNumberTicksKeepTheirLimit();
    void legendBadness();
    void bestLegendLocation_data();
    void bestLegendLocation();
    void pieSlices();
    void labelMargins();
    void noticeLines_data();
    void noticeLines();
};

void TestChartData::aggregation_data()
{
    // QtTest requires each streamed value to have its column's exact type, hence the int() around
    // column constants and the ChartData() around expectations.
    QTest::addColumn<int>("operation");
    QTest::addColumn<QVariant>("aux");
    QTest::addColumn<int>("column");
    QTest::addColumn<Cases>("cases");
    QTest::addColumn<ChartData>("expected");
    // Labels and counts are parallel lists: the count at an index belongs to the label at that
    // index.
    const auto labels = [](QStringList l, std::vector<int> c) {
        return ChartData(LabelCounts { l, c });
    };

    QTest::newRow("op 0: gap years count 0")
        << 0 << QVariant() << int(Caratula) << Cases { { 1990, "" }, { 1990, "" }, { 1993, "" } }
        << ChartData(YearCounts { { 1990, 1991, 1992, 1993 }, { 2, 0, 0, 1 } });
    QTest::newRow("op 0: no rows")
        << 0 << QVariant() << int(Caratula) << Cases {} << ChartData(YearCounts {});
    // Items are split first, then each is cut at its first period. "Autonomía. Valor sustantivo."
    // counts under both items, which brings "Valor sustantivo" to 2, and "Art.5 de la CADH."
    // becomes "Art". Only the exact "No aplica." is skipped; without its period it is counted.
    QTest::newRow("op 1: cut at the first period, skip 'No aplica.', ascending labels")
        << 1 << QVariant() << int(DignidadIndividuo)
        << Cases { { 2000, "Valor sustantivo." }, { 2000, "No aplica." }, { 2000, "No aplica" },
               { 2000, "Autonomía. Valor sustantivo." }, { 2000, "Art.5 de la CADH." },
               { 2000, "" } }
        << labels({ "", "Art", "Autonomía", "No aplica", "Valor sustantivo" }, { 1, 1, 1, 1, 2 });
    QTest::newRow("op 2: column 19")
        << 2 << QVariant() << int(DignidadRol)
        << Cases { { 2000, "Límite." }, { 2000, "Fundamento. Límite." } }
        << labels({ "Fundamento", "Límite" }, { 1, 2 });
    // All four cases hold "Fondo": one beside another item, one with a leading space, one with
    // empty items after it, one with a final period. Hence the count of 4.
    QTest::newRow("op 3: semicolon items trimmed, no empty items")
        << 3 << QVariant() << int(TipoSentenciaSimplificado)
        << Cases { { 2000, "Fondo;Reparaciones y Costas" }, { 2000, " Fondo" }, { 2000, "Fondo;;" },
               { 2000, "Fondo." } }
        << labels({ "Fondo", "Reparaciones y Costas" }, { 4, 1 });
    // "Chile" comes before "Argentina" in the input and both have 2 cases, so their order in the
    // result can only come from the tie rule.
    QTest::newRow("op 4: by count, ties in code-point order")
        << 4 << QVariant() << int(Pais)
        << Cases { { 2000, "Perú" }, { 2000, "Chile" }, { 2000, "Perú" }, { 2000, "Argentina" },
               { 2000, "Perú" }, { 2000, "Chile" }, { 2000, "Perú" }, { 2000, "Argentina" },
               { 2000, "Perú" } }
        << labels({ "Perú", "Argentina", "Chile" }, { 5, 2, 2 });
    // Five of the six cases name Perú. "Perú. Perú." adds one, not two, and "Chile. Perú." adds
    // one to each State. The empty value is a label of its own and sorts before "Chile" in the tie
    // at 1.
    QTest::newRow("op 4: a State however punctuated, once per case")
        << 4 << QVariant() << int(Pais)
        << Cases { { 2000, "Perú." }, { 2000, "Perú" }, { 2000, " Perú " },
               { 2000, "Chile. Perú." }, { 2000, "Perú. Perú." }, { 2000, "" } }
        << labels({ "Perú", "", "Chile" }, { 5, 1, 1 });
    // Nothing is split or trimmed here, so "Sí" and "Sí." remain two labels.
    QTest::newRow("op 5: whole values")
        << 5 << QVariant() << int(MencionesDignidad)
        << Cases { { 2000, "Sí" }, { 2000, "No" }, { 2000, "Sí." }, { 2000, "No" } }
        << labels({ "No", "Sí", "Sí." }, { 2, 1, 1 });
    QTest::newRow("op 6: two series over the same years")
        << 6 << QVariant() << int(MencionesDignidad) << Cases { { 1995, "Sí" }, { 1992, "No" } }
        << ChartData(YearPairCounts { { 1992, 1993, 1994, 1995 }, { 0, 0, 0, 1 }, { 1, 0, 0, 0 } });
    // The first list counts values equal to "Sí", the second all others. The year 2000 has one of
    // each, so it shows 1 in both lists; 2001 shows 1 and 0.
    QTest::newRow("op 6: only 'Sí' rows; 'Sí.' counts as other")
        << 6 << QVariant() << int(MencionesDignidad)
        << Cases { { 2001, "Sí" }, { 2000, "Sí" }, { 2000, "Sí." } }
        << ChartData(YearPairCounts { { 2000, 2001 }, { 1, 1 }, { 1, 0 } });
    // Unlike operation 0, which gives an empty YearCounts without rows, this one gives an empty
    // variant.
    QTest::newRow("op 6: no rows, no result")
        << 6 << QVariant() << int(MencionesDignidad) << Cases {} << ChartData(std::monostate());
    QTest::newRow("op 7: 'X' and 'X ' are one label, empty value one empty label")
        << 7 << QVariant() << int(DignidadSujeto)
        << Cases { { 2000, "A. B." }, { 2000, "A" }, { 2000, "A " }, { 2000, "" } }
        << labels({ "A", "", "B" }, { 3, 1, 1 });
    // With aux 1 two entries remain. "Trato digno" has 2 cases; "Existencia digna" and "Vida
    // digna" tie at 1, and the cut falls between them, so E stays and V goes.
    QTest::newRow("op 8: aux keeps aux + 1 entries, ties cut in code-point order")
        << 8 << QVariant(1) << int(FormulasAbreviadas)
        << Cases { { 2000, "Vida digna. Trato digno." },
               { 2000, "Trato digno. Existencia digna." } }
        << labels({ "Trato digno", "Existencia digna" }, { 2, 1 });
    // Zero is the exception to the aux + 1 rule: it sets no limit rather than keeping one entry.
    QTest::newRow("op 8: aux 0 keeps all")
        << 8 << QVariant(0) << int(FormulasAbreviadas) << Cases { { 2000, "B. A. C." } }
        << labels({ "A", "B", "C" }, { 1, 1, 1 });
    // The second 1990 case repeats the formula but adds one, so 1990 has 2. The 1993 formula only
    // begins with the wanted words and adds nothing. The case of 2020 pushes the end of the span
    // past 2018.
    QTest::newRow("op 9: whole items only, once per row, 1982 to 2018 at least")
        << 9 << QVariant("Vida digna") << int(FormulasAbreviadas)
        << Cases { { 1990, "Vida digna." }, { 1990, "Vida digna. Vida digna." },
               { 1993, "Vida digna de los reclusos." }, { 2020, "Trato digno. Vida digna" } }
        << ChartData(
               YearCounts { years(1982, 2020), sparse(1982, 2020, { { 1990, 2 }, { 2020, 1 } }) });
    QTest::newRow("op 9: years inside the corpus span")
        << 9 << QVariant("X") << int(FormulasAbreviadas) << Cases { { 2000, "X." } }
        << ChartData(YearCounts { years(1982, 2018), sparse(1982, 2018, { { 2000, 1 } }) });
    QTest::newRow("unknown operation") << 10 << QVariant() << int(Caratula)
                                       << Cases { { 2000, "" } } << ChartData(std::monostate());
}

void TestChartData::aggregation()
{
    QFETCH(int, operation);
    QFETCH(QVariant, aux);
    QFETCH(int, column);
    QFETCH(Cases, cases);
    QFETCH(ChartData, expected);
    VisibleCases visible(column, cases);
    // Watches the proxy for breaches of Qt's model contract while it is read, and reports them as
    // failures of this test.
    QAbstractItemModelTester tester(
        &visible.proxy, QAbstractItemModelTester::FailureReportingMode::QtTest);
    // Checked before the counts, so that a hidden case that shows, or a visible one that is lost,
    // is reported as a filter fault and not as a wrong count.
    QCOMPARE(visible.proxy.rowCount(), cases.size());
    const ChartData actual = aggregate(visible.proxy, operation, aux);
    // The variant has no printed form of its own for QCOMPARE, so describe() spells out both
    // sides.
    QVERIFY2(actual == expected,
        qPrintable(describe(actual) + QStringLiteral(" instead of ") + describe(expected)));
}

void TestChartData::formulasToDrawAreCheckedAndPresentInCodePointOrder()
{
    VisibleCases visible(
        FormulasAbreviadas, { { 1990, "b. a. É." }, { 2000, "B. Z." }, { 2001, "a" } });
    // "Ausente" is checked but not present; "Z" present but not checked.
    const ChartData data
        = chartData(13, visibleRows(visible.proxy), { "É", "a", "Ausente", "b", "B" });
    const auto *series = std::get_if<FormulaSeries>(&data);
    QVERIFY(series);
    QStringList names;
    for (const NamedYearCounts &s : *series) {
        names << s.name;
        // Each line of the combined chart must equal operation 9 run for its formula alone, span
        // included, so the two ways of counting cannot drift apart.
        QCOMPARE(ChartData(s.counts), aggregate(visible.proxy, 9, s.name));
    }
    // In code points capitals precede small letters and accented ones follow both: B is 66, a 97,
    // b 98 and É 201. A locale-aware sort would put them in another order.
    QCOMPARE(names, (QStringList { "B", "a", "b", "É" }));
    // With nothing checked the result is still a FormulaSeries, of size zero; std::get would throw
    // on any other alternative.
    QCOMPARE(
        std::get<FormulaSeries>(chartData(13, visibleRows(visible.proxy), {})).size(), size_t(0));
}

void TestChartData::wrapLabel_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("width");
    QTest::addColumn<QString>("expected");
    QTest::newRow("country at its spaces")
        << "República Dominicana" << 10 << "República\nDominicana";
    // "Trinidad y" takes 10 characters, and adding " Tobago" would make 17, over the width of 15.
    QTest::newRow("as many words as fit") << "Trinidad y Tobago" << 15 << "Trinidad y\nTobago";
    QTest::newRow("long word stands whole") << "Interamericana" << 10 << "Interamericana";
    QTest::newRow("long word on a line of its own")
        << "Comisión Interamericana" << 10 << "Comisión\nInteramericana";
    QTest::newRow("long word after a full line") << "ab cdefg h" << 3 << "ab\ncdefg\nh";
    QTest::newRow("long word after its hyphen")
        << "Organización-Interamericana" << 10 << "Organización-\nInteramericana";
    // The break opportunity after the hyphen is used because "Estado-parte" has 12 characters.
    // "parte obligado" would have 14, so the last word moves down too.
    QTest::newRow("after an inner hyphen")
        << "Estado-parte obligado" << 10 << "Estado-\nparte\nobligado";
    // A hyphen between digits gives no break opportunity, so "1-2" stays whole and only the space
    // breaks.
    QTest::newRow("no break at other hyphens") << "1-2 x" << 3 << "1-2\nx";
    QTest::newRow("tabs and line breaks are spaces") << "a\tb\nc" << 80 << "a b c";
    QTest::newRow("spaces around breaks dropped") << "ab   cd" << 3 << "ab\ncd";
    // Each of these letters takes two UTF-16 units. Counted by units the first pair would be 4
    // wide and exceed the width of 2; counted by code points it fits exactly.
    QTest::newRow("code points, not UTF-16 units")
        << QString::fromUtf8("\U0001D504\U0001D505 \U0001D506") << 2
        << QString::fromUtf8("\U0001D504\U0001D505\n\U0001D506");
    QTest::newRow("empty") << "" << 10 << "";
    QTest::newRow("all spaces") << "   " << 10 << "";
}

void TestChartData::wrapLabel()
{
    QFETCH(QString, text);
    QFETCH(int, width);
    QFETCH(QString, expected);
    // The leading :: is needed: inside the class the bare name finds this slot, which takes no
    // arguments. The same holds for the other helpers called this way.
    QCOMPARE(::wrapLabel(text, width), expected);
}

// Wrapped to a width in pixels: whole words per line; a word wider than the room alone on its
// line, shortened with "…" (never cut across lines).
void TestChartData::wrapToPixels()
{
    QFont font;
    font.setPixelSize(12);
    const QFontMetricsF metrics(font);
    const QString text = QStringLiteral("Comisión Interamericanísimamente de Derechos Humanos");
    // The room is measured from the font rather than fixed, with one pixel to spare. "de Derechos"
    // fits, but adding "Humanos" does not, which gives the last two lines.
    const double room = metrics.horizontalAdvance(QStringLiteral("Derechos Humanos")) + 1;
    const QStringList lines = ::wrapToPixels(text, room, metrics).split(QLatin1Char('\n'));
    QCOMPARE(lines.size(), 4);
    QCOMPARE(lines[0], QStringLiteral("Comisión"));
    // Where the word is cut depends on the installed font, so only its start and the ellipsis are
    // checked.
    QVERIFY(lines[1].startsWith(QStringLiteral("Inter")) && lines[1].endsWith(QStringLiteral("…")));
    QCOMPARE(lines[2], QStringLiteral("de Derechos"));
    QCOMPARE(lines[3], QStringLiteral("Humanos"));
    for (const QString &line : lines)
        QVERIFY(metrics.horizontalAdvance(line) <= room);
    // "(sin dato)" holds a no-break space: it is never cut in two.
    QCOMPARE(::wrapLabel(text::missingText() + QStringLiteral(" 0.25%"), 4),
        text::missingText() + QStringLiteral("\n0.25%"));
}

// Beyond the ten colours, series differ by marker and dash: no two of 240 share all three.
void TestChartData::seriesLooksDiffer()
{
    QSet<QString> looks;
    for (size_t i = 0; i < 240; ++i) {
        const SeriesLook look = seriesLook(i, colourCycle());
        // The colour repeats every ten series: index 13 has the colour of index 3 and must differ
        // from it in marker or dash.
        QCOMPARE(look.colour, colourCycle()[i % 10]);
        looks.insert(QStringLiteral("%1 %2 %3")
                         .arg(look.colour.name())
                         .arg(int(look.marker))
                         .arg(int(look.dash)));
    }
    // The set drops duplicates, so 240 entries mean 240 distinct looks. With ten colours that
    // takes 24 marker and dash pairs for each colour.
    QCOMPARE(looks.size(), 240);
    QCOMPARE(seriesLook(3, colourCycle()).marker, QCPScatterStyle::ssCircle);
    QCOMPARE(seriesLook(3, colourCycle()).dash, Qt::SolidLine);
}

void TestChartData::wholeNumberTicks_data()
{
    QTest::addColumn<double>("vmin");
    QTest::addColumn<double>("vmax");
    QTest::addColumn<int>("intervals");
    QTest::addColumn<QVector<double>>("inside");
    QVector<double> everyYear, everyFourth;
    for (int y = 1982; y <= 2018; ++y)
        everyYear << y;
    for (int y = 1984; y <= 2016; y += 4)
        everyFourth << y;
    // Ten intervals over a range of 3 would allow steps smaller than 1; whole counts forbid them.
    QTest::newRow("small counts: no halves") << 0.0 << 3.0 << 10 << QVector<double> { 0, 1, 2, 3 };
    QTest::newRow("reversed range") << 3.0 << 0.0 << 10 << QVector<double> { 0, 1, 2, 3 };
    QTest::newRow("years, 38 intervals") << 1982.0 << 2018.0 << 38 << everyYear;
    // The range covers 36 years. A step of 3 would need 12 intervals, over the limit of 10, so the
    // step is 4, and the ticks fall on multiples of 4 from 1984 to 2016.
    QTest::newRow("years, 10 intervals") << 1982.0 << 2018.0 << 10 << everyFourth;
    // Ten intervals over 49.85 need a step of nearly 5, rounded up to 5. The tick at 50 lies above
    // the range, so 45 is the last one inside.
    QTest::newRow("counts to 47") << 0.0 << 49.85 << 10
                                  << QVector<double> { 0, 5, 10, 15, 20, 25, 30, 35, 40, 45 };
}

void TestChartData::wholeNumberTicks()
{
    QFETCH(double, vmin);
    QFETCH(double, vmax);
    QFETCH(int, intervals);
    QFETCH(QVector<double>, inside);
    QVector<double> shown;
    // The list may reach past the range, so only ticks within it are compared. Taking min and max
    // lets the reversed row use the same test.
    for (double t : ::wholeNumberTicks(vmin, vmax, intervals)) {
        if (t >= std::min(vmin, vmax) && t <= std::max(vmin, vmax))
            shown << t;
    }
    QCOMPARE(shown, inside);
}

void TestChartData::wholeNumberTicksKeepTheirLimit()
{
    for (const auto &[lo, hi] : std::vector<std::pair<double, double>> {
             { 0, 1 }, { 0, 7 }, { -3, 250 }, { 1980.2, 2019.8 }, { 0, 144 }, { 0.2, 0.7 } }) {
        for (int n : { 1, 2, 5, 10, 31, 38 }) {
            const QVector<double> ticks = ::wholeNumberTicks(lo, hi, n);
            // Must come first, since the step is read from the first two ticks.
            QVERIFY(ticks.size() >= 2);
            const double step = ticks[1] - ticks[0];
            int inside = 0;
            for (int i = 0; i < ticks.size(); ++i) {
                inside += ticks[i] >= lo && ticks[i] <= hi;
                if (i > 0)
                    QVERIFY(std::abs(ticks[i] - ticks[i - 1] - step) < 1e-9);
                // Whole ticks are required only where the range holds at least two whole numbers.
                // For 0.2 to 0.7 the difference is 0 - 1 = -1, so fractions are allowed; for
                // 1980.2 to 2019.8 it is 2019 - 1981 = 38.
                if (std::floor(hi) - std::ceil(lo) >= 1)
                    QCOMPARE(ticks[i], std::round(ticks[i]));
            }
            // Intervals are one fewer than ticks: with n = 5, six ticks inside the range pass and
            // seven fail.
            QVERIFY2(inside - 1 <= n || inside <= 2,
                qPrintable(QStringLiteral("%1..%2 n=%3").arg(lo).arg(hi).arg(n)));
        }
    }
}

void TestChartData::legendBadness()
{
    const QRectF box(100, 100, 50, 50);
    LegendObstacles o;
    o.lines.push_back(
        poly({ { 110, 110 }, { 120, 120 }, { 150, 130 } })); // two vertices strictly inside
    o.lines.push_back(poly({ { 0, 125 }, { 300, 125 } })); // crosses, no vertex inside
    o.lines.push_back(poly({ { 0, 0 }, { 10, 10 } })); // far away
    o.bars.push_back(QRectF(140, 140, 20, 20)); // overlaps
    // Starts at x = 150, exactly where the box ends: a shared edge without shared area.
    o.bars.push_back(QRectF(150, 100, 10, 50)); // touches only
    // The negative height runs upward from y = 200 to y = 150, as a bar grows from its baseline
    // when y points down. It meets the box only along the box's lower edge.
    o.bars.push_back(QRectF(120, 200, 10, -50)); // zero area at its top edge
    o.bars.push_back(QRectF(120, 150, 10, 0)); // a zero bar
    QCOMPARE(::legendBadness(box, o), 2 + 1 + 1 + 1);
}

void TestChartData::bestLegendLocation_data()
{
    QTest::addColumn<LegendObstacles>("obstacles");
    QTest::addColumn<LegendLocation>("expected");
    // Plot area 0..400 x 0..300 (y down); legend 100 x 60.
    QTest::newRow("nothing drawn") << LegendObstacles {} << LegendLocation::UpperRight;
    LegendObstacles rising;
    // With y pointing down this line climbs from the lower left to the upper right corner, and so
    // takes the place that an empty plot would give the legend.
    rising.lines.push_back(poly({ { 0, 300 }, { 200, 150 }, { 400, 0 } }));
    QTest::newRow("line through the upper right") << rising << LegendLocation::UpperLeft;
    LegendObstacles tall;
    // The bars rise from y = 300 to y = 10, except the one at x = 150, which stops at y = 100,
    // below a legend of height 60 at the top. A centred legend spans about x = 150 to 250 and so
    // meets only the bar at 200.
    for (int x = 0; x < 400; x += 50)
        tall.bars.push_back(QRectF(x, 300, 40, x == 150 ? -200 : -290));
    QTest::newRow("bars everywhere, one shorter: least covered")
        << tall << LegendLocation::UpperCenter;
}

void TestChartData::bestLegendLocation()
{
    QFETCH(LegendObstacles, obstacles);
    QFETCH(LegendLocation, expected);
    const QRectF area(0, 0, 400, 300);
    QCOMPARE(::bestLegendLocation(area, QSizeF(100, 60), obstacles), expected);
    // The chosen place must also give a rectangle that lies wholly within the plot area.
    const QRectF box = legendBox(expected, area, QSizeF(100, 60));
    QVERIFY(area.contains(box));
}

void TestChartData::pieSlices()
{
    const std::vector<PieSlice> slices = ::pieSlices({ "No", "Sí" }, { 3, 1 });
    QCOMPARE(slices.size(), size_t(2));
    QCOMPARE(slices[0].percent, QStringLiteral("75.00%"));
    QCOMPARE(slices[1].percent, QStringLiteral("25.00%"));
    QCOMPARE(slices[0].startAngle, 0.0);
    // Three cases of four make 75 %, and 0.75 * 360 = 270 degrees; the second slice starts where
    // the first ends.
    QCOMPARE(slices[0].spanAngle, 270.0);
    QCOMPARE(slices[1].startAngle, 270.0); // counter-clockwise from 3 o'clock
    QCOMPARE(slices[1].label, QStringLiteral("Sí"));
    QCOMPARE(::pieSlices({ "a" }, { 1 }).front().percent, QStringLiteral("100.00%"));
    // Each share is rounded by itself, so three equal slices of 33.33 % add up to 99.99 %, not 100
    // %.
    QCOMPARE(::pieSlices({ "a", "b", "c" }, { 1, 1, 1 })[0].percent, QStringLiteral("33.33%"));
    QVERIFY(::pieSlices({}, {}).empty());
}

// A label is given by its tick's place across the plot area, from 0 to 1, and its reach in pixels
// to the left and right. The canvas width, the two starting margins and the pad follow.
void TestChartData::labelMargins()
{
    // A label reaching 50 px left of a tick at the left end needs 50 px + pad of margin.
    QCOMPARE(fitLabelMargins({ { 0, 50, 50 } }, 400, 10, 10, 2), std::make_pair(52, 10));
    // At the right end.
    QCOMPARE(fitLabelMargins({ { 1, 30, 30 } }, 400, 10, 10, 2), std::make_pair(10, 32));
    // Labels well inside change nothing.
    QCOMPARE(fitLabelMargins({ { 0.5, 40, 40 } }, 400, 10, 10, 2), std::make_pair(10, 10));
    // Near both ends: each margin moves the other side's labels; both hold at the end.
    const auto [left, right]
        = fitLabelMargins({ { 0.05, 60, 60 }, { 0.95, 60, 60 } }, 400, 10, 10, 2);
    // A tick at fraction f stands at left + f * inner, so widening either margin moves both
    // labels. Margins of 47 each leave 306: the first label then starts at 47 + 0.05 * 306 - 60 =
    // 2.3, just beyond the pad of 2.
    const double inner = 400 - left - right;
    // The half pixel allows for margins being whole numbers.
    QVERIFY(left + 0.05 * inner - 60 >= 2 - 0.5);
    QVERIFY(left + 0.95 * inner + 60 <= 400 - 2 + 0.5);
    // Labels that cannot fit leave the plot area a third of the canvas.
    const auto [l2, r2] = fitLabelMargins({ { 0, 500, 500 }, { 1, 500, 500 } }, 300, 10, 10, 2);
    // A third of 300 is 100; one pixel is left for rounding.
    QVERIFY(300 - l2 - r2 >= 99);
}

void TestChartData::noticeLines_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("characters"); // the width, in widths of "x"
    QTest::addColumn<int>("maxLines");
    QTest::addColumn<int>("lines");
    QTest::addColumn<bool>("cut");
    const QString aviso = QStringLiteral("AVISO: Se generarán las tablas en base a la selección "
                                         "hecha desde la aplicación principal.");
    QTest::newRow("fits on one line") << aviso << 100 << 3 << 1 << false;
    QTest::newRow("wraps at spaces") << aviso << 40 << 3 << 2 << false;
    QTest::newRow("more than fits") << aviso << 20 << 3 << 3 << true;
    QTest::newRow("one line only") << aviso << 40 << 1 << 1 << true;
    // Here a word too wide for the line is continued on the next lines and nothing is lost, unlike
    // wrapToPixels, which shortens it.
    QTest::newRow("a word wider than the line")
        << QStringLiteral("Inconvencionalidad") << 8 << 5 << 3 << false;
    // An empty text gives no lines at all, not one empty line.
    QTest::newRow("empty") << QString() << 40 << 3 << 0 << false;
}

void TestChartData::noticeLines()
{
    QFETCH(QString, text);
    QFETCH(int, characters);
    QFETCH(int, maxLines);
    QFETCH(int, lines);
    QFETCH(bool, cut);
    const QFont font(QStringLiteral("DejaVu Sans"), 9);
    const QFontMetricsF metrics(font);
    // The width comes from the font in use, so that the expected line counts do not rest on fixed
    // pixel sizes.
    const int width = static_cast<int>(metrics.horizontalAdvance(QString(characters, 'x')));
    const QStringList shown = fittedLines(text, font, width, maxLines);
    QCOMPARE(shown.size(), lines);
    for (const QString &line : shown)
        QVERIFY2(metrics.horizontalAdvance(line) <= width + 0.5, qPrintable(line));
    // first() needs at least one line. The ellipsis is removed because with a limit of one line it
    // ends the first line itself.
    if (lines > 0) // the text from its start
        QVERIFY(text.startsWith(QString(shown.first()).remove(QChar(0x2026))));
    // Wrapping drops the space at a break, so an uncut text is compared with all spaces removed
    // from both sides.
    if (cut)
        QVERIFY(shown.last().endsWith(QChar(0x2026)));
    else // every character shown, in order
        QCOMPARE(shown.join(QString()).remove(QLatin1Char(' ')), QString(text).remove(' '));
}

void TestChartData::yearSpanBound_data()
{
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("last");
    QTest::addColumn<int>("span"); // -1: refused
    QTest::newRow("exactly 10 000 years") << 1 << 10000 << 10000;
    QTest::newRow("10 001 years") << 1 << 10001 << -1;
    // Both ends count: 5000 + 4999 + 1 = 10 000, so year 0 is an ordinary year of the span.
    QTest::newRow("10 000 years across year 0") << -4999 << 5000 << 10000;
    QTest::newRow("one year") << 1990 << 1990 << 1;
    // A reversed pair is an empty span of 0 years, not an error.
    QTest::newRow("last before first") << 1991 << 1990 << 0;
    // last - first does not fit in an int here, so the bound has to hold without relying on that
    // subtraction.
    QTest::newRow("the whole range of int") << INT_MIN << INT_MAX << -1;
}

// Charts and tables list every year of a span of at most 10 000 years, and refuse a wider one.
void TestChartData::yearSpanBound()
{
    QFETCH(int, first);
    QFETCH(int, last);
    QFETCH(int, span);
    // A refusal arrives as an exception, accepted only in rows that expect -1. A permitted span
    // that is refused fails with the exception's own text.
    try {
        QCOMPARE(yearSpan(first, last), span);
    } catch (const YearSpanError &e) {
        QVERIFY2(span == -1, e.what());
        QVERIFY(QString::fromUtf8(e.what()).contains(QStringLiteral("\"Year\"")));
    }
}

// Creates the application object that the font measurements need, then runs the slots.
QTEST_MAIN(TestChartData)
#include "tst_chartdata.moc"
