/*
 * Turns a hit on a drawn chart into the column and label, or the year, that it stands for. Legend
 * hits are settled first, from the entry's name; the others depend on the chart's family, through
 * the counted labels or the key of the point hit.
 */
#include "charts/chartcategory.h"

#include "charts/chartkinds.h"
#include "data/schema.h"

#include <qcustomplot.h>

#include <cmath>

std::optional<narrowing::Category> chartCategory(
    int kind, const ChartData &data, const FigureHit &hit)
{
    // The kind is checked before chartKind looks it up.
    if (!hit || kind < 0 || kind >= kChartKindCount)
        return std::nullopt;
    const ChartKind &k = chartKind(kind);
    narrowing::Category category;
    if (hit.legend) {
        // The formula lines name their formulas; the paired bars name the two answers to
        // "Menciones de la Dignidad".
        category.column = k.family == ChartFamily::FormulaLines ? schema::col::FormulasAbreviadas
                                                                : schema::col::MencionesDignidad;
        category.label = hit.plottable->name();
        return category;
    }
    const auto *labels = std::get_if<LabelCounts>(&data);
    switch (k.family) {
    case ChartFamily::Pie:
    case ChartFamily::CategoryBars: {
        int at = hit.index;
        // A bar's index is its position in the plotted data, while its key is the position of its
        // label: a key of 2 gives labels[2]. A pie's index is used directly.
        if (k.family == ChartFamily::CategoryBars && hit.plottable->interface1D())
            at = static_cast<int>(
                std::lround(hit.plottable->interface1D()->dataMainKey(hit.index)));
        if (!labels || at < 0 || at >= labels->labels.size())
            return std::nullopt;
        category.column = labelColumn(k.operation);
        category.label = labels->labels[at];
        return category;
    }
    case ChartFamily::YearLine:
    case ChartFamily::YearBars:
    case ChartFamily::PairedBars:
    case ChartFamily::FormulaLines: {
        // The key holds the year: 2005.4 floors to 2005, and the small addition keeps a key such
        // as 2004.9999999 from falling to 2004.
        QCPPlottableInterface1D *points = hit.plottable->interface1D();
        if (!points || hit.index < 0 || hit.index >= points->dataCount())
            return std::nullopt;
        // The "No" bar of a year stands at the year + 0.4.
        category.year = static_cast<int>(std::floor(points->dataMainKey(hit.index) + 1e-6));
        return category;
    }
    }
    return std::nullopt;
}
