#include "plot/pieplot.h"

#include <QFontMetricsF>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <numeric>

namespace {

constexpr double kDegrees = M_PI / 180.0;
// The fewest characters a wrapped label's line makes room for.
constexpr double kNarrowestLabel = 8;

// Labels right of the centre start at their anchor; the others end there.
bool labelToTheRight(const PieSlice &slice)
{
    return std::cos(slice.midAngle() * kDegrees) > 0;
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

double pieRadiusToFit(
    const std::vector<PieSlice> &slices, const std::vector<QSizeF> &labelSizes, const QSizeF &area)
{
    const double halfW = area.width() / 2, halfH = area.height() / 2;
    const double largest = std::max(std::min(halfW, halfH), 1.0);
    double radius = largest;
    for (size_t i = 0; i < slices.size() && i < labelSizes.size(); ++i) {
        const double angle = slices[i].midAngle() * kDegrees;
        const double c = std::abs(std::cos(angle)), s = std::abs(std::sin(angle));
        if (c > 1e-9)
            radius = std::min(radius, (halfW - labelSizes[i].width()) / (kPieLabelDistance * c));
        if (s > 1e-9)
            radius
                = std::min(radius, (halfH - labelSizes[i].height() / 2) / (kPieLabelDistance * s));
    }
    return std::max(radius, largest / 5);
}

std::vector<double> pieLabelWrapWidths(const std::vector<PieSlice> &slices,
    const std::vector<double> &labelWidths, const QSizeF &area, double radius, double narrowest)
{
    std::vector<double> widths;
    for (size_t i = 0; i < slices.size(); ++i) {
        const double c = std::abs(std::cos(slices[i].midAngle() * kDegrees));
        const double room = area.width() / 2 - kPieLabelDistance * radius * c;
        const double width = i < labelWidths.size() ? labelWidths[i] : 0;
        widths.push_back(width <= room ? 0 : std::max(room, narrowest));
    }
    return widths;
}

PiePlot::PiePlot(QCPAxis *keyAxis, QCPAxis *valueAxis)
    : QCPAbstractPlottable(keyAxis, valueAxis)
{
    setPen(Qt::NoPen);
}

void PiePlot::setData(const QStringList &labels, const std::vector<int> &counts)
{
    slices_ = pieSlices(labels, counts);
    wrapWidths_.assign(slices_.size(), 0);
    fittedSize_ = QSize();
}

QColor PiePlot::sliceColor(int index) const
{
    if (colors_.empty())
        return Qt::gray;
    return colors_[static_cast<size_t>(index) % colors_.size()];
}

QPointF PiePlot::pixelAt(double angleDegrees, double radii) const
{
    const double a = angleDegrees * kDegrees;
    return coordsToPixels(radii * std::cos(a), radii * std::sin(a));
}

int PiePlot::labelFlags(size_t index) const
{
    const bool wrapped = index < wrapWidths_.size() && wrapWidths_[index] > 0;
    const int side = labelToTheRight(slices_[index]) ? Qt::AlignLeft : Qt::AlignRight;
    return side | Qt::AlignVCenter | (wrapped ? Qt::TextWordWrap : 0);
}

QRectF PiePlot::labelRect(size_t index) const
{
    const PieSlice &slice = slices_[index];
    const double wrap = index < wrapWidths_.size() ? wrapWidths_[index] : 0;
    const QRectF bounds = QFontMetricsF(font_).boundingRect(
        QRectF(0, 0, wrap > 0 ? wrap : 1e6, 1e6), labelFlags(index), slice.label);
    const QPointF anchor = pixelAt(slice.midAngle(), kPieLabelDistance);
    const double left = labelToTheRight(slice) ? anchor.x() : anchor.x() - bounds.width();
    return QRectF(left, anchor.y() - bounds.height() / 2, bounds.width(), bounds.height());
}

std::vector<QRectF> PiePlot::labelRects() const
{
    std::vector<QRectF> rects;
    for (size_t i = 0; i < slices_.size(); ++i)
        rects.push_back(labelRect(i));
    return rects;
}

int PiePlot::sliceAt(const QPointF &pixel) const
{
    if (!keyAxis() || !valueAxis())
        return -1;
    for (size_t i = 0; i < slices_.size(); ++i) {
        if (labelRect(i).contains(pixel))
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
        const auto labelSizes = [this] {
            std::vector<QSizeF> sizes;
            for (const QRectF &r : labelRects())
                sizes.push_back(r.size());
            return sizes;
        };
        wrapWidths_.assign(slices_.size(), 0);
        double radius = pieRadiusToFit(slices_, labelSizes(), size);
        const double largest = std::min(size.width(), size.height()) / 2.0;
        if (radius < kPieWrapBelow * largest) {
            // Long labels on several lines, in the room beside a pie of a fair size.
            std::vector<double> widths;
            for (const QSizeF &label : labelSizes())
                widths.push_back(label.width());
            const double narrowest = QFontMetricsF(font_).averageCharWidth() * kNarrowestLabel;
            wrapWidths_
                = pieLabelWrapWidths(slices_, widths, size, kPieWrapBelow * largest, narrowest);
            radius = pieRadiusToFit(slices_, labelSizes(), size);
        }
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
    painter->setFont(font_);
    painter->setPen(Qt::black);
    for (size_t i = 0; i < slices_.size(); ++i) {
        const PieSlice &slice = slices_[i];
        painter->drawText(labelRect(i), labelFlags(i), slice.label);
        const QPointF at = pixelAt(slice.midAngle(), kPiePercentDistance);
        painter->drawText(
            QRectF(at - QPointF(500, 500), QSizeF(1000, 1000)), Qt::AlignCenter, slice.percent);
    }
}

void PiePlot::drawLegendIcon(QCPPainter *painter, const QRectF &rect) const
{
    painter->setPen(Qt::NoPen);
    painter->setBrush(sliceColor(0));
    painter->drawRect(rect);
}
