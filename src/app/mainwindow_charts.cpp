/*
 * Opens the chart dialog and draws the chosen chart from the cases that pass the current filter,
 * read afresh for each drawing.
 */
#include "app/mainwindow.h"

#include "charts/chartkinds.h"
#include "charts/chartwindow.h"
#include "filtering/checklistmodels.h"
#include "filtering/customsortfilterproxymodel.h"
#include "filtering/visiblerows.h"
#include "plot/generatorwindow.h"
#include "plot/plotcanvas.h"

// The chart window.

ChartData MainWindow::getDataForGraphics(int operation, const QVariant &aux) const
{
    // The cast checks nothing, so operation must already be a valid ChartOperation.
    return chartSeries(
        visibleRows(*filter_proxy_model), static_cast<ChartOperation>(operation), aux);
}

void MainWindow::showGraficosWindow()
{
    runChartDialog(this, comboArrayGenGraficos,
        [this](Ui_generador_graficos *ui3, QDialog *widget) { generateGraphic(ui3, widget); });
}

void MainWindow::generateGraphic(Ui_generador_graficos *, QDialog *widget)
{
    GeneratorWindow &window = *GeneratorWindow::of(widget);
    const int kind = window.chosen();
    window.discardFigure(); // also when the new chart cannot be drawn
    const QStringList checked = getListofDifferentElements(*modelFormulasAbrev);
    const CaseRows rows = visibleRows(*filter_proxy_model);
    // Without a canvas the window stays empty, as the old figure is already gone. With one, the
    // window is also told whether there were no cases.
    if (auto canvas = drawChart(kind, chartData(kind, rows, checked)))
        window.showFigure(std::move(canvas), rows.empty());
}
