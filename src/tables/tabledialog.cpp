#include "tables/tabledialog.h"

#include "data/diagnostics.h"
#include "data/tsv.h"
#include "plot/generatorwindow.h"
#include "plot/plotcanvas.h"
#include "tables/tabledrawing.h"
#include "ui_generador_tablas.h"

#include <QClipboard>

#include <memory>

void runTablasDialog(QWidget *parent, const QStringList &names, const GenerateTable &generate)
{
    GeneratorWindow window(parent);
    Ui_generador_tablas form;
    form.setupUi(&window);
    window.setControls(form.verticalLayout, form.listaTablaCombo, form.generarTablaButton);
    window.run(names, [&] { generate(&form, &window); });
}

bool generateTableIn(QDialog &dialog, const CaseRows &rows, QClipboard &clipboard)
{
    GeneratorWindow &window = *GeneratorWindow::of(&dialog);
    window.discardFigure();
    auto canvas = std::make_unique<PlotCanvas>();
    try {
        const QVector<QStringList> exported = setUpTableFromJson(window.chosen(), rows, *canvas);
        clipboard.setText(writeTsv(exported));
    } catch (const std::exception &e) {
        diagnostics::reportFailure(QStringLiteral("no se puede generar la tabla \"%1\": %2")
                                       .arg(window.chosenText(), QString::fromUtf8(e.what())));
        return false;
    }
    window.showFigure(std::move(canvas), rows.empty());
    return true;
}
