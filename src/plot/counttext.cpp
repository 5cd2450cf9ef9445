#include "plot/counttext.h"

#include <QFontMetricsF>

#include <algorithm>
#include <cmath>
#include <map>

namespace {

constexpr int kLargestPoints = 10;
constexpr int kSmallestPoints = 6;
constexpr double kGap = 2; // pixels between two counts

} // namespace

CountText::CountText(QCustomPlot *plot, Place place, double key, int count, double pixelsPerPoint)
    : QCPItemText(plot)
    , place_(place)
    , key_(key)
    , count_(count)
    , pixelsPerPoint_(pixelsPerPoint)
{
    setColor(place == Place::Inside ? Qt::white : Qt::black);
    setText(QString::number(count));
    setLook(kLargestPoints, false);
}

void CountText::setLook(int points, bool upright)
{
    QFont f = font();
    f.setPixelSize(std::max(1, static_cast<int>(std::lround(points * pixelsPerPoint_))));
    setFont(f);
    upright_ = upright;
    bool inside = place_ == Place::Inside;
    if (!upright) {
        setRotation(0);
        setPositionAlignment(Qt::AlignHCenter | Qt::AlignBottom);
        // The count's baseline (not its descent) sits 0.05 above the top of the bar, or 0.95
        // below it inside. Inside, a count taller than 0.95 of the scale goes down until its
        // top is under the bar's top, and on a bar too short to hold it, it stands above the bar
        // in black: white text over the white plot could not be read.
        setPadding(QMargins(0, 0, 0, -QFontMetrics(f).descent()));
        double baseline = count_ + (inside ? -0.95 : 0.05);
        const QCPAxis *value = position->valueAxis();
        const double perUnit = value
            ? std::abs(value->coordToPixel(count_) - value->coordToPixel(count_ - 1.0))
            : 0.0;
        if (inside && perUnit > 0) {
            const QFontMetricsF metrics(f);
            const double depth = metrics.ascent() + pixelsPerPoint_; // bar top to baseline
            if (count_ * perUnit < depth + metrics.descent()) {
                inside = false;
                baseline = count_ + 0.05;
            } else if (0.95 * perUnit < depth) {
                baseline = count_ - depth / perUnit;
            }
        }
        setColor(inside ? Qt::white : Qt::black);
        position->setCoords(key_, baseline);
        return;
    }
    setColor(inside ? Qt::white : Qt::black);
    // Turned counter-clockwise, the count reads upwards from just above the top of the bar,
    // or ends just under it inside.
    setRotation(-90);
    setPositionAlignment((inside ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
    const int gap = std::max(1, static_cast<int>(std::lround(2 * pixelsPerPoint_)));
    setPadding(QMargins(gap, 0, gap, 0));
    position->setCoords(key_, count_);
}

QRectF CountText::box() const
{
    const QPointF at = position->pixelPosition();
    const QSizeF size = QFontMetricsF(font()).boundingRect(text()).size();
    if (!upright_)
        // The padding below is minus the descent: the text's bottom is that far under `at`.
        return QRectF(at.x() - size.width() / 2, at.y() - size.height() - padding().bottom(),
            size.width(), size.height());
    const double gap = padding().left();
    const double top = place_ == Place::Inside ? at.y() + gap : at.y() - gap - size.width();
    return QRectF(at.x() - size.height() / 2, top, size.height(), size.width());
}

void fitCountTexts(QCustomPlot &plot)
{
    std::multimap<double, CountText *> byKey;
    for (int i = 0; i < plot.itemCount(); ++i) {
        if (auto *count = qobject_cast<CountText *>(plot.item(i)))
            byKey.emplace(count->key(), count);
    }
    if (byKey.empty())
        return;
    const QCPAxis *axis = byKey.begin()->second->position->keyAxis();
    double step = 1e9; // the least distance between two counts, in pixels
    for (auto it = byKey.begin(), next = std::next(it); next != byKey.end(); ++it, ++next)
        step = std::min(
            step, std::abs(axis->coordToPixel(next->first) - axis->coordToPixel(it->first)));
    const auto apply = [&](int points, bool upright, int every) {
        int n = 0;
        for (auto &[key, count] : byKey) {
            count->setLook(points, upright);
            count->setVisible(n++ % every == 0);
        }
    };
    const auto widest = [&](int points) {
        apply(points, false, 1);
        double width = 0;
        for (auto &[key, count] : byKey)
            width = std::max(width, count->box().width());
        return width;
    };
    for (int points = kLargestPoints; points >= kSmallestPoints; --points) {
        if (widest(points) + kGap <= step)
            return;
    }
    for (int points = kLargestPoints; points >= kSmallestPoints; --points) {
        apply(points, true, 1);
        if (byKey.begin()->second->box().width() + kGap <= step)
            return;
    }
    apply(kSmallestPoints, true, 1);
    const double needed = byKey.begin()->second->box().width() + kGap;
    apply(kSmallestPoints, true, static_cast<int>(std::ceil(needed / std::max(step, 1e-9))));
}
