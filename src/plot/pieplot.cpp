#include "plot/pieplot.h"

#include "data/textutil.h"
#include "plot/labelwrap.h"

#include <QFontMetricsF>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <numeric>

namespace {

constexpr double kDegrees = M_PI / 180.0;
// The fewest characters a wrapped label's line makes room for.
constexpr double kNarrowestLabel = 8;
// Below this share of the largest pie, labels too wide for the room beside the pie are wrapped
// onto several lines rather than shrink the pie further; the pie never gets smaller than
// kSmallestPie of the largest.
constexpr double kWrapBelow = 0.5;
constexpr double kSmallestPie = 0.2;
// The labels' text shrinks in these steps down to this share of its own size.
constexpr double kSmallestText = 0.6;
constexpr double kTextStep = 0.1;

QFont scaled(const QFont &font, double scale, bool italic = false)
{
    QFont f = font;
    if (font.pixelSize() > 0)
        f.setPixelSize(std::max(1, static_cast<int>(std::lround(font.pixelSize() * scale))));
    else
        f.setPointSizeF(font.pointSizeF() * scale);
    f.setItalic(italic);
    return f;
}

QPointF onCircle(const QPointF &centre, double radius, double degrees)
{
    const double a = degrees * kDegrees;
    return centre + QPointF(radius * std::cos(a), -radius * std::sin(a));
}

// Whether box lies inside the slice of a pie of the given centre and radius.
bool insideSlice(const QRectF &box, const QPointF &centre, double radius, const PieSlice &slice)
{
    for (const QPointF &corner :
        { box.topLeft(), box.topRight(), box.bottomLeft(), box.bottomRight() }) {
        const QPointF d = corner - centre;
        if (std::hypot(d.x(), d.y()) > radius)
            return false;
        if (slice.spanAngle >= 360 - 1e-9)
            continue;
        const double angle = std::atan2(-d.y(), d.x()) / kDegrees;
        if (std::fmod(angle - slice.startAngle + 720, 360) > slice.spanAngle)
            return false;
    }
    return true;
}

// The pie at one radius, its labels wrapped to the room beside it or not, with the
// percentages of the slices marked in moved written after their labels.
PieLayout attempt(const std::vector<PieSlice> &slices, const QSizeF &area, const QFont &font,
    double radius, bool wrap, const std::vector<bool> &moved)
{
    PieLayout out;
    out.centre = QPointF(area.width() / 2, area.height() / 2);
    out.radius = radius;
    out.font = font;
    out.fits = true;
    const QFontMetricsF plain(font), italic(scaled(font, 1, true));
    const double line = plain.height();
    const double gap = std::max(1.0, line / 10); // between two labels, and from the pie
    const double edge = plain.averageCharWidth() / 2; // kept free along the area's sides
    const double reach = kPieLabelDistance * radius;
    // How far from the centre a label keeps its near side, at a height dy from the centre.
    const auto besidePie = [&](double dy) {
        return dy >= reach ? gap : std::max(gap, std::sqrt(reach * reach - dy * dy));
    };
    std::vector<double> ideal; // each label's centre height, where its slice points
    for (size_t i = 0; i < slices.size(); ++i) {
        const PieSlice &slice = slices[i];
        PieLayout::Label label;
        label.missing = text::isMissing(slice.label);
        label.toTheRight = std::cos(slice.midAngle() * kDegrees) >= -1e-9;
        QString text = text::shownValue(slice.label);
        if (moved[i])
            text += QLatin1Char(' ') + slice.percent;
        const QFontMetricsF &metrics = label.missing ? italic : plain;
        const double y = onCircle(out.centre, reach, slice.midAngle()).y();
        if (wrap) {
            const double room = area.width() / 2
                - besidePie(std::max(0.0, std::abs(y - out.centre.y()) - line / 2)) - edge;
            text = wrapToPixels(
                text, std::max(room, kNarrowestLabel * plain.averageCharWidth()), metrics);
        }
        label.text = text;
        const QSizeF size
            = metrics.boundingRect(QRectF(0, 0, 1e6, 1e6), Qt::AlignLeft | Qt::AlignTop, text)
                  .size();
        label.rect = QRectF(QPointF(0, y - size.height() / 2), size);
        ideal.push_back(y);
        out.labels.push_back(label);
    }
    // Each side's labels stacked in the order of their heights, from the top down, then, where
    // they run out of the area, from the bottom up.
    for (const bool right : { true, false }) {
        std::vector<size_t> side;
        for (size_t i = 0; i < slices.size(); ++i) {
            if (out.labels[i].toTheRight == right)
                side.push_back(i);
        }
        std::stable_sort(
            side.begin(), side.end(), [&](size_t a, size_t b) { return ideal[a] < ideal[b]; });
        double below = 0; // the least top of the next label
        for (size_t i : side) {
            QRectF &r = out.labels[i].rect;
            r.moveTop(std::max(r.top(), below));
            below = r.bottom() + gap;
        }
        double above = area.height(); // the most bottom of the next label up
        for (auto it = side.rbegin(); it != side.rend(); ++it) {
            QRectF &r = out.labels[*it].rect;
            r.moveBottom(std::min(r.bottom(), above));
            above = r.top() - gap;
        }
        if (!side.empty() && out.labels[side.front()].rect.top() < -1e-6)
            out.fits = false; // more labels than the side holds
    }
    for (size_t i = 0; i < slices.size(); ++i) {
        PieLayout::Label &label = out.labels[i];
        QRectF &r = label.rect;
        const double dy = r.top() > out.centre.y() ? r.top() - out.centre.y()
            : r.bottom() < out.centre.y()          ? out.centre.y() - r.bottom()
                                                   : 0;
        const double x = besidePie(dy);
        if (label.toTheRight)
            r.moveLeft(out.centre.x() + x);
        else
            r.moveRight(out.centre.x() - x);
        if (r.left() < edge - 1e-6 || r.right() > area.width() - edge + 1e-6)
            out.fits = false;
        label.leader = QLineF(onCircle(out.centre, radius, slices[i].midAngle()),
            QPointF(label.toTheRight ? r.left() : r.right(), r.center().y()));
        label.percentInside = !moved[i];
        if (label.percentInside) {
            const QSizeF size = plain.boundingRect(slices[i].percent).size();
            const QPointF at
                = onCircle(out.centre, kPiePercentDistance * radius, slices[i].midAngle());
            label.percentRect = QRectF(at - QPointF(size.width() / 2, size.height() / 2), size);
        }
    }
    return out;
}

// The largest pie at which the labels fit, wrapped or not; fits is false when none does.
PieLayout largestFitting(const std::vector<PieSlice> &slices, const QSizeF &area, const QFont &font,
    const std::vector<bool> &moved)
{
    // The largest pie whose labels at its top and bottom stay in the area.
    const double line = QFontMetricsF(font).height();
    const double largest = std::max(
        1.0, std::min(area.width() / 2, (area.height() / 2 - line / 2) / kPieLabelDistance));
    PieLayout found;
    for (const bool wrap : { false, true }) {
        const double least = (wrap ? kSmallestPie : kWrapBelow) * largest;
        found = attempt(slices, area, font, largest, wrap, moved);
        if (found.fits)
            return found;
        found = attempt(slices, area, font, least, wrap, moved);
        if (!found.fits)
            continue;
        double fitting = least, failing = largest;
        while (failing - fitting > 0.5) {
            const double radius = (fitting + failing) / 2;
            PieLayout tried = attempt(slices, area, font, radius, wrap, moved);
            if (tried.fits) {
                fitting = radius;
                found = std::move(tried);
            } else {
                failing = radius;
            }
        }
        return found;
    }
    return found;
}

} // namespace

std::vector<PieSlice> pieSlices(const QStringList &labels, const std::vector<int> &counts)
{
    std::vector<PieSlice> slices;
    const double total = std::accumulate(counts.begin(), counts.end(), 0.0);
    if (total <= 0)
        return slices;
    double start = 0;
    for (size_t i = 0; i < counts.size(); ++i) {
        PieSlice slice;
        slice.startAngle = start;
        slice.spanAngle = 360.0 * counts[i] / total;
        slice.label = static_cast<int>(i) < labels.size() ? labels[static_cast<int>(i)] : QString();
        slice.percent = QString::asprintf("%1.2f%%", 100.0 * counts[i] / total);
        start += slice.spanAngle;
        slices.push_back(slice);
    }
    return slices;
}

PieLayout layOutPie(const std::vector<PieSlice> &slices, const QSizeF &area, const QFont &font)
{
    std::vector<bool> moved(slices.size(), false);
    if (slices.empty() || area.width() <= 0 || area.height() <= 0)
        return attempt(slices, area, font, std::max(1.0, std::min(area.width(), area.height()) / 2),
            false, moved);
    for (double scale = 1; scale > kSmallestText - 1e-9; scale -= kTextStep) {
        const QFont sized = scaled(font, scale);
        std::fill(moved.begin(), moved.end(), false);
        // Percentages that do not fit their slices leave them, which lengthens the labels and
        // may shrink the pie: again until none more leaves.
        for (size_t round = 0; round <= slices.size(); ++round) {
            PieLayout found = largestFitting(slices, area, sized, moved);
            if (!found.fits)
                break;
            bool more = false;
            for (size_t i = 0; i < slices.size(); ++i) {
                if (!moved[i]
                    && !insideSlice(
                        found.labels[i].percentRect, found.centre, found.radius, slices[i])) {
                    moved[i] = true;
                    more = true;
                }
            }
            if (!more)
                return found;
        }
    }
    // Nothing fits: the smallest text beside the smallest pie, as well as it goes.
    std::fill(moved.begin(), moved.end(), true);
    const double smallest = kSmallestPie * std::min(area.width(), area.height()) / 2;
    return attempt(slices, area, scaled(font, kSmallestText), smallest, true, moved);
}

PiePlot::PiePlot(QCPAxis *keyAxis, QCPAxis *valueAxis)
    : QCPAbstractPlottable(keyAxis, valueAxis)
{
    setPen(Qt::NoPen);
}

void PiePlot::setData(const QStringList &labels, const std::vector<int> &counts)
{
    slices_ = pieSlices(labels, counts);
    layout_ = PieLayout();
    fittedSize_ = QSize();
}

QColor PiePlot::sliceColor(int index) const
{
    if (colors_.empty())
        return Qt::gray;
    return colors_[static_cast<size_t>(index) % colors_.size()];
}

QPointF PiePlot::drawnPoint(const QPointF &p) const
{
    // The layout's pixels, moved with the view (the navigation toolbar pans and zooms it).
    const QPointF centre = coordsToPixels(0, 0);
    const double scale = (coordsToPixels(1, 0).x() - centre.x()) / std::max(layout_.radius, 1e-9);
    return centre + (p - layout_.centre) * scale;
}

QRectF PiePlot::drawnRect(const QRectF &r) const
{
    if (r.isEmpty())
        return QRectF();
    const QPointF at = drawnPoint(r.center());
    return QRectF(at - QPointF(r.width() / 2, r.height() / 2), r.size());
}

std::vector<QRectF> PiePlot::labelRects() const
{
    std::vector<QRectF> rects;
    for (const PieLayout::Label &label : layout_.labels)
        rects.push_back(drawnRect(label.rect));
    return rects;
}

std::vector<QRectF> PiePlot::percentRects() const
{
    std::vector<QRectF> rects;
    for (const PieLayout::Label &label : layout_.labels) {
        if (label.percentInside)
            rects.push_back(drawnRect(label.percentRect));
    }
    return rects;
}

int PiePlot::sliceAt(const QPointF &pixel) const
{
    if (!keyAxis() || !valueAxis())
        return -1;
    const std::vector<QRectF> labels = labelRects();
    for (size_t i = 0; i < labels.size() && i < slices_.size(); ++i) {
        if (labels[i].contains(pixel))
            return static_cast<int>(i);
    }
    double x = 0, y = 0;
    pixelsToCoords(pixel, x, y);
    if (std::hypot(x, y) > 1)
        return -1;
    double angle = std::atan2(y, x) / kDegrees;
    if (angle < 0)
        angle += 360;
    for (size_t i = 0; i < slices_.size(); ++i) {
        const PieSlice &slice = slices_[i];
        if (angle >= slice.startAngle && angle < slice.startAngle + slice.spanAngle)
            return static_cast<int>(i);
    }
    return -1;
}

void PiePlot::fitToAxisRect()
{
    QCPAxis *x = keyAxis(), *y = valueAxis();
    if (!x || !y)
        return;
    const QSize size = x->axisRect()->size();
    if (size != fittedSize_ && size.width() > 0 && size.height() > 0) {
        layout_ = layOutPie(slices_, size, font_);
        const double radius = std::max(layout_.radius, 1.0);
        y->setRange(-size.height() / 2.0 / radius, size.height() / 2.0 / radius);
        x->setRange(-size.width() / 2.0 / radius, size.width() / 2.0 / radius);
        fittedSize_ = size;
    }
    x->setScaleRatio(y, 1.0);
}

double PiePlot::selectTest(const QPointF &pos, bool onlySelectable, QVariant *details) const
{
    Q_UNUSED(pos)
    Q_UNUSED(onlySelectable)
    Q_UNUSED(details)
    return -1; // slices are not selectable
}

QCPRange PiePlot::getKeyRange(bool &foundRange, QCP::SignDomain inSignDomain) const
{
    Q_UNUSED(inSignDomain)
    foundRange = !slices_.empty();
    return QCPRange(-1, 1);
}

QCPRange PiePlot::getValueRange(
    bool &foundRange, QCP::SignDomain inSignDomain, const QCPRange &inKeyRange) const
{
    Q_UNUSED(inSignDomain)
    Q_UNUSED(inKeyRange)
    foundRange = !slices_.empty();
    return QCPRange(-1, 1);
}

void PiePlot::draw(QCPPainter *painter)
{
    if (slices_.empty())
        return;
    const QPointF centre = coordsToPixels(0, 0);
    const QPointF corner = coordsToPixels(1, 1);
    const QRectF circle(centre - (corner - centre), corner);
    painter->setPen(Qt::NoPen);
    for (size_t i = 0; i < slices_.size(); ++i) {
        QPainterPath wedge(centre);
        wedge.arcTo(circle.normalized(), slices_[i].startAngle, slices_[i].spanAngle);
        wedge.closeSubpath();
        painter->setBrush(sliceColor(static_cast<int>(i)));
        painter->drawPath(wedge);
    }
    if (layout_.labels.size() != slices_.size())
        return; // not laid out yet
    painter->setBrush(Qt::NoBrush);
    painter->setPen(QPen(QColor(0x60, 0x60, 0x60), 0.75));
    for (const PieLayout::Label &label : layout_.labels) {
        // The leader keeps to the label where it is drawn, whatever the zoom.
        const QRectF drawn = drawnRect(label.rect);
        painter->drawLine(QLineF(drawnPoint(label.leader.p1()),
            drawn.topLeft() + (label.leader.p2() - label.rect.topLeft())));
    }
    painter->setPen(Qt::black);
    for (const PieLayout::Label &label : layout_.labels) {
        painter->setFont(scaled(layout_.font, 1, label.missing));
        painter->drawText(drawnRect(label.rect),
            (label.toTheRight ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignVCenter, label.text);
    }
    painter->setFont(layout_.font);
    for (size_t i = 0; i < slices_.size(); ++i) {
        const PieLayout::Label &label = layout_.labels[i];
        if (label.percentInside)
            painter->drawText(drawnRect(label.percentRect), Qt::AlignCenter, slices_[i].percent);
    }
}

void PiePlot::drawLegendIcon(QCPPainter *painter, const QRectF &rect) const
{
    painter->setPen(Qt::NoPen);
    painter->setBrush(sliceColor(0));
    painter->drawRect(rect);
}
