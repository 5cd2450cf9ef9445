#pragma once

#include "analysis/chartdata.h"
#include "analysis/textanalysis.h"
#include "charts/chartkinds.h"

#include <QColor>
#include <qcustomplot.h>

#include <memory>
#include <vector>

class PlotCanvas;

// The drawing routines of the chart families; the chart-kind table chooses the routine and
// its settings. Each draws into a fresh canvas.

// The colours given in turn to the series and slices of a chart.
const std::vector<QColor> &colourCycle();

// How a series of a chart is drawn.
struct SeriesLook {
    QColor colour;
    QCPScatterStyle::ScatterShape marker;
    Qt::PenStyle dash;
};
// The look of series index of a chart: the colours in turn with circles on solid lines, then,
// at each new round of the colours, another marker and another dash, so that no two of the
// first 240 series (with ten colours) share colour, marker and dash.
SeriesLook seriesLook(size_t index, const std::vector<QColor> &colours);

// One line with a marker at every point per series, each series in its own look; a legend names
// the lines when legend is set and there is at least one.
void drawYearLines(PlotCanvas &canvas, const ChartKind &kind, const FormulaSeries &series,
    const std::vector<QColor> &colours, bool legend);
// The trend of a query over the years: one line per group of cases (a legend names them when
// there are several), valueLabel on the y axis; a new canvas with the tight layout on.
std::unique_ptr<PlotCanvas> drawTrend(
    const std::vector<textanalysis::TrendLine> &trend, const QString &valueLabel);
// Bars 0.8 wide at the years.
void drawYearBars(PlotCanvas &canvas, const ChartKind &kind, const YearCounts &data);
// Bars 0.8 wide at 0, 1, 2..., each tick labelled with its wrapped (and turned) category.
void drawCategoryBars(PlotCanvas &canvas, const ChartKind &kind, const LabelCounts &data);
// Red "Sí" bars at each year and blue "No" bars beside them, with a legend, the ticks where
// the two bars meet.
void drawPairedBars(PlotCanvas &canvas, const ChartKind &kind, const YearPairCounts &data);
// A pie without axes.
void drawPie(PlotCanvas &canvas, const LabelCounts &data);
