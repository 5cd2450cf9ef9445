#pragma once

#include "data/caserow.h"
#include "data/provenance.h"
#include "data/tabularfile.h"

#include <QStringList>
#include <QVector>

#include <functional>
#include <optional>

class GeneratorWindow;
class QClipboard;
class QDialog;
class QWidget;

// The table window: a choice of table names and "Generar", over a canvas and its toolbar.

using GenerateTable = std::function<void(GeneratorWindow &)>;

// Builds the window over parent (a GeneratorWindow), fills its choice list with names, and runs
// it maximized and modally until the user closes it; each press of "Generar" calls generate.
void runTablesDialog(QWidget *parent, const QStringList &names, const GenerateTable &generate);

// One press of "Generar" in window: the previous table and toolbar are removed, the chosen table
// is drawn from rows (the visible cases) under a new toolbar, and its rows go to clipboard as
// tab-separated text. When the table cannot be made, a diagnostic is reported, nothing new is
// shown and the clipboard keeps its text. Returns whether a table was drawn.
// The toolbar of a drawn table offers "Guardar datos…" (saveTableData). provenance, when given,
// makes what the table's files say of their cases (a workbook's sheet "Procedencia", a figure's
// metadata), for the table's name and the number of rows.
bool generateTableIn(QDialog &window, const CaseRows &rows, QClipboard &clipboard,
    const ProvenanceMaker &provenance = {});

// "Guardar datos…": asks for a file (XLSX or CSV; the folder last used for an export) and writes
// the table's export rows there, a workbook with the sheet of provenance when there is one. A
// failure is reported and leaves the file as it was.
void saveTableData(QWidget *parent, const QVector<QStringList> &exportRows,
    const std::optional<Provenance> &provenance = std::nullopt);
// The same for a sheet made elsewhere.
void saveTableSheet(QWidget *parent, const Sheet &sheet,
    const std::optional<Provenance> &provenance = std::nullopt);
