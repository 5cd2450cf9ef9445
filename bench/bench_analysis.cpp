// Every chart operation and every summary-table kind on all visible cases, computed alone and
// drawn on a canvas of the default size, with SQLite's GROUP BY for the same counts.
#include "benchsupport.h"

#include "app/mainwindow.h"
#include "filtering/casesession.h"
#include "charts/chartdata.h"
#include "charts/chartkinds.h"
#include "plot/plotcanvas.h"
#include "filtering/checklistmodels.h"
#include "filtering/customsortfilterproxymodel.h"
#include "filtering/visiblerows.h"
#include "tables/summarytable.h"
#include "tables/tabledrawing.h"

#include <QApplication>
#include <QStandardItemModel>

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

// The references: the counts of operations 0 and 4 (cases per year, cases per country).
void BM_ChartData_SQLite(benchmark::State &state)
{
    const char *sql = state.range(0) == 0
        ? "SELECT year, COUNT(*) FROM principal GROUP BY year"
        : "SELECT pais_demandado, COUNT(*) FROM principal GROUP BY pais_demandado";
    for (auto _ : state)
        benchmark::DoNotOptimize(bench::runReference(sql));
}

} // namespace

BENCHMARK(BM_ChartData)->DenseRange(0, 9)->Unit(kMs);
BENCHMARK(BM_ChartData_SQLite)->Arg(0)->Arg(4)->Unit(kMs);
BENCHMARK(BM_ChartDrawn)->DenseRange(0, 13)->Unit(kMs);
BENCHMARK(BM_TableData)->DenseRange(0, 12)->Unit(kMs);
BENCHMARK(BM_TableDrawn)->DenseRange(0, 12)->Unit(kMs);

int main(int argc, char **argv)
{
    return bench::run(argc, argv);
}
