#pragma once

#include <QStringList>

#include <functional>

class QDialog;
class QWidget;
class Ui_generador_graficos;

using ChartGenerator = std::function<void(Ui_generador_graficos *, QDialog *)>;

// Opens a new chart window over parent, maximised and modal, with kinds in its choice list;
// each press of "Generar" calls generate with the window's form and the window (a
// GeneratorWindow). Returns when the window is closed; the window and its chart end then.
void runChartDialog(QWidget *parent, const QStringList &kinds, const ChartGenerator &generate);
