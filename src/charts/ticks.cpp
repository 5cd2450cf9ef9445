/*
 * Chooses axis ticks that fall on whole numbers wherever the view holds at least two of them.
 * WholeNumberTicker passes the view through fittingIntervals, which lowers the number of intervals
 * to what the labels' width allows, and then to wholeNumberTicks, which picks the step.
 * SpacedTextTicker uses the same two functions differently: it keeps all its fixed ticks and only
 * blanks the labels that the chosen step would skip.
 */
#include "charts/ticks.h"

#include <QFontMetricsF>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <vector>

namespace {

// Multiples of a power of ten, in ascending order; the search for the first large enough step
// relies on that order.
constexpr std::array<double, 10> kSteps { 1, 1.5, 2, 2.5, 3, 4, 5, 6, 8, 10 };

// Widens an empty or vanishing range a little around its values.
void widenTinyRange(double &vmin, double &vmax)
{
    constexpr double kExpander = 1e-13;
    constexpr double kTiny = 1e-14;
    if (!std::isfinite(vmin) || !std::isfinite(vmax)) {
        vmin = -kExpander;
        vmax = kExpander;
        return;
    }
    if (vmax < vmin)
        std::swap(vmin, vmax);
    const double maxAbs = std::max(std::abs(vmin), std::abs(vmax));
    // Both ends are so close to zero that widening in proportion to them would be meaningless, so
    // a fixed width is used.
    if (maxAbs < 1e6 / kTiny * std::numeric_limits<double>::min()) {
        vmin = -kExpander;
        vmax = kExpander;
    } else if (vmax - vmin <= maxAbs * kTiny) {
        if (vmin == 0 && vmax == 0) {
            vmin = -kExpander;
            vmax = kExpander;
        } else {
            // Widens in proportion to the values: 5 to 5 becomes 5 - 5e-13 to 5 + 5e-13.
            vmin -= kExpander * std::abs(vmin);
            vmax += kExpander * std::abs(vmax);
        }
    }
}

// Index of the multiple of step at or below x, and at or above x, allowing for rounding.
constexpr double kEdgeTolerance = 1e-10;
// A value a rounding error below a multiple counts as that multiple: with step 1, 2.9999999999999
// gives 3, not 2.
double multipleAtOrBelow(double x, double step)
{
    const double d = std::floor(x / step);
    const double m = x - d * step;
    return std::abs(m / step - 1) < kEdgeTolerance ? d + 1 : d;
}
// The counterpart for the upper end: with step 1, 3.0000000000001 gives 3, not 4.
double multipleAtOrAbove(double x, double step)
{
    const double d = std::floor(x / step);
    const double m = x - d * step;
    return std::abs(m / step) < kEdgeTolerance ? d : d + 1;
}

} // namespace

QVector<double> wholeNumberTicks(double vmin, double vmax, int maxIntervals)
{
    maxIntervals = std::max(maxIntervals, 1);
    // Must come before the step is computed: an empty range would give a raw step of 0, which has
    // no logarithm.
    widenTinyRange(vmin, vmax);
    const double rawStep = (vmax - vmin) / maxIntervals;
    // The power of ten at or below the raw step: 1.2 gives 1, and 0.92 gives 0.1.
    const double scale = std::pow(10.0, std::floor(std::log10(rawStep)));

    // Candidate steps from a tenth to ten times the scale; only whole ones, or ones below 1.
    std::vector<double> candidates;
    // Leaves out the last entry, since a tenth of 10 is the 1 that opens the next list.
    for (size_t i = 0; i + 1 < kSteps.size(); ++i)
        candidates.push_back(0.1 * kSteps[i] * scale);
    for (double s : kSteps)
        candidates.push_back(s * scale);
    candidates.push_back(10 * kSteps[1] * scale);
    // At scale 1 this drops 1.5 and 2.5 but keeps 15; at scale 10 it keeps 15 and 25.
    candidates.erase(std::remove_if(candidates.begin(), candidates.end(),
                         [](double s) { return !(s < 1 || std::abs(s - std::round(s)) < 0.001); }),
        candidates.end());

    size_t first = 0;
    // Stops at the smallest step that needs no more than maxIntervals, or at the last candidate.
    while (first + 1 < candidates.size() && candidates[first] < rawStep)
        ++first;
    QVector<double> ticks;
    // Goes from that step down to finer ones until two ticks lie in view. The test decrements i,
    // so the unsigned counter ends cleanly after index 0.
    for (size_t i = first + 1; i-- > 0;) {
        double step = candidates[i];
        if (std::floor(vmax) - std::ceil(vmin) >= 1)
            step = std::max(1.0, step);
        // Counts from a multiple of the step, so ticks land on round values, with the outer ones
        // at or beyond the ends. For 1999 to 2011 and 10 intervals, the raw step 1.2 becomes 2,
        // the base is 1998 and the ticks run from 1998 to 2012, six of them inside.
        const double base = std::floor(vmin / step) * step;
        const double low = multipleAtOrBelow(vmin - base, step);
        const double high = multipleAtOrAbove(vmax - base, step);
        ticks.clear();
        int inside = 0;
        for (double k = low; k <= high; ++k) {
            const double tick = base + k * step;
            ticks << tick;
            inside += tick >= vmin && tick <= vmax;
        }
        if (inside >= 2)
            break;
    }
    return ticks;
}

double WholeNumberTicker::getTickStep(const QCPRange &range)
{
    Q_UNUSED(range)
    return 1; // createTickVector chooses the step itself
}

int WholeNumberTicker::getSubTickCount(double tickStep)
{
    Q_UNUSED(tickStep)
    return 0;
}

int fittingIntervals(const QCPAxis *axis, const QCPRange &range, int maxIntervals)
{
    // Without a horizontal axis that already has a width, there is nothing to measure and the
    // limit stands.
    if (!axis || axis->orientation() != Qt::Horizontal || axis->axisRect()->width() <= 0)
        return maxIntervals;
    // The widest label at either end, and a gap of one line height.
    const QFontMetricsF metrics(axis->tickLabelFont());
    const double label
        = std::max(metrics.horizontalAdvance(QString::number(std::floor(range.lower))),
              metrics.horizontalAdvance(QString::number(std::ceil(range.upper))))
        + metrics.height();
    // Rounds down, so 400 pixels with 45 per label give 8 intervals.
    const int fitting = static_cast<int>(axis->axisRect()->width() / label);
    return std::max(1, std::min(maxIntervals, fitting));
}

int WholeNumberTicker::intervalsFor(const QCPRange &range) const
{
    return fittingIntervals(axis_, range, maxIntervals_);
}

QVector<double> WholeNumberTicker::createTickVector(double tickStep, const QCPRange &range)
{
    Q_UNUSED(tickStep)
    return wholeNumberTicks(range.lower, range.upper, intervalsFor(range));
}

void SpacedTextTicker::generate(const QCPRange &range, const QLocale &locale, QChar formatChar,
    int precision, QVector<double> &ticks, QVector<double> *subTicks, QVector<QString> *tickLabels)
{
    QCPAxisTickerText::generate(range, locale, formatChar, precision, ticks, subTicks, tickLabels);
    if (!tickLabels || ticks.isEmpty())
        return;
    // Ticks sit offset_ away from the number they stand for: with 0.2, the tick at 2000.2 is
    // labelled as 2000.
    const QCPRange numbers(range.lower - offset_, range.upper - offset_);
    // Every year where there is room for every label.
    const int most = static_cast<int>(std::ceil(numbers.upper - numbers.lower)) + 1;
    const QVector<double> labelled
        = wholeNumberTicks(numbers.lower, numbers.upper, fittingIntervals(axis_, numbers, most));
    for (int i = 0; i < ticks.size() && i < tickLabels->size(); ++i) {
        const double number = ticks[i] - offset_;
        // Compares with a tolerance, as subtracting the offset may not give back an exact whole
        // number.
        const bool kept = std::any_of(labelled.begin(), labelled.end(),
            [number](double n) { return std::abs(n - number) < 1e-6; });
        // Only the text goes; the tick itself stays.
        if (!kept)
            (*tickLabels)[i].clear();
    }
}
