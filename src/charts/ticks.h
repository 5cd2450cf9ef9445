#pragma once

#include <QPointer>
#include <QVector>
#include <qcustomplot.h>

// Tick positions at whole numbers with a regular step chosen so that [vmin, vmax] has at
// most maxIntervals intervals between ticks (a step below 1 only when the range holds no
// two whole numbers). The first or last position may lie just outside the range: an axis
// shows only the ticks inside its view.
QVector<double> wholeNumberTicks(double vmin, double vmax, int maxIntervals = 10);

// An axis ticker placing wholeNumberTicks, without sub-ticks. Given a horizontal axis, it
// also keeps to as few intervals as leave room between the axis's tick labels.
class WholeNumberTicker : public QCPAxisTicker {
public:
    explicit WholeNumberTicker(int maxIntervals = 10, QCPAxis *spaceLabelsOf = nullptr)
        : maxIntervals_(maxIntervals)
        , axis_(spaceLabelsOf)
    {
    }
    int maxIntervals() const { return maxIntervals_; }
    // The most intervals used over range: maxIntervals, or fewer when the labels need room.
    int intervalsFor(const QCPRange &range) const;

protected:
    double getTickStep(const QCPRange &range) override;
    int getSubTickCount(double tickStep) override;
    QVector<double> createTickVector(double tickStep, const QCPRange &range) override;

private:
    int maxIntervals_;
    QPointer<QCPAxis> axis_;
};
