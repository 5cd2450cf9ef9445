/*
 * Builds the form on a local window, hands over its controls and blocks in run, during which the
 * lambda's references stay valid.
 */
#include "charts/chartwindow.h"

#include "plot/generatorwindow.h"
#include "ui_generador_graficos.h"

void runChartDialog(QWidget *parent, const QStringList &kinds, const ChartGenerator &generate)
{
    GeneratorWindow window(parent);
    Ui_generador_graficos form;
    form.setupUi(&window);
    window.setControls(form.verticalLayout, form.listaGrafCombo, form.generarGrafButton);
    window.run(kinds, [&] { generate(window); });
}
