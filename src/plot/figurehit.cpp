/*
 * Resolves a canvas position by trying legend entries, then pie slices, then QCustomPlot's own
 * lookup; the first match wins, and no match gives an empty FigureHit.
 */
#include "plot/figurehit.h"

#include "plot/pieplot.h"

#include <qcustomplot.h>

FigureHit figureHitAt(QCustomPlot &canvas, const QPointF &pos)
{
    QCPLegend *legend = canvas.legend;
    if (legend && legend->realVisibility() && legend->outerRect().contains(pos.toPoint())) {
        for (int i = 0; i < legend->itemCount(); ++i) {
            auto *item = qobject_cast<QCPPlottableLegendItem *>(legend->item(i));
            if (item && item->realVisibility() && item->outerRect().contains(pos.toPoint()))
                return { item->plottable(), -1, true };
        }
    }
    // Runs backwards because later plottables are drawn over earlier ones in the same layer, so
    // the topmost pie answers.
    for (int i = canvas.plottableCount() - 1; i >= 0; --i) {
        if (auto *pie = qobject_cast<PiePlot *>(canvas.plottable(i))) {
            const int slice = pie->sliceAt(pos);
            if (slice >= 0)
                return { pie, slice, false };
        }
    }
    int index = -1;
    if (QCPAbstractPlottable *plottable = canvas.plottableAt(pos, false, &index))
        return { plottable, index, false };
    return {};
}
