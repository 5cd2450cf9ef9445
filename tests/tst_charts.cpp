// The chart dialog and the drawn charts, through real widgets offscreen: what each kind puts
// on its canvas (plottables and their data, ticks and labels, texts, legend), read back from
// the plot after a layout at the canvas's natural size.
#include "app/mainwindow.h"
#include "app/generatorscontroller.h"
#include "filtering/casesession.h"
#include "charts/chartdraw.h"
#include "charts/chartkinds.h"
#include "plot/counttext.h"
#include "plot/navigationtoolbar.h"
#include "plot/legendplacement.h"
#include "plot/pieplot.h"
#include "plot/plotcanvas.h"
#include "plot/categoryticklabels.h"
#include "charts/ticks.h"
#include "data/database.h"
#include "data/textutil.h"
#include "filtering/customsortfilterproxymodel.h"
#include "filtering/visiblerows.h"
#include "data/listrules.h"
#include "support/appfixture.h"
#include "support/searchparts.h"
#include "support/figurechecks.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QImageReader>
#include <QLabel>
#include <QPushButton>
#include <QStatusBar>
#include <QStandardItemModel>
#include <QVBoxLayout>
#include <QtTest>

using namespace schema::col;

namespace {

constexpr QSize kNatural(375, 300);

// Lays the canvas out (and draws it) at the given size.
void layOut(PlotCanvas &canvas, QSize size = kNatural)
{
    canvas.setViewport(QRect(QPoint(0, 0), size));
    canvas.replot();
}

// A started main window over the given cases, with the abbreviated-formulas checklist's entries
// in the given check states (entries that no case has are left out, as the checklist has none of
// them) and every case still visible.
fixture::App startWith(fixture::Workspace &ws, const std::vector<fixture::Row> &rows,
    const QList<QPair<QString, bool>> &formulas = {})
{
    ws.writeCases(rows);
    fixture::App app = fixture::startApp();
    MainWindow &w = *app.window;
    QStringList unticked;
    for (const auto &[text, checked] : formulas) {
        if (!checked)
            unticked << text;
    }
    if (!formulas.isEmpty()) {
        // The chart reads the confirmed states.
        w.session().setUnticked(checklists::FormulasAbrev, unticked);
    }
    return app;
}

fixture::Row row(int year, int column, const QString &value)
{
    static int serial = 0;
    fixture::Row r = fixture::makeRow(QStringLiteral("C-%1").arg(++serial), year);
    r[static_cast<size_t>(column)] = value;
    return r;
}

std::unique_ptr<PlotCanvas> draw(MainWindow &w, int kind, const QStringList &checked = {})
{
    return drawChart(kind, chartData(kind, visibleRows(*w.proxy()), checked));
}

// Runs body on the chart dialog that showGraficosWindow opens, then closes the dialog.
void withChartDialog(MainWindow &w, const std::function<void(QDialog &)> &body)
{
    bool ran = false;
    QTimer::singleShot(0, &w, [&] {
        auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        if (!dialog)
            dialog = w.findChild<QDialog *>();
        if (!dialog)
            return;
        ran = true;
        body(*dialog);
        dialog->reject(); // also after a failed check, so that the test goes on
    });
    w.generators().showCharts();
    QVERIFY(ran);
}

QVBoxLayout *layoutOf(QDialog &dialog)
{
    return dialog.findChild<QVBoxLayout *>(QStringLiteral("verticalLayout"));
}

// Chooses a kind, presses "Generar" and lets the previous chart's widgets be deleted.
PlotCanvas *generate(QDialog &dialog, int kind)
{
    dialog.findChild<QComboBox *>(QStringLiteral("listaGrafCombo"))->setCurrentIndex(kind);
    dialog.findChild<QPushButton *>(QStringLiteral("generarGrafButton"))->click();
    QCoreApplication::sendPostedEvents(); // shows the widgets added to the layout
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVBoxLayout *layout = layoutOf(dialog);
    return layout->count() == 4 ? qobject_cast<PlotCanvas *>(layout->itemAt(3)->widget()) : nullptr;
}

QList<QCPItemText *> texts(const QCustomPlot &plot)
{
    QList<QCPItemText *> result;
    for (int i = 0; i < plot.itemCount(); ++i) {
        if (auto *t = qobject_cast<QCPItemText *>(plot.item(i)))
            result << t;
    }
    return result;
}

QVector<double> keys(const QCPBars &bars)
{
    QVector<double> result;
    for (const QCPBarsData &d : *bars.data())
        result << d.key;
    return result;
}

QVector<double> values(const QCPBars &bars)
{
    QVector<double> result;
    for (const QCPBarsData &d : *bars.data())
        result << d.value;
    return result;
}

QMap<double, QString> fixedTicks(const QCPAxis &axis)
{
    const auto ticker = axis.ticker().dynamicCast<QCPAxisTickerText>();
    return ticker ? ticker->ticks() : QMap<double, QString>();
}

bool isDashedGray(const QCPGrid &grid)
{
    return grid.pen().style() == Qt::DashLine
        && grid.pen().color() == QColor(QStringLiteral("gray"));
}

} // namespace

class TestCharts : public QObject {
    Q_OBJECT
private slots:
    void dialogForm();
    void generatingAgainLeavesOneChart();
    void pairedBarsWithoutRowsShowNothing();
    void yearLine();
    void yearBarsKeepEmptyYears();
    void categoryBars_data();
    void categoryBars();
    void marginsSetByHandStay();
    void topThirtyFormulasWhenFewer();
    void pairedBarsAndLegend();
    void piePercentagesAndSlices();
    void formulaLinesForCheckedFormulas();
    void formulaLinesAllUnchecked();
    void mainWindowDataFollowsTheFilter();
    void canvasSavesPng();
    void emptyChartSaysSo();
    void legendBesideTheData_data();
    void legendBesideTheData();
    void realLookingFiguresReadWell_data();
    void realLookingFiguresReadWell();
    void pairedBarYearsSpaced();
    void pieLabelsInsideCanvas_data();
    void pieLabelsInsideCanvas();
    void absurdYearSpanEndsInTheAction();
    void axesSayWhatTheyCount();
    void countsInsideBarsStayReadable();
};

void TestCharts::dialogForm()
{
    fixture::Workspace ws;
    fixture::App app = startWith(ws, { fixture::makeRow("C-1", 2000) });
    MainWindow &w = *app.window;
    withChartDialog(w, [&](QDialog &dialog) {
        QCOMPARE(dialog.objectName(), QStringLiteral("generador_graficos"));
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Generador de Gráficos"));
        QCOMPARE(dialog.parentWidget(), &w);
        QCOMPARE(dialog.windowModality(), Qt::WindowModal);
        QVERIFY(dialog.isModal());
        QVERIFY(dialog.windowState() & Qt::WindowMaximized);
        QVERIFY(dialog.windowFlags() & Qt::WindowMaximizeButtonHint);
        QVERIFY(!dialog.windowIcon().isNull());
        auto *label = dialog.findChild<QLabel *>(QStringLiteral("label"));
        QCOMPARE(label->text(),
            QStringLiteral("AVISO: Se generarán los gráficos en base a la selección "
                           "hecha desde la aplicación principal."));
        QCOMPARE(label->maximumHeight(), 50);
        auto *button = dialog.findChild<QPushButton *>(QStringLiteral("generarGrafButton"));
        QCOMPARE(button->text(), QStringLiteral("Generar"));
        QCOMPARE(button->maximumSize(), QSize(200, 53));
        auto *combo = dialog.findChild<QComboBox *>(QStringLiteral("listaGrafCombo"));
        QStringList entries;
        for (int i = 0; i < combo->count(); ++i)
            entries << combo->itemText(i);
        QCOMPARE(entries, w.generators().chartNames());
        QCOMPARE(entries.size(), 14);
        QCOMPARE(combo->currentIndex(), 0);
        QCOMPARE(layoutOf(dialog)->count(), 2);
        QVERIFY(dialog.findChildren<PlotCanvas *>().isEmpty());
        // With a chart drawn the window can still be much narrower than a laptop screen.
        QVERIFY(generate(dialog, 13));
        const QSize minimum = dialog.minimumSizeHint();
        QVERIFY2(minimum.width() <= 1000 && minimum.height() <= 600,
            qPrintable(QStringLiteral("%1 x %2").arg(minimum.width()).arg(minimum.height())));
        QVERIFY(label->wordWrap());
    });
}

void TestCharts::generatingAgainLeavesOneChart()
{
    fixture::Workspace ws;
    fixture::App app
        = startWith(ws, { fixture::makeRow("C-1", 2000), fixture::makeRow("C-2", 2003) });
    withChartDialog(*app.window, [&](QDialog &dialog) {
        QPointer<PlotCanvas> first = generate(dialog, 0);
        QVERIFY(first);
        QVERIFY(first->isVisible());
        QPointer<PlotCanvas> second = generate(dialog, 0);
        QVERIFY(second);
        QVERIFY(!first);
        // Two presses before the event loop runs again still show one chart.
        auto *button = dialog.findChild<QPushButton *>(QStringLiteral("generarGrafButton"));
        button->click();
        button->click();
        QVBoxLayout *layout = layoutOf(dialog);
        QCOMPARE(layout->count(), 4);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!second);
        auto *toolbar = qobject_cast<NavigationToolbar *>(layout->itemAt(2)->widget());
        auto *canvas = qobject_cast<PlotCanvas *>(layout->itemAt(3)->widget());
        QVERIFY(toolbar && canvas);
        QCOMPARE(toolbar->canvas(), canvas);
        QCOMPARE(toolbar->parentWidget(), &dialog);
        QCOMPARE(dialog.findChildren<PlotCanvas *>().size(), 1);
        QCOMPARE(dialog.findChildren<NavigationToolbar *>().size(), 1);
        QVERIFY(canvas->tightLayout());
    });
}

void TestCharts::pairedBarsWithoutRowsShowNothing()
{
    fixture::Workspace ws;
    fixture::App app
        = startWith(ws, { row(1995, MencionesDignidad, "Sí"), row(1992, MencionesDignidad, "No") });
    CaseSession &session = app.window->session();
    withChartDialog(*app.window, [&](QDialog &dialog) {
        QVERIFY(generate(dialog, 0));
        session.setCriterion(criteria::Caratula, fixture::kNoCaption);
        QCOMPARE(generate(dialog, 8), nullptr);
        QCOMPARE(layoutOf(dialog)->count(), 2);
        QVERIFY(dialog.findChildren<PlotCanvas *>().isEmpty());
        QVERIFY(dialog.findChildren<NavigationToolbar *>().isEmpty());
        // Other kinds without rows draw an empty chart.
        PlotCanvas *empty = generate(dialog, 3);
        QVERIFY(empty);
        QCOMPARE(empty->plottableCount(), 1);
        QVERIFY(qobject_cast<QCPBars *>(empty->plottable(0))->data()->isEmpty());
        session.setCriterion(criteria::Caratula, QString());
        PlotCanvas *paired = generate(dialog, 8);
        QVERIFY(paired);
        QCOMPARE(paired->plottableCount(), 2);
    });
}

void TestCharts::yearLine()
{
    fixture::Workspace ws;
    fixture::App app = startWith(ws,
        { fixture::makeRow("C-1", 1990), fixture::makeRow("C-2", 1990),
            fixture::makeRow("C-3", 1993) });
    const auto canvas = draw(*app.window, 0);
    QCOMPARE(canvas->graphCount(), 1);
    QCPGraph *line = canvas->graph(0);
    QCOMPARE(line->pen().color(), QColor(0, 0, 255));
    QCOMPARE(line->pen().style(), Qt::SolidLine);
    QCOMPARE(line->scatterStyle().shape(), QCPScatterStyle::ssCircle);
    QVector<double> k, v;
    for (const QCPGraphData &d : *line->data()) {
        k << d.key;
        v << d.value;
    }
    QCOMPARE(k, (QVector<double> { 1990, 1991, 1992, 1993 }));
    QCOMPARE(v, (QVector<double> { 2, 0, 0, 1 }));
    QCOMPARE(canvas->xAxis->ticker().dynamicCast<WholeNumberTicker>()->maxIntervals(), 5);
    QVERIFY(canvas->yAxis->ticker().dynamicCast<WholeNumberTicker>());
    QVERIFY(canvas->xAxis->grid()->visible() && canvas->yAxis->grid()->visible());
    QVERIFY(isDashedGray(*canvas->xAxis->grid()) && isDashedGray(*canvas->yAxis->grid()));
    QVERIFY(!canvas->legend->visible());
    layOut(*canvas);
    for (double tick : canvas->xAxis->tickVector())
        QCOMPARE(tick, std::round(tick));
    QVERIFY(
        canvas->xAxis->tickVector().contains(1990) && canvas->xAxis->tickVector().contains(1992));
    for (double tick : canvas->yAxis->tickVector())
        QCOMPARE(tick, std::round(tick)); // no 0.5 with counts this small
}

void TestCharts::yearBarsKeepEmptyYears()
{
    fixture::Workspace ws;
    fixture::App app
        = startWith(ws, { fixture::makeRow("C-1", 1990), fixture::makeRow("C-2", 1993) });
    const auto canvas = draw(*app.window, 3);
    QCOMPARE(canvas->plottableCount(), 1);
    auto *bars = qobject_cast<QCPBars *>(canvas->plottable(0));
    QCOMPARE(bars->width(), 0.8);
    QCOMPARE(bars->brush().color(), colourCycle().front());
    QCOMPARE(keys(*bars), (QVector<double> { 1990, 1991, 1992, 1993 }));
    QCOMPARE(values(*bars), (QVector<double> { 1, 0, 0, 1 }));
    const QList<QCPItemText *> counts = texts(*canvas);
    QCOMPARE(counts.size(), 4);
    for (int i = 0; i < 4; ++i) {
        QCOMPARE(counts[i]->text(), QString::number(values(*bars)[i]));
        QCOMPARE(counts[i]->position->coords(), QPointF(1990 + i, values(*bars)[i] + 0.05));
        QCOMPARE(counts[i]->color(), QColor(Qt::black));
    }
    QVERIFY(!canvas->xAxis->grid()->visible());
    QVERIFY(canvas->yAxis->grid()->visible());
    QCOMPARE(
        canvas->yAxis->grid()->layer()->index() < bars->layer()->index(), true); // behind the bars
    layOut(*canvas);
    // Every count stays inside the plot area.
    for (QCPItemText *t : counts)
        QVERIFY(canvas->axisRect()->rect().contains(t->topLeft->pixelPosition().toPoint()));
}

void TestCharts::categoryBars_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("longLabel");
    QTest::addColumn<QString>("wrapped");
    QTest::addColumn<double>("rotation");
    QTest::addColumn<bool>("whiteInside");
    QTest::newRow("4: judgment types")
        << 4 << int(TipoSentenciaSimplificado) << "Excepciones Preliminares"
        << "Excepciones\nPreliminares" << 45.0 << false;
    QTest::newRow("6: countries") << 6 << int(Pais) << "Comisión Interamericana"
                                  << "Comisión\nInteramericana" << 45.0 << true;
    QTest::newRow("10: subjects") << 10 << int(DignidadSujeto)
                                  << "Dignidad de los pueblos indígenas."
                                  << "Dignidad de los\npueblos\nindígenas" << 0.0 << false;
    QTest::newRow("11: formulas") << 11 << int(FormulasAbreviadas) << "Trato digno a los detenidos."
                                  << "Trato digno a\nlos detenidos" << 60.0 << false;
}

void TestCharts::categoryBars()
{
    QFETCH(int, kind);
    QFETCH(int, column);
    QFETCH(QString, longLabel);
    QFETCH(QString, wrapped);
    QFETCH(double, rotation);
    QFETCH(bool, whiteInside);
    fixture::Workspace ws;
    fixture::App app = startWith(ws,
        { row(2000, column, "B"), row(2000, column, longLabel), row(2001, column, "C"),
            row(2001, column, longLabel), row(2002, column, "B"), row(2003, column, longLabel) });
    const auto canvas = draw(*app.window, kind);
    const QMap<double, QString> ticks = fixedTicks(*canvas->xAxis);
    QCOMPARE(ticks.keys(), (QList<double> { 0, 1, 2 }));
    QCOMPARE(ticks.values(), (QList<QString> { wrapped, "B", "C" }));
    auto *bars = qobject_cast<QCPBars *>(canvas->plottable(0));
    QCOMPARE(bars->width(), 0.8);
    QCOMPARE(values(*bars), (QVector<double> { 3, 2, 1 }));
    const QList<QCPItemText *> counts = texts(*canvas);
    QCOMPARE(counts.size(), 3);
    QCOMPARE(counts[0]->text(), QStringLiteral("3"));
    QCOMPARE(counts[0]->color(), whiteInside ? QColor(Qt::white) : QColor(Qt::black));
    QCOMPARE(counts[0]->position->value(), whiteInside ? 3 - 0.95 : 3 + 0.05);
    // The category labels are drawn by their own layer, at any angle.
    const QList<CategoryTickLabels *> own = canvas->findChildren<CategoryTickLabels *>();
    QCOMPARE(own.size(), 1);
    QVERIFY(!canvas->xAxis->tickLabels());
    QCOMPARE(own.front()->baseDegrees(), rotation);
    layOut(*canvas);
    const QRectF inside = QRectF(canvas->viewport());
    QCOMPARE(own.front()->degrees(), rotation); // three labels have room at the kind's angle
    QCOMPARE(own.front()->labels().size(), size_t(3));
    for (const CategoryTickLabels::Label &label : own.front()->labels()) {
        QVERIFY2(inside.contains(label.box), qPrintable(label.text));
        QVERIFY(label.box.top() > canvas->axisRect()->bottom());
        QVERIFY(qAbs(label.box.center().x() - canvas->xAxis->coordToPixel(label.key)) < 0.5);
    }
}

void TestCharts::marginsSetByHandStay()
{
    fixture::Workspace ws;
    fixture::App app = startWith(ws, { row(2000, Pais, "República Dominicana") });
    const auto canvas = draw(*app.window, 6);
    QVERIFY(canvas->tightLayout());
    canvas->axisRect()->setAutoMargins(QCP::msNone);
    canvas->axisRect()->setMargins(QMargins(5, 6, 7, 8));
    layOut(*canvas);
    QCOMPARE(canvas->axisRect()->margins(), QMargins(5, 6, 7, 8));
}

void TestCharts::topThirtyFormulasWhenFewer()
{
    fixture::Workspace ws;
    fixture::App app = startWith(
        ws, { row(2000, FormulasAbreviadas, "A. B. C."), row(2001, FormulasAbreviadas, "B.") });
    const auto all = draw(*app.window, 11);
    const auto top = draw(*app.window, 12);
    QCOMPARE(fixedTicks(*top->xAxis), fixedTicks(*all->xAxis));
    QCOMPARE(fixedTicks(*top->xAxis).values(), (QList<QString> { "B", "A", "C" }));
}

void TestCharts::pairedBarsAndLegend()
{
    fixture::Workspace ws;
    fixture::App app = startWith(ws,
        { row(1995, MencionesDignidad, "Sí"), row(1992, MencionesDignidad, "No"),
            row(1995, MencionesDignidad, "Sí"), row(1995, MencionesDignidad, "Sí") });
    const auto canvas = draw(*app.window, 8);
    QCOMPARE(canvas->plottableCount(), 2);
    auto *yes = qobject_cast<QCPBars *>(canvas->plottable(0));
    auto *no = qobject_cast<QCPBars *>(canvas->plottable(1));
    QCOMPARE(yes->name(), QStringLiteral("Sí"));
    QCOMPARE(no->name(), QStringLiteral("No"));
    QCOMPARE(yes->brush().color(), QColor(255, 0, 0));
    QCOMPARE(no->brush().color(), QColor(0, 0, 255));
    QCOMPARE(yes->width(), 0.4);
    QCOMPARE(no->width(), 0.4);
    QCOMPARE(keys(*yes), (QVector<double> { 1992, 1993, 1994, 1995 }));
    QCOMPARE(values(*yes), (QVector<double> { 0, 0, 0, 3 }));
    QCOMPARE(keys(*no), (QVector<double> { 1992.4, 1993.4, 1994.4, 1995.4 }));
    QCOMPARE(values(*no), (QVector<double> { 1, 0, 0, 0 }));
    const QMap<double, QString> ticks = fixedTicks(*canvas->xAxis);
    QCOMPARE(ticks.values(), (QList<QString> { "1992", "1993", "1994", "1995" }));
    QCOMPARE(ticks.firstKey(), 1992.2);
    QCOMPARE(ticks.lastKey(), 1995.2);
    QCOMPARE(texts(*canvas).size(), 8);
    QVERIFY(canvas->yAxis->ticker().dynamicCast<WholeNumberTicker>());
    QVERIFY(canvas->legend->visible());
    QCOMPARE(canvas->legend->itemCount(), 2);
    layOut(*canvas);
    // The tall bars stand on the right: the legend keeps off every bar.
    const QRectF legend = canvas->legend->outerRect();
    QVERIFY(canvas->axisRect()->rect().contains(legend.toRect()));
    for (QCPBars *bars : { yes, no }) {
        for (const QCPBarsData &d : *bars->data()) {
            const QRectF r = QRectF(QPointF(bars->keyAxis()->coordToPixel(d.key - 0.2),
                                        bars->valueAxis()->coordToPixel(0)),
                QPointF(bars->keyAxis()->coordToPixel(d.key + 0.2),
                    bars->valueAxis()->coordToPixel(d.value)))
                                 .normalized();
            const QRectF common = r.intersected(legend);
            QVERIFY(common.width() <= 0 || common.height() <= 0);
        }
    }
}

void TestCharts::piePercentagesAndSlices()
{
    fixture::Workspace ws;
    fixture::App app = startWith(ws,
        { row(2000, MencionesDignidad, "Sí"), row(2000, MencionesDignidad, "No"),
            row(2001, MencionesDignidad, "No"), row(2002, MencionesDignidad, "No") });
    const auto canvas = draw(*app.window, 7);
    QCOMPARE(canvas->plottableCount(), 1);
    auto *pie = qobject_cast<PiePlot *>(canvas->plottable(0));
    QVERIFY(pie);
    QCOMPARE(pie->slices().size(), size_t(2));
    QCOMPARE(pie->slices()[0].label, QStringLiteral("No"));
    QCOMPARE(pie->slices()[0].percent, QStringLiteral("75.00%"));
    QCOMPARE(pie->slices()[1].label, QStringLiteral("Sí"));
    QCOMPARE(pie->slices()[1].percent, QStringLiteral("25.00%"));
    for (QCPAxis *axis : canvas->axisRect()->axes())
        QVERIFY(!axis->visible());
    QVERIFY(!canvas->legend->visible());

    const QImage image = canvas->toPixmap(kNatural.width(), kNatural.height()).toImage();
    // A circle: equal scale on both axes.
    const double xScale = canvas->xAxis->coordToPixel(1) - canvas->xAxis->coordToPixel(0);
    const double yScale = canvas->yAxis->coordToPixel(0) - canvas->yAxis->coordToPixel(1);
    QVERIFY(qAbs(xScale - yScale) < 0.5);
    for (const QRectF &label : pie->labelRects())
        QVERIFY(QRectF(canvas->viewport()).contains(label));
    // Counter-clockwise from 3 o'clock: the first slice covers the upper left, the second
    // (from 6 to 3 o'clock) the lower right.
    const auto colourAt = [&](double degrees) {
        const double a = qDegreesToRadians(degrees);
        return image.pixelColor(QPointF(canvas->xAxis->coordToPixel(0.85 * std::cos(a)),
            canvas->yAxis->coordToPixel(0.85 * std::sin(a)))
                                    .toPoint());
    };
    QCOMPARE(colourAt(135), colourCycle()[0]);
    QCOMPARE(colourAt(315), colourCycle()[1]);
    QCOMPARE(colourAt(45), colourCycle()[0]);
}

void TestCharts::formulaLinesForCheckedFormulas()
{
    fixture::Workspace ws;
    fixture::App app = startWith(ws,
        { row(1990, FormulasAbreviadas, "Vida digna. Trato digno."),
            row(2000, FormulasAbreviadas, "Trato digno"), row(2019, FormulasAbreviadas, "Otra.") },
        { { "Ausente", true }, { "Otra", false }, { "Trato digno", true },
            { "Vida digna", true } });
    withChartDialog(*app.window, [&](QDialog &dialog) {
        PlotCanvas *canvas = generate(dialog, 13);
        QVERIFY(canvas);
        QCOMPARE(canvas->graphCount(), 2);
        const QStringList names { "Trato digno", "Vida digna" };
        for (int i = 0; i < 2; ++i) {
            QCPGraph *line = canvas->graph(i);
            QCOMPARE(line->name(), names[i]);
            QCOMPARE(line->pen().color(), colourCycle()[static_cast<size_t>(i)]);
            QCOMPARE(line->scatterStyle().shape(), QCPScatterStyle::ssCircle);
            QCOMPARE(line->data()->size(), 2018 - 1982 + 1);
            QCOMPARE(line->data()->constBegin()->key, 1982.0);
            QCOMPARE((line->data()->constEnd() - 1)->key, 2018.0);
            QCOMPARE(line->data()->findBegin(1990, false)->value, 1.0);
        }
        QCOMPARE(canvas->graph(0)->data()->findBegin(2000, false)->value, 1.0);
        QCOMPARE(canvas->graph(1)->data()->findBegin(2000, false)->value, 0.0);
        QVERIFY(canvas->legend->visible());
        QCOMPARE(canvas->legend->itemCount(), 2);
        QCOMPARE(canvas->xAxis->ticker().dynamicCast<WholeNumberTicker>()->maxIntervals(), 31);
        layOut(*canvas);
        QVERIFY(canvas->axisRect()->rect().contains(canvas->legend->outerRect()));
    });
}

void TestCharts::formulaLinesAllUnchecked()
{
    fixture::Workspace ws;
    fixture::App app = startWith(ws, { row(1990, FormulasAbreviadas, "Vida digna.") });
    // No formula ticked while the case is visible: a state that the checklist itself never
    // leaves (it hides the cases of no ticked formula), drawn from the chart's own data.
    const std::unique_ptr<PlotCanvas> drawn
        = drawChart(13, chartData(13, app.window->session().visibleRows(), {}));
    PlotCanvas *canvas = drawn.get();
    QVERIFY(canvas);
    QCOMPARE(canvas->plottableCount(), 0);
    QVERIFY(!canvas->legend->visible());
    QVERIFY(canvas->xAxis->grid()->visible());
    QVERIFY(canvas->yAxis->grid()->visible());
}

void TestCharts::mainWindowDataFollowsTheFilter()
{
    fixture::Workspace ws;
    fixture::App app = startWith(ws,
        { fixture::makeRow("C-1", 1990), fixture::makeRow("C-2", 2001),
            fixture::makeRow("C-3", 2003) });
    MainWindow &w = *app.window;
    w.session().setCriterion(criteria::YearMin, QStringLiteral("2000"));
    QCOMPARE(fixture::getDataForGraphics(w, 0),
        ChartData(YearCounts { { 2001, 2002, 2003 }, { 1, 0, 1 } }));
    QCOMPARE(fixture::getDataForGraphics(w, 6),
        ChartData(YearPairCounts { { 2001, 2002, 2003 }, { 0, 0, 0 }, { 1, 0, 1 } }));
}

void TestCharts::canvasSavesPng()
{
    fixture::Workspace ws;
    fixture::App app
        = startWith(ws, { fixture::makeRow("C-1", 1990), fixture::makeRow("C-2", 2000) });
    const auto canvas = draw(*app.window, 0);
    const QString file = ws.path(QStringLiteral("evolucion.png"));
    QVERIFY(canvas->savePng(file, kNatural.width(), kNatural.height()));
    QImageReader reader(file);
    QCOMPARE(reader.format(), QByteArray("png"));
    const QImage image = reader.read();
    QCOMPARE(image.size(), kNatural);
    int blue = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            blue += image.pixelColor(x, y) == QColor(0, 0, 255);
    }
    QVERIFY(blue > 50); // the line and its markers
}

// Without visible cases a chart says so on its canvas; the paired bars show nothing at all.
void TestCharts::emptyChartSaysSo()
{
    fixture::Workspace ws;
    fixture::App app = startWith(ws, { row(1995, MencionesDignidad, "Sí") });
    CaseSession &session = app.window->session();
    withChartDialog(*app.window, [&](QDialog &dialog) {
        PlotCanvas *drawn = generate(dialog, 0);
        QVERIFY(drawn);
        QVERIFY(drawn->notice().isEmpty());
        session.setCriterion(criteria::Caratula, fixture::kNoCaption);
        for (int kind : { 0, 3, 4, 5, 13 }) {
            PlotCanvas *canvas = generate(dialog, kind);
            QVERIFY(canvas);
            QCOMPARE(canvas->notice(), QStringLiteral("Sin casos visibles"));
            layOut(*canvas);
            const QRectF box = canvas->noticeRect();
            QVERIFY(!box.isEmpty());
            QVERIFY(QRectF(canvas->axisRect()->rect()).contains(box));
            // The message alone: no empty axes, grids or legend around it.
            for (QCPAxis *axis : canvas->axisRect()->axes()) {
                QVERIFY(!axis->visible());
                QVERIFY(!axis->grid()->visible());
            }
            QVERIFY(!canvas->legend->visible());
            for (int i = 0; i < canvas->plottableCount(); ++i)
                QVERIFY(!canvas->plottable(i)->visible());
        }
        QCOMPARE(generate(dialog, 8), nullptr);
    });
}

void TestCharts::legendBesideTheData_data()
{
    QTest::addColumn<int>("formulas");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<bool>("inside"); // the legend fits in a free corner of the plot area
    for (const QSize size : { kNatural, QSize(1340, 560) }) {
        const QByteArray at
            = QByteArray::number(size.width()) + "x" + QByteArray::number(size.height());
        QTest::newRow("3 " + at) << 3 << size << true;
        QTest::newRow("12 " + at) << 12 << size << false;
        QTest::newRow("45 " + at) << 45 << size << false;
    }
}

// The formula evolution: a legend that covers no data stays in a free corner of the plot area;
// one that would cover lines goes beside the plot area, never over the data; no two lines look
// alike, also beyond the ten colours.
void TestCharts::legendBesideTheData()
{
    QFETCH(int, formulas);
    QFETCH(QSize, size);
    QFETCH(bool, inside);
    FormulaSeries series;
    for (int i = 0; i < formulas; ++i) {
        YearCounts counts;
        for (int year = 1982; year <= 2018; ++year) {
            counts.years.push_back(year);
            // Three lines along the bottom with a peak in the middle leave the upper corners
            // free; more lines zigzag over the whole plot area.
            counts.counts.push_back(formulas == 3 ? (year == 2000 ? 1 + i : 0) : (year + i) % 7);
        }
        const QString name = formulas == 3 ? QStringLiteral("Fórmula %1")
                                           : QStringLiteral("Dignidad de la fórmula abreviada %1");
        series.push_back({ i == 0 ? QString() : name.arg(i), counts });
    }
    const auto canvas = drawChart(13, series);
    layOut(*canvas, size);
    const QStringList faults = figure::chartFaults(*canvas);
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
    const QRect plotArea = canvas->axisRect()->rect();
    const QRect legend = canvas->legend->outerRect();
    QCOMPARE(plotArea.contains(legend), inside);
    if (!inside)
        QVERIFY(!plotArea.intersects(legend));
    // The series of a missing formula is named in italics; every series keeps its own name.
    auto *first = qobject_cast<SeriesLegendItem *>(canvas->legend->item(0));
    QVERIFY(first);
    QCOMPARE(first->shownText(), text::missingText());
    QVERIFY(first->shownFont().italic());
    QCOMPARE(canvas->graph(0)->name(), QString());
    // Colours, then markers and dashes: the first ten as before, circles on solid lines.
    QCOMPARE(canvas->graph(0)->scatterStyle().shape(), QCPScatterStyle::ssCircle);
    QCOMPARE(canvas->graph(0)->pen().style(), Qt::SolidLine);
    if (formulas > 10) {
        QCOMPARE(canvas->graph(10)->pen().color(), canvas->graph(0)->pen().color());
        QVERIFY(canvas->graph(10)->scatterStyle().shape() != QCPScatterStyle::ssCircle);
        QVERIFY(canvas->graph(10)->pen().style() != Qt::SolidLine);
    }
}

// The paired bars over 37 years keep a tick at every year; their labels are spaced so that
// none runs into the next, as on the other year axes, and every year is written where there
// is room.
void TestCharts::pairedBarYearsSpaced()
{
    YearPairCounts data;
    for (int year = 1982; year <= 2018; ++year) {
        data.years.push_back(year);
        data.first.push_back(year % 5);
        data.second.push_back(year % 3);
    }
    const auto canvas = drawChart(8, data);
    for (QSize size : { kNatural, QSize(760, 500), QSize(4000, 500) }) {
        layOut(*canvas, size);
        const QVector<double> ticks = canvas->xAxis->tickVector();
        const QVector<QString> labels = canvas->xAxis->tickVectorLabels();
        QVector<double> inView;
        for (double tick : ticks) {
            if (canvas->xAxis->range().contains(tick))
                inView << tick;
        }
        QCOMPARE(inView.size(), 37);
        QCOMPARE(inView.front(), 1982.2);
        const QFontMetricsF metrics(canvas->xAxis->tickLabelFont());
        double lastRight = -1e9;
        int written = 0;
        for (int i = 0; i < ticks.size(); ++i) {
            if (labels[i].isEmpty())
                continue;
            QCOMPARE(labels[i], QString::number(std::lround(ticks[i] - 0.2)));
            const double centre = canvas->xAxis->coordToPixel(ticks[i]);
            const double half = metrics.horizontalAdvance(labels[i]) / 2;
            QVERIFY2(centre - half > lastRight, qPrintable(labels[i]));
            lastRight = centre + half;
            ++written;
        }
        QVERIFY(written >= 4);
        if (size.width() == 4000)
            QCOMPARE(written, 37);
    }
}

void TestCharts::pieLabelsInsideCanvas_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QStringList>("labels");
    QTest::addColumn<QSize>("size");
    const QStringList concepts { "Dignidad como igualdad formal en libertad (autonomía)",
        "Dignidad como valor sustantivo", "No se puede clasificar" };
    const QStringList subjects { "Dignidad como estatus institucional",
        "Dignidad como nota de las personas humanas",
        "Dignidad como calificativo de otros elementos" };
    QStringList countries;
    for (const char *c : { "Guatemala", "Perú", "Ecuador", "Venezuela", "Colombia", "Argentina",
             "Bolivia", "Brasil", "Paraguay", "Honduras", "Surinam", "Panamá", "Trinidad y Tobago",
             "México", "República Dominicana", "Costa Rica", "El Salvador", "Chile",
             "Comisión Interamericana", "Uruguay", "Nicaragua", "Haití", "Barbados" })
        countries << QString::fromUtf8(c);
    for (QSize size : { kNatural, QSize(700, 300), QSize(500, 420) }) {
        const QByteArray at
            = QByteArray::number(size.width()) + "x" + QByteArray::number(size.height());
        QTest::newRow("concepts " + at) << 1 << concepts << size;
        QTest::newRow("subjects " + at) << 9 << subjects << size;
        QTest::newRow("countries " + at) << 5 << countries << size;
    }
}

// Long labels beside a pie: the pie shrinks and the labels wrap, so that every label stays
// inside the canvas.
void TestCharts::pieLabelsInsideCanvas()
{
    QFETCH(int, kind);
    QFETCH(QStringList, labels);
    QFETCH(QSize, size);
    LabelCounts data;
    data.labels = labels;
    for (int i = 0; i < labels.size(); ++i)
        data.counts.push_back(labels.size() * 3 - 2 * i);
    const auto canvas = drawChart(kind, data);
    layOut(*canvas, size);
    auto *pie = qobject_cast<PiePlot *>(canvas->plottable(0));
    QVERIFY(pie);
    const QRectF inside = QRectF(canvas->viewport());
    for (const QRectF &label : pie->labelRects())
        QVERIFY2(inside.contains(label),
            qPrintable(QStringLiteral("%1,%2 %3 x %4")
                           .arg(label.x())
                           .arg(label.y())
                           .arg(label.width())
                           .arg(label.height())));
    // Still a pie worth looking at, its labels clear of each other.
    const double radius = canvas->xAxis->coordToPixel(1) - canvas->xAxis->coordToPixel(0);
    QVERIFY(radius >= std::min(size.width(), size.height()) / 10.0);
    const QStringList faults = figure::chartFaults(*canvas);
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
}

namespace {

// Cases with values as the Court's decisions have them: advisory opinions without a respondent
// State (the largest slice by country), a long tail of States with one or two cases, long
// State names, empty classifications, and many abbreviated formulas, some of them long.
std::vector<fixture::Row> courtLike()
{
    const QList<QPair<const char *, int>> states { { "", 14 }, { "Perú", 9 }, { "Guatemala", 8 },
        { "Colombia", 6 }, { "Venezuela", 5 }, { "Argentina", 4 }, { "México", 3 },
        { "Trinidad y Tobago", 3 }, { "Comisión Interamericana", 2 }, { "República Dominicana", 2 },
        { "Barbados", 1 }, { "Haití", 1 }, { "Surinam", 1 }, { "Nicaragua", 1 }, { "Uruguay", 1 },
        { "El Salvador", 1 }, { "Costa Rica", 1 }, { "Panamá", 1 } };
    const QStringList formulas { "Dignidad inherente", "Trato digno", "Vida digna",
        "Respeto a la dignidad de las víctimas de desaparición forzada", "Existencia digna",
        "Dignidad humana como fundamento del orden público interamericano", "Honra y dignidad",
        "Condiciones dignas de detención", "Dignidad personal", "Igual dignidad",
        "Restitución de la dignidad", "Dignidad de los pueblos indígenas", "Sepultura digna",
        "Dignidad y autonomía", "Dignidad y proyecto de vida", "Retorno digno", "Muerte digna",
        "Trabajo digno", "Ofensa a la dignidad", "Dignidad de la mujer", "Salario digno",
        "Atentado contra la dignidad", "Vivienda digna", "Dignidad colectiva", "Dignidad del niño",
        "Menoscabo de la dignidad", "Dignidad como límite", "Dignidad como valor",
        "Afectación de la dignidad", "Vida digna de los reclusos", "Dignidad de los familiares",
        "Interamericanamente-digno",
        "Dignidad inherente al ser "
        "humano" };
    const QStringList subjects { "", "Dignidad como nota de las personas humanas.",
        "Dignidad como calificativo de otros elementos.", "Dignidad como estatus institucional." };
    const QStringList concepts { "", "Dignidad como igualdad formal en libertad (autonomía).",
        "Dignidad como valor sustantivo.", "No se puede clasificar." };
    const QStringList kinds { "Fondo;Reparaciones y Costas", "Excepciones Preliminares",
        "Interpretación", "", "Supervisión de Cumplimiento de Sentencia" };
    std::vector<fixture::Row> rows;
    int n = 0;
    for (const auto &[state, cases] : states) {
        for (int c = 0; c < cases; ++c, ++n) {
            fixture::Row r = fixture::makeRow(
                QStringLiteral("%1-%2").arg(*state ? "C" : "OC").arg(n), 1982 + (n * 7) % 37);
            r[Pais] = QString::fromUtf8(state);
            r[DignidadSujeto] = subjects[n % subjects.size()];
            r[DignidadIndividuo] = concepts[(n / 2) % concepts.size()];
            r[DignidadRol] = n % 9 == 0 ? QString() : QStringLiteral("Derecho a la dignidad.");
            r[TipoSentenciaSimplificado] = kinds[n % kinds.size()];
            r[MencionesDignidad] = n % 3 == 0 ? QStringLiteral("Sí")
                : n % 7 == 0                  ? QString()
                                              : QStringLiteral("No");
            r[FormulasAbreviadas] = n % 11 == 0 ? QString()
                                                : formulas[n % formulas.size()]
                    + QStringLiteral(". ") + formulas[(n * 5) % formulas.size()] + QLatin1Char('.');
            rows.push_back(r);
        }
    }
    return rows;
}

} // namespace

void TestCharts::realLookingFiguresReadWell_data()
{
    QTest::addColumn<QSize>("size");
    QTest::newRow("natural size") << kNatural;
    QTest::newRow("maximised on 1366 x 768") << QSize(1340, 560);
}

// Every kind drawn from Court-like cases, at the canvas's own size and as large as a 1366 x 768
// screen shows it: every category named, no label over another or outside the canvas, no word
// cut, no legend over the data, no two series alike.
void TestCharts::realLookingFiguresReadWell()
{
    QFETCH(QSize, size);
    fixture::Workspace ws;
    fixture::App app = startWith(ws, courtLike());
    const CaseRows visible = visibleRows(*app.window->proxy());
    const QStringList formulas = createListofSeparatedFields(visible, FormulasAbreviadas, u". ");
    QStringList faults;
    for (int kind = 0; kind < kChartKindCount; ++kind) {
        const auto canvas = drawChart(kind, chartData(kind, visible, formulas));
        QVERIFY(canvas);
        layOut(*canvas, size);
        const QString prefix = QStringLiteral("kind %1: ").arg(kind);
        for (const QString &fault : figure::chartFaults(*canvas))
            faults << prefix + fault;
        // Where the screen gives room, every category is written; only the natural size of a
        // long list of formulas leaves out every second one.
        const QList<CategoryTickLabels *> ticks = canvas->findChildren<CategoryTickLabels *>();
        const bool everyOne = ticks.isEmpty() || ticks.front()->every() == 1;
        if (!everyOne && !(size == kNatural && (kind == 11 || kind == 12)))
            faults << prefix + QStringLiteral("categories left unnamed");
        // The cases without a value are a category with a name (the decision kinds leave empty
        // pieces out).
        const ChartKind &k = chartKind(kind);
        if ((k.family == ChartFamily::Pie || k.family == ChartFamily::CategoryBars) && kind != 4
            && everyOne) {
            bool named = false;
            for (const figure::DrawnText &t : figure::drawnTexts(*canvas))
                named = named || t.text.startsWith(text::missingText());
            if (!named)
                faults << prefix + QStringLiteral("no category \"(sin dato)\"");
        }
    }
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
}

// A chart over a span of years that no corpus has fails inside its action: one line, the status
// bar, and the window goes on. This program runs on the toolkit's plain application object, so
// an exception that left the "Generar" handler would reach the test and fail it.
void TestCharts::absurdYearSpanEndsInTheAction()
{
    fixture::Workspace ws;
    fixture::App app
        = startWith(ws, { fixture::makeRow("C-1", 1990), fixture::makeRow("C-2", 20180630) });
    MainWindow &w = *app.window;
    bool drawn = false;
    withChartDialog(w, [&](QDialog &dialog) {
        auto *combo = dialog.findChild<QComboBox *>(QStringLiteral("listaGrafCombo"));
        auto *generate = dialog.findChild<QPushButton *>(QStringLiteral("generarGrafButton"));
        combo->setCurrentIndex(3); // cases per year, as bars
        fixture::StderrCapture err;
        QTest::mouseClick(generate, Qt::LeftButton);
        const QStringList lines = fixture::ownLines(err.text());
        QVERIFY2(lines.size() == 1 && lines.front().contains(QStringLiteral("\"Year\"")),
            qPrintable(lines.join('\n')));
        QVERIFY(w.statusBar()->currentMessage().contains(QStringLiteral("\"Year\"")));
        combo->setCurrentIndex(5); // a pie of countries lists no years
        QTest::mouseClick(generate, Qt::LeftButton);
        drawn = dialog.findChild<PlotCanvas *>() != nullptr;
    });
    QVERIFY(drawn);
}

// Every chart with axes titles its count axis "Cantidad de casos" with whole-number ticks, and
// an axis of years "Año"; a category axis keeps its labels alone, and a pie has no axes.
void TestCharts::axesSayWhatTheyCount()
{
    fixture::Workspace ws;
    std::vector<fixture::Row> rows;
    for (int i = 0; i < 3; ++i) {
        fixture::Row r
            = row(2000 + i, Pais, i ? QStringLiteral("Perú.") : QStringLiteral("Chile."));
        r[MencionesDignidad] = i % 2 ? QStringLiteral("Sí") : QStringLiteral("No");
        r[DignidadSujeto] = QStringLiteral("Dignidad humana.");
        r[FormulasAbreviadas] = QStringLiteral("Trato digno.");
        rows.push_back(r);
    }
    fixture::App app = startWith(ws, rows, { { QStringLiteral("Trato digno"), true } });
    for (int kind = 0; kind < kChartKindCount; ++kind) {
        const auto canvas = draw(*app.window, kind, { QStringLiteral("Trato digno") });
        QVERIFY(canvas);
        layOut(*canvas);
        const ChartFamily family = chartKind(kind).family;
        const QString name = QString::number(kind);
        if (family == ChartFamily::Pie) {
            QVERIFY2(!canvas->yAxis->visible(), qPrintable(name));
            continue;
        }
        QCOMPARE(canvas->yAxis->label(), QStringLiteral("Cantidad de casos"));
        const bool years = family != ChartFamily::CategoryBars;
        QCOMPARE(canvas->xAxis->label(), years ? QStringLiteral("Año") : QString());
        const QVector<double> ticks = canvas->yAxis->tickVector();
        QVERIFY2(ticks.size() >= 2, qPrintable(name));
        for (double tick : ticks)
            QVERIFY2(tick == std::round(tick), qPrintable(name + ": " + QString::number(tick)));
    }
}

// Kind 6 writes its counts in white inside the top of the bars. In a figure as small as a
// journal's column a count is taller than the bar's top 0.95 of the scale: it goes down into the
// bar, and on a bar too short to hold it, it stands above the bar in black, never white over the
// white plot.
void TestCharts::countsInsideBarsStayReadable()
{
    fixture::Workspace ws;
    std::vector<fixture::Row> rows;
    for (int i = 0; i < 40; ++i)
        rows.push_back(row(2000, Pais, QStringLiteral("Perú")));
    rows.push_back(row(2001, Pais, QStringLiteral("Chile")));
    fixture::App app = startWith(ws, rows);
    const auto canvas = draw(*app.window, 6);
    layOut(*canvas, QSize(248, 170)); // 8.4 x 5.8 cm laid out at the canvas's 75 dpi
    auto *bars = qobject_cast<QCPBars *>(canvas->plottable(0));
    QVERIFY(bars);
    QMap<QString, CountText *> counts;
    for (int i = 0; i < canvas->itemCount(); ++i) {
        if (auto *count = qobject_cast<CountText *>(canvas->item(i)))
            counts.insert(count->text(), count);
    }
    QCOMPARE(counts.keys(), (QStringList { "1", "40" }));
    const auto barRect = [&](double key, double value) {
        const QPointF top(
            canvas->xAxis->coordToPixel(key - 0.4), canvas->yAxis->coordToPixel(value));
        const QPointF bottom(
            canvas->xAxis->coordToPixel(key + 0.4), canvas->yAxis->coordToPixel(0));
        return QRectF(top, bottom).normalized();
    };
    // The tall bar holds its count whole, in white.
    QCOMPARE(counts["40"]->color(), QColor(Qt::white));
    QVERIFY(barRect(0, 40).contains(counts["40"]->box()));
    // The bar of one case is too short: its count is black, above it.
    QCOMPARE(counts["1"]->color(), QColor(Qt::black));
    QVERIFY(counts["1"]->position->pixelPosition().y() <= barRect(1, 1).top()); // its baseline
    QVERIFY(canvas->axisRect()->rect().contains(counts["1"]->box().toRect()));
}

QTEST_MAIN(TestCharts)
#include "tst_charts.moc"
