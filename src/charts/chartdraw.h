#pragma once

#include "analysis/chartdata.h"
#include "charts/chartkinds.h"

#include <QColor>

#include <vector>

class PlotCanvas;

// The drawing routines of the chart families; the chart-kind table chooses the routine and
// its settings. Each draws into a fresh canvas.

// The colours given in turn to the series and slices of a chart.
const std::vector<QColor> &colourCycle();

// One line with a circle at every point per series, in the colours in turn; a legend names
// the lines when legend is set and there is at least one.
void drawYearLines(PlotCanvas &canvas, const ChartKind &kind, const FormulaSeries &series,
    const std::vector<QColor> &colours, bool legend);
// Bars 0.8 wide at the years.
void drawYearBars(PlotCanvas &canvas, const ChartKind &kind, const YearCounts &data);
// Bars 0.8 wide at 0, 1, 2..., each tick labelled with its wrapped (and turned) category.
void drawCategoryBars(PlotCanvas &canvas, const ChartKind &kind, const LabelCounts &data);
// Red "Sí" bars at each year and blue "No" bars beside them, with a legend, the ticks where
// the two bars meet.
void drawPairedBars(PlotCanvas &canvas, const ChartKind &kind, const YearPairCounts &data);
// A pie without axes.
void drawPie(PlotCanvas &canvas, const LabelCounts &data);
