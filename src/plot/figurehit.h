#pragma once

#include <QPointF>

class QCPAbstractPlottable;
class QCustomPlot;

// What lies under a pixel of a figure: a data point of a plottable (a bar, a point of a line, a
// slice of a pie) or an entry of its legend.
struct FigureHit {
    QCPAbstractPlottable *plottable = nullptr; // nothing hit when null
    int index = -1; // the data point or slice; -1 for a legend entry
    bool legend = false;

    explicit operator bool() const { return plottable != nullptr; }
};

// The legend entry, slice, bar or point of a line under pos (pixels of the canvas); lines
// answer within the canvas's selection tolerance of a point.
FigureHit figureHitAt(QCustomPlot &canvas, const QPointF &pos);
