// Every chart operation and every summary-table kind on all visible cases, computed alone and
// drawn on a canvas of the default size, with SQLite's GROUP BY for the same counts; and the
// analysis panel's update after a keystroke for every chart and table kind.
#include "benchsupport.h"

#include "app/analysispanel.h"
#include "app/mainwindow.h"
#include "filtering/casesession.h"
#include "analysis/chartdata.h"
#include "charts/chartkinds.h"
#include "plot/plotcanvas.h"
#include "filtering/checklistmodels.h"
#include "filtering/customsortfilterproxymodel.h"
#include "filtering/visiblerows.h"
#include "analysis/summarytable.h"
#include "analysis/tableexport.h"
#include "plot/figuresaver.h"
#include "tables/tabledrawing.h"
#include "ui_mainwindow.h"

#include <QApplication>
#include <QComboBox>
#include <QDockWidget>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QStandardItemModel>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

constexpr auto kMs = benchmark::kMillisecond;

QVariant auxFor(int operation)
{
    if (operation == 8)
        return 29; // as chart kind 12 asks
    if (operation == 9)
        return QStringLiteral("Vida digna");
    return QVariant();
}

void BM_ChartData(benchmark::State &state)
{
    const int operation = static_cast<int>(state.range(0));
    MainWindow &w = bench::window();
    for (auto _ : state) // the visible cases are gathered by each action, so they are timed too
        benchmark::DoNotOptimize(chartSeries(
            w.session().visibleRows(), static_cast<ChartOperation>(operation), auxFor(operation)));
}

void BM_ChartDrawn(benchmark::State &state)
{
    const int kind = static_cast<int>(state.range(0));
    MainWindow &w = bench::window();
    for (auto _ : state) {
        const ChartData data = chartData(
            kind, w.session().visibleRows(), w.session().tickedEntries(checklists::FormulasAbrev));
        std::unique_ptr<PlotCanvas> canvas = drawChart(kind, data);
        if (canvas) {
            canvas->resize(canvas->sizeHint());
            canvas->replot();
        }
    }
}

void BM_TableData(benchmark::State &state)
{
    const int kind = static_cast<int>(state.range(0));
    const CustomSortFilterProxyModel &visible = *bench::window().proxy();
    for (auto _ : state)
        benchmark::DoNotOptimize(buildSummaryTable(kind, visibleRows(visible)));
}

void BM_TableDrawn(benchmark::State &state)
{
    const int kind = static_cast<int>(state.range(0));
    const CustomSortFilterProxyModel &visible = *bench::window().proxy();
    for (auto _ : state) {
        PlotCanvas canvas;
        benchmark::DoNotOptimize(setUpTableFromJson(kind, visibleRows(visible), canvas));
        canvas.replot();
    }
}

// "Guardar datos…" of a drawn table of every case (the largest: one row per year), to each
// format.
void BM_TableData_Save(benchmark::State &state)
{
    const CustomSortFilterProxyModel &visible = *bench::window().proxy();
    PlotCanvas canvas;
    const QVector<QStringList> cells = setUpTableFromJson(0, visibleRows(visible), canvas);
    const bool csv = state.range(0) == 0;
    QTemporaryDir dir;
    const QString path
        = dir.filePath(csv ? QStringLiteral("tabla.csv") : QStringLiteral("tabla.xlsx"));
    for (auto _ : state)
        exportTable(cells, path, csv ? TabularFormat::Csv : TabularFormat::Xlsx);
}

// "Guardar" of a chart of every case (cases by country, kind 5) drawn at 1366 x 700, in each
// format: the drawing, its encoding and the checked write.
void BM_Figure_Save(benchmark::State &state)
{
    static const FigureFormat formats[]
        = { FigureFormat::Png, FigureFormat::Pdf, FigureFormat::Svg };
    static const char *const names[] = { "figura.png", "figura.pdf", "figura.svg" };
    const auto format = static_cast<size_t>(state.range(0));
    MainWindow &w = bench::window();
    const ChartData data = chartData(
        5, w.session().visibleRows(), w.session().tickedEntries(checklists::FormulasAbrev));
    std::unique_ptr<PlotCanvas> canvas = drawChart(5, data);
    canvas->resize(1366, 700);
    canvas->replot();
    QTemporaryDir dir;
    const QString path = dir.filePath(QLatin1String(names[format]));
    for (auto _ : state)
        saveFigure(*canvas, path, formats[format]);
}

// The references: the counts of operations 0 and 4 (cases per year, cases per country).
void BM_ChartData_SQLite(benchmark::State &state)
{
    const char *sql = state.range(0) == 0
        ? "SELECT year, COUNT(*) FROM principal GROUP BY year"
        : "SELECT pais_demandado, COUNT(*) FROM principal GROUP BY pais_demandado";
    for (auto _ : state)
        benchmark::DoNotOptimize(bench::runReference(sql));
}

// Runs the event loop until the panel shows the visible cases as they are now.
void settle(AnalysisPanel &panel)
{
    while (!panel.upToDate())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

// The panel's update after one keystroke in the caption field: the visible cases snapshotted,
// the chart and the table computed off the user-interface thread, the chart drawn and painted
// and the table's cells shown; the keystroke itself (the filtering) is not timed here.
void panelUpdate(benchmark::State &state, int chart, int table)
{
    MainWindow &w = bench::window();
    AnalysisPanel &panel = w.analysis();
    panel.dock()->show();
    panel.chartChoice()->setCurrentIndex(chart);
    panel.tableChoice()->setCurrentIndex(table);
    settle(panel);
    QLineEdit *edit = w.form()->textInputBuscar;
    bool first = true;
    for (auto _ : state) {
        state.PauseTiming();
        edit->setText(first ? QStringLiteral("per") : QStringLiteral("pe"));
        first = !first;
        state.ResumeTiming();
        panel.updateNow();
        settle(panel);
        panel.canvas()->repaint();
    }
    edit->clear();
    settle(panel);
    panel.dock()->hide();
}

// Each chart kind, with the first table kind.
void BM_Panel_Chart(benchmark::State &state)
{
    panelUpdate(state, static_cast<int>(state.range(0)), 0);
}

// Each table kind, with the first chart kind.
void BM_Panel_Table(benchmark::State &state)
{
    panelUpdate(state, 0, static_cast<int>(state.range(0)));
}

// From a keystroke to the panel up to date, as the user waits for it: the pause that coalesces
// a run of keystrokes, then the update (first chart and table kinds).
void BM_Panel_AfterTyping(benchmark::State &state)
{
    MainWindow &w = bench::window();
    AnalysisPanel &panel = w.analysis();
    panel.dock()->show();
    panel.chartChoice()->setCurrentIndex(0);
    panel.tableChoice()->setCurrentIndex(0);
    settle(panel);
    QLineEdit *edit = w.form()->textInputBuscar;
    bool first = true;
    for (auto _ : state) {
        edit->setText(first ? QStringLiteral("per") : QStringLiteral("pe"));
        first = !first;
        settle(panel);
    }
    edit->clear();
    settle(panel);
    panel.dock()->hide();
}

} // namespace

// The CPU time of the panel's benchmarks is the whole process's, the worker thread's included.
BENCHMARK(BM_Panel_Chart)->DenseRange(0, 13)->Unit(kMs)->MeasureProcessCPUTime()->UseRealTime();
BENCHMARK(BM_Panel_Table)->DenseRange(0, 12)->Unit(kMs)->MeasureProcessCPUTime()->UseRealTime();
BENCHMARK(BM_Panel_AfterTyping)->Unit(kMs)->MeasureProcessCPUTime()->UseRealTime();
BENCHMARK(BM_ChartData)->DenseRange(0, 9)->Unit(kMs);
BENCHMARK(BM_ChartData_SQLite)->Arg(0)->Arg(4)->Unit(kMs);
BENCHMARK(BM_ChartDrawn)->DenseRange(0, 13)->Unit(kMs);
BENCHMARK(BM_TableData)->DenseRange(0, 12)->Unit(kMs);
BENCHMARK(BM_TableDrawn)->DenseRange(0, 12)->Unit(kMs);
BENCHMARK(BM_TableData_Save)->DenseRange(0, 1)->Unit(kMs);
BENCHMARK(BM_Figure_Save)->DenseRange(0, 2)->Unit(kMs);

int main(int argc, char **argv)
{
    return bench::run(argc, argv);
}
