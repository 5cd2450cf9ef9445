/*
 * Takes and restores the axis ranges of a canvas and keeps a line of such views to walk through.
 * captureView() fills axes and ranges side by side, and applyView() relies on both having the same
 * length. position_ is -1 until the first view and afterwards stays within views_.
 */
#include "plot/viewhistory.h"

bool PlotView::operator==(const PlotView &other) const
{
    if (axes.size() != other.axes.size() || ranges != other.ranges)
        return false;
    for (int i = 0; i < axes.size(); ++i) {
        // Two axes destroyed since both read as null and count as equal.
        if (axes.at(i).data() != other.axes.at(i).data())
            return false;
    }
    return true;
}

PlotView captureView(const QCustomPlot &canvas)
{
    PlotView view;
    for (QCPAxisRect *rect : canvas.axisRects()) {
        const auto sides = QCPAxis::atLeft | QCPAxis::atRight | QCPAxis::atTop | QCPAxis::atBottom;
        for (QCPAxis *axis : rect->axes(sides)) { // in a fixed order, so views compare
            view.axes.append(axis);
            view.ranges.append(axis->range());
        }
    }
    return view;
}

void applyView(const PlotView &view)
{
    for (int i = 0; i < view.axes.size(); ++i) {
        if (QCPAxis *axis = view.axes.at(i))
            axis->setRange(view.ranges.at(i));
    }
}

void ViewHistory::start(const PlotView &first)
{
    if (!isEmpty())
        return;
    views_.append(first);
    position_ = 0;
}

void ViewHistory::push(const PlotView &view)
{
    if (!isEmpty() && current() == view)
        return;
    // With four views and position_ 1, two are kept and the new one becomes the third, at position
    // 2. On an empty history this keeps none.
    views_.resize(position_ + 1);
    views_.append(view);
    ++position_;
}

const PlotView &ViewHistory::home()
{
    position_ = 0;
    return current();
}

const PlotView &ViewHistory::back()
{
    if (canGoBack())
        --position_;
    return current();
}

const PlotView &ViewHistory::forward()
{
    if (canGoForward())
        ++position_;
    return current();
}
