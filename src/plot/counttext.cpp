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
    const bool inside = place_ == Place::Inside;
    if (!upright) {
        setRotation(0);
        setPositionAlignment(Qt::AlignHCenter | Qt::AlignBottom);
        // The count's baseline (not its descent) sits 0.05 above the top of the bar, or 0.95
        // below it inside.
        setPadding(QMargins(0, 0, 0, -QFontMetrics(f).descent()));
        position->setCoords(key_, count_ + (inside ? -0.95 : 0.05));
        return;
    }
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
        return QRectF(at.x() - size.width() / 2, at.y() - size.height() + padding().bottom(),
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
