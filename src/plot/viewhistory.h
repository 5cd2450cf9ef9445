#pragma once

#include <QPointer>
#include <QVector>
#include <qcustomplot.h>

// What a canvas shows: the range of every axis of every axis rect at one moment.
struct PlotView {
    QVector<QPointer<QCPAxis>> axes;
    QVector<QCPRange> ranges;

    bool operator==(const PlotView &other) const;
    bool operator!=(const PlotView &other) const { return !(*this == other); }
};

PlotView captureView(const QCustomPlot &canvas);
// Gives every axis of the view that still exists its range again (no replot).
void applyView(const PlotView &view);

// The views a user went through, as a browser keeps pages: going back and forward moves
// through them, and a new view drops those ahead of the current one.
class ViewHistory {
public:
    bool isEmpty() const { return views_.isEmpty(); }
    // Begins the history with its first view; does nothing once it has begun.
    void start(const PlotView &first);
    // Adds view after the current one, dropping the views ahead, unless it is the current one.
    void push(const PlotView &view);

    // Moves to the first, previous or next view and returns it; the history must have begun.
    const PlotView &home();
    const PlotView &back();
    const PlotView &forward();

    const PlotView &current() const { return views_.at(position_); }
    bool canGoBack() const { return position_ > 0; }
    bool canGoForward() const { return position_ + 1 < views_.size(); }

private:
    QVector<PlotView> views_;
    int position_ = -1;
};
