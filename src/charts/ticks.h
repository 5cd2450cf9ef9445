#pragma once

#include <QPointer>
#include <QVector>
#include <qcustomplot.h>

// Tick positions at whole numbers with a regular step chosen so that [vmin, vmax] has at
// most maxIntervals intervals between ticks (a step below 1 only when the range holds no
// two whole numbers). The first or last position may lie just outside the range: an axis
// shows only the ticks inside its view.
QVector<double> wholeNumberTicks(double vmin, double vmax, int maxIntervals = 10);

// The most intervals between labelled whole numbers over range that leave room between the
// tick labels of a horizontal axis (each label the width of the wider end's number, plus a
// line height): maxIntervals, or fewer when the labels need room. Any other axis, or one not
// yet laid out, takes maxIntervals.
int fittingIntervals(const QCPAxis *axis, const QCPRange &range, int maxIntervals);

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

// Fixed ticks with given labels at whole numbers plus an offset (the paired bars put one tick
// at each year + 0.2). Every tick stays, but where the labels would run into each other only
// those of the whole numbers that wholeNumberTicks chooses for the room are written, as on the
// other year axes (every year where there is room, otherwise every second, fourth...).
class SpacedTextTicker : public QCPAxisTickerText {
public:
    SpacedTextTicker(QCPAxis *axis, double offset)
        : axis_(axis)
        , offset_(offset)
    {
    }
    void generate(const QCPRange &range, const QLocale &locale, QChar formatChar, int precision,
        QVector<double> &ticks, QVector<double> *subTicks, QVector<QString> *tickLabels) override;

private:
    QPointer<QCPAxis> axis_;
    double offset_;
};
