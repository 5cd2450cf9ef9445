#pragma once

#include <QStringList>

#include <functional>
#include <memory>

class PlotCanvas;
class QBoxLayout;
class QDialog;
class QIcon;
class QWidget;
class Ui_generador_graficos;

using ChartGenerator = std::function<void(Ui_generador_graficos *, QDialog *)>;

// Opens a new chart dialog over parent, maximised and modal, with kinds in its choice list;
// each press of "Generar" calls generate with the dialog's form and the dialog. Returns when
// the dialog is closed; the dialog and its chart end then.
void runChartDialog(
    QWidget *parent, const QIcon &icon, const QStringList &kinds, const ChartGenerator &generate);

// Removes the toolbar and canvas shown below a dialog's controls (the first `controls` items
// of layout): they leave the layout and the screen at once, and are deleted when control
// returns to the event loop.
void discardPlot(QBoxLayout &layout, int controls = 2);

// Appends a navigation toolbar bound to canvas (with dialog as its parent), then the canvas.
void appendPlot(QBoxLayout &layout, QWidget *dialog, std::unique_ptr<PlotCanvas> canvas);
