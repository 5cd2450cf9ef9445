#pragma once

#include <QStringList>

#include <functional>

class GeneratorWindow;
class QWidget;

using ChartGenerator = std::function<void(GeneratorWindow &)>;

// Opens a new chart window over parent, maximised and modal, with kinds in its choice list;
// each press of "Generar" calls generate with the window. Returns when the window is closed;
// the window and its chart end then.
void runChartDialog(QWidget *parent, const QStringList &kinds, const ChartGenerator &generate);
