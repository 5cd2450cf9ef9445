#include "charts/chartwindow.h"

#include "charts/navigationtoolbar.h"
#include "charts/plotcanvas.h"
#include "ui_generador_graficos.h"

#include <QDialog>
#include <QIcon>

void runChartDialog(
    QWidget *parent, const QIcon &icon, const QStringList &kinds, const ChartGenerator &generate)
{
    QDialog dialog(parent);
    dialog.setWindowFlag(Qt::WindowMaximizeButtonHint, true);
    Ui_generador_graficos form;
    form.setupUi(&dialog);
    dialog.setWindowIcon(icon);
    form.listaGrafCombo->addItems(kinds);
    QObject::connect(
        form.generarGrafButton, &QPushButton::clicked, &dialog, [&] { generate(&form, &dialog); });
    dialog.showMaximized();
    dialog.exec();
}

void discardPlot(QBoxLayout &layout, int controls)
{
    while (layout.count() > controls) {
        QLayoutItem *item = layout.takeAt(controls);
        if (QWidget *widget = item->widget()) {
            widget->hide();
            widget->deleteLater();
        }
        delete item;
    }
}

void appendPlot(QBoxLayout &layout, QWidget *dialog, std::unique_ptr<PlotCanvas> canvas)
{
    PlotCanvas *plot = canvas.release(); // the layout's widget takes it
    layout.addWidget(new NavigationToolbar(plot, dialog));
    layout.addWidget(plot);
}
