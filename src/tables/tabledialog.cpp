/*
 * Carries a chosen table from the window to the canvas, the clipboard and a file. The callback
 * given to runTablesDialog receives the window at each press, and generateTableIn does the work of
 * one press: draw, copy, then show. The rows that the drawing returns feed both the clipboard and
 * the save action, so a saved file holds the same cells as the copied text. Work that can fail
 * runs inside diagnostics::runAction, which reports the failure.
 */
#include "tables/tabledialog.h"

#include "data/diagnostics.h"
#include "data/settings.h"
#include "ui/filechooser.h"
#include "data/tsv.h"
#include "plot/generatorwindow.h"
#include "plot/navigationtoolbar.h"
#include "plot/plotcanvas.h"
#include "tables/tabledrawing.h"
#include "analysis/tableexport.h"
#include "ui_generador_tablas.h"

#include <QAction>
#include <QClipboard>
#include <QCoreApplication>
#include <QDir>

#include <memory>

namespace {

// The context is the form's class name, so these texts share their translations with the form's
// own.
QString translated(const char *text)
{
    return QCoreApplication::translate("generador_tablas", text);
}

} // namespace

void saveTableData(QWidget *parent, const QVector<QStringList> &exportRows,
    const std::optional<Provenance> &provenance)
{
    saveTableSheet(parent, tableSheet(exportRows), provenance);
}

void saveTableSheet(
    QWidget *parent, const Sheet &sheet, const std::optional<Provenance> &provenance)
{
    const filechooser::Chosen chosen
        = filechooser::chooseFileToSave(parent, translated("Guardar los datos de la tabla"),
            tabularFilters(), QStringLiteral("tabla"), settings::kExportsPurpose);
    // An empty path means that no file was chosen, so nothing is written or reported.
    if (chosen.path.isEmpty())
        return;
    diagnostics::runAction(parent,
        QStringLiteral("no se pudieron guardar los datos en \"%1\"")
            .arg(QDir::toNativeSeparators(chosen.path)),
        [&] {
            // Checked inside the action, before anything is written, so that an unknown format is
            // reported like a failed write.
            const std::optional<TabularFormat> format = tabularFormatOf(chosen.path);
            if (!format)
                throw FileWriteError(
                    QStringLiteral("formato desconocido (se guarda en xlsx o csv)"));
            SheetSource source = sourceOf(sheet);
            // The closure holds its own copy of the provenance and builds the sheet only when
            // called.
            if (provenance)
                source.appendix = [p = *provenance] { return provenance::sheet(p); };
            writeRows(chosen.path, *format, source);
            diagnostics::tell(parent,
                translated("Datos de la tabla guardados en «%1»")
                    .arg(QDir::toNativeSeparators(chosen.path)));
        });
}

void runTablesDialog(QWidget *parent, const QStringList &names, const GenerateTable &generate)
{
    GeneratorWindow window(parent);
    Ui_generador_tablas form;
    form.setupUi(&window);
    window.setControls(form.verticalLayout, form.listaTablaCombo, form.generarTablaButton);
    // run returns only once the window is closed, so the references captured here outlive every
    // press.
    window.run(names, [&] { generate(window); });
}

bool generateTableIn(
    QDialog &dialog, const CaseRows &rows, QClipboard &clipboard, const ProvenanceMaker &provenance)
{
    // dialog has to be a GeneratorWindow, since the result is dereferenced at once.
    GeneratorWindow &window = *GeneratorWindow::of(&dialog);
    window.discardFigure();
    // Owned here until showFigure takes it; a failed generation destroys it on the early return.
    auto canvas = std::make_unique<PlotCanvas>();
    QVector<QStringList> exported;
    const bool made = diagnostics::runAction(&dialog,
        QStringLiteral("no se puede generar la tabla \"%1\"").arg(window.chosenText()), [&] {
            exported = setUpTableFromJson(window.chosen(), rows, *canvas);
            // Comes after the drawing, so a table that throws leaves the clipboard's text alone.
            clipboard.setText(writeTsv(exported));
        });
    if (!made)
        return false;
    diagnostics::tell(
        &dialog, translated("Tabla copiada al portapapeles como texto separado por tabulaciones"));
    NavigationToolbar *toolbar = window.showFigure(std::move(canvas), rows.empty());
    // The window is modal: the search that made the table stays while it is shown.
    std::optional<Provenance> origin;
    if (provenance)
        origin = provenance(window.chosenText(), qint64(rows.size()));
    if (origin)
        toolbar->setProvenance([origin] { return *origin; });
    // Every row of the table, also those that a cut drawing leaves out: the clipboard's cells.
    QAction *saveData = toolbar->addFigureAction(
        translated("Guardar datos…"), translated("Guardar los datos de la tabla en XLSX o CSV"));
    saveData->setObjectName(QStringLiteral("guardarDatosAction"));
    // The click comes after this function has returned, so rows and provenance are captured by
    // value. With toolbar as context object, the connection ends when the toolbar is destroyed.
    QObject::connect(saveData, &QAction::triggered, toolbar, [toolbar, exported, origin] {
        // saveTableSheet reports its own write errors; this outer action covers what runs before
        // them, such as building the sheet.
        diagnostics::runAction(toolbar,
            QStringLiteral("no se pudieron guardar los datos de la tabla"),
            [&] { saveTableData(toolbar, exported, origin); });
    });
    return true;
}
