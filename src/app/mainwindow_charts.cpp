#include "app/mainwindow.h"

#include "app/resourcepath.h"
#include "charts/chartkinds.h"
#include "charts/chartwindow.h"
#include "charts/plotcanvas.h"
#include "filtering/checklistmodels.h"
#include "filtering/customsortfilterproxymodel.h"
#include "ui_generador_graficos.h"

#include <QIcon>

// The chart dialog.

ChartData MainWindow::getDataForGraphics(int operation, const QVariant &aux) const
{
    return ::getDataForGraphics(*filter_proxy_model, operation, aux);
}

void MainWindow::showGraficosWindow()
{
    runChartDialog(this, windowIcon(), comboArrayGenGraficos,
        [this](Ui_generador_graficos *ui3, QDialog *widget) { generateGraphic(ui3, widget); });
}

void MainWindow::generateGraphic(Ui_generador_graficos *ui3, QDialog *widget)
{
    const int kind = ui3->listaGrafCombo->currentIndex();
    discardPlot(*ui3->verticalLayout);
    const QStringList checked = getListofDifferentElements(*modelFormulasAbrev);
    if (auto canvas = drawChart(kind, chartData(kind, *filter_proxy_model, checked)))
        appendPlot(*ui3->verticalLayout, widget, std::move(canvas));
}
