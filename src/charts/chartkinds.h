#pragma once

#include "analysis/chartdata.h"

#include <QStringList>

#include <memory>

class PlotCanvas;

// How a chart kind is drawn.
enum class ChartFamily {
    YearLine, // one line over the years
    YearBars, // bars at the years
    CategoryBars, // bars at 0, 1, 2... labelled with the categories
    PairedBars, // two bars per year
    Pie,
    FormulaLines, // one line over the years per formula, with a legend
};

// The count written on each bar.
enum class CountLabel { None, Above, InsideWhite };

// The settings of one chart kind.
struct ChartKind {
    const char *name; // the text of the choice list
    ChartFamily family;
    ChartOperation operation;
    int limit; // its auxiliary value
    bool xGrid; // grid lines at the x ticks too (always at the y ticks, which count cases in
                // whole numbers)
    int yearIntervals; // year axes: most intervals between ticks, 0 for the years + 1
    int wrapWidth; // category labels: characters per line
    double rotation; // category labels: degrees counter-clockwise
    CountLabel countLabel;
};

inline constexpr int kChartKindCount = 14;

// The settings of chart kind `kind` (0 to 13), in the order of the chart dialog's list.
const ChartKind &chartKind(int kind);

// The fourteen chart kinds' names, in the order of the chart dialog's choice list.
QStringList chartKindNames();

// The data of chart kind `kind` from rows (the visible cases). The formula-evolution kind draws
// the checked formulas that occur among the rows, in code-point order. No result for an unknown
// kind. Throws YearSpanError (see chartSeries).
ChartData chartData(int kind, const CaseRows &rows, const QStringList &checkedFormulas);

// A new canvas with chart kind `kind` drawn from its data (as chartData gives it), with the
// tight layout on; nullptr when there is nothing to draw.
std::unique_ptr<PlotCanvas> drawChart(int kind, const ChartData &data);
