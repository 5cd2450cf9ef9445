#pragma once

#include <QStringList>

#include <functional>

class QAbstractItemModel;
class QClipboard;
class QDialog;
class QWidget;
class Ui_generador_tablas;

// The table window: a choice of table names and "Generar", over a canvas and its toolbar.

using GenerateTable = std::function<void(Ui_generador_tablas *, QDialog *)>;

// Builds the window over parent, fills its choice list with names, and runs it maximized and
// modally until the user closes it; each press of "Generar" calls generate.
void runTablasDialog(QWidget *parent, const QStringList &names, const GenerateTable &generate);

// One press of "Generar": the previous table and toolbar are removed, the chosen table is
// drawn from the rows of visible under a new toolbar, and its rows go to clipboard as
// tab-separated text. When the table cannot be made, a diagnostic goes to standard error,
// nothing new is shown and the clipboard keeps its text. Returns whether a table was drawn.
bool generateTableIn(Ui_generador_tablas &ui, QDialog &dialog, const QAbstractItemModel &visible,
    QClipboard &clipboard);
