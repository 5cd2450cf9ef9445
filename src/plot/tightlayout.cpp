/*
 * Works out how wide the side margins must be for the labels under a horizontal axis to stay on
 * the canvas. bottomLabelSpans() measures the labels in the current layout and gives each tick's
 * place as a fraction, which still holds when the plot area's width changes. fitLabelMargins()
 * takes such spans and solves for the two margins, which depend on each other.
 */
#include "plot/tightlayout.h"

#include "plot/categoryticklabels.h"

#include <QFontMetricsF>
#include <qcustomplot.h>

#include <algorithm>
#include <cmath>

std::pair<int, int> fitLabelMargins(
    const std::vector<LabelSpan> &labels, double width, int minLeft, int minRight, double pad)
{
    const double maxMargins = width * 2 / 3;
    double left = minLeft, right = minRight;
    // Each margin moves the labels of the other side, so solve each in turn until both hold.
    for (int pass = 0; pass < 8; ++pass) {
        double needLeft = minLeft, needRight = minRight;
        for (const LabelSpan &l : labels) {
            // The tick lies at left + fraction * (width - left - right), which must be at least
            // l.left + pad. With width 300, right 0, fraction 0.1, l.left 40 and pad 4 the left
            // margin is (44 - 30) / 0.9, about 15.6. At fraction 1 the left margin doesn't move
            // the tick, and the division would be by zero.
            if (l.fraction < 1)
                needLeft = std::max(
                    needLeft, (pad + l.left - l.fraction * (width - right)) / (1 - l.fraction));
            if (l.fraction > 0)
                needRight = std::max(needRight,
                    (left * (1 - l.fraction) + l.fraction * width + l.right - width + pad)
                        / l.fraction);
        }
        const double total = needLeft + needRight;
        if (total > maxMargins) { // labels that cannot fit: keep the plot area usable
            // Both shrink in proportion: at width 300 the limit is 200, so 150 and 250 become 75
            // and 125.
            needLeft *= maxMargins / total;
            needRight *= maxMargins / total;
        }
        const bool stable = std::abs(needLeft - left) < 0.5 && std::abs(needRight - right) < 0.5;
        left = needLeft;
        right = needRight;
        if (stable)
            break;
    }
    return { static_cast<int>(std::ceil(left)), static_cast<int>(std::ceil(right)) };
}

std::vector<LabelSpan> bottomLabelSpans(const QCPAxis &axis)
{
    std::vector<LabelSpan> spans;
    const QRect rect = axis.axisRect()->rect();
    if (rect.width() <= 0 || !axis.visible())
        return spans;
    const auto fraction = [&](double pixel) { return (pixel - rect.left()) / rect.width(); };
    for (const CategoryTickLabels *own : axis.parentPlot()->findChildren<CategoryTickLabels *>()) {
        if (own->axis() != &axis)
            continue;
        for (const CategoryTickLabels::Label &label : own->labels()) {
            const double x = axis.coordToPixel(label.key);
            spans.push_back({ fraction(x), x - label.box.left(), label.box.right() - x });
        }
        // Returns even when no category label is in view, so the axis's own labels are not
        // measured as well.
        return spans;
    }
    if (!axis.tickLabels())
        return spans;
    const QFontMetricsF metrics(axis.tickLabelFont());
    const QVector<double> ticks = axis.tickVector();
    const QVector<QString> texts = axis.tickVectorLabels();
    for (int i = 0; i < ticks.size() && i < texts.size(); ++i) {
        if (!axis.range().contains(ticks[i]))
            continue;
        const double half
            = metrics
                  .boundingRect(QRectF(0, 0, 1e6, 1e6), Qt::AlignHCenter | Qt::AlignTop, texts[i])
                  .width()
            / 2;
        spans.push_back({ fraction(axis.coordToPixel(ticks[i])), half, half });
    }
    return spans;
}
