#include "plot/legendplacement.h"

#include <QFontMetricsF>
#include <QLineF>
#include <qcustomplot.h>

#include <algorithm>
#include <array>
#include <cmath>

namespace {

constexpr std::array<LegendLocation, 10> kLocations {
    LegendLocation::UpperRight,
    LegendLocation::UpperLeft,
    LegendLocation::LowerLeft,
    LegendLocation::LowerRight,
    LegendLocation::Right,
    LegendLocation::CenterLeft,
    LegendLocation::CenterRight,
    LegendLocation::LowerCenter,
    LegendLocation::UpperCenter,
    LegendLocation::Center,
};

Qt::Alignment alignmentOf(LegendLocation location)
{
    switch (location) {
    case LegendLocation::UpperRight:
        return Qt::AlignTop | Qt::AlignRight;
    case LegendLocation::UpperLeft:
        return Qt::AlignTop | Qt::AlignLeft;
    case LegendLocation::LowerLeft:
        return Qt::AlignBottom | Qt::AlignLeft;
    case LegendLocation::LowerRight:
        return Qt::AlignBottom | Qt::AlignRight;
    case LegendLocation::Right:
    case LegendLocation::CenterRight:
        return Qt::AlignVCenter | Qt::AlignRight;
    case LegendLocation::CenterLeft:
        return Qt::AlignVCenter | Qt::AlignLeft;
    case LegendLocation::LowerCenter:
        return Qt::AlignBottom | Qt::AlignHCenter;
    case LegendLocation::UpperCenter:
        return Qt::AlignTop | Qt::AlignHCenter;
    case LegendLocation::Center:
        break;
    }
    return Qt::AlignCenter;
}

bool strictlyInside(const QPointF &p, const QRectF &box)
{
    return p.x() > box.left() && p.x() < box.right() && p.y() > box.top() && p.y() < box.bottom();
}

// Whether the segment a-b meets the box (Liang-Barsky clipping).
bool segmentMeetsBox(const QPointF &a, const QPointF &b, const QRectF &box)
{
    double t0 = 0, t1 = 1;
    const double dx = b.x() - a.x(), dy = b.y() - a.y();
    const std::array<std::pair<double, double>, 4> edges { {
        { -dx, a.x() - box.left() },
        { dx, box.right() - a.x() },
        { -dy, a.y() - box.top() },
        { dy, box.bottom() - a.y() },
    } };
    for (const auto &[p, q] : edges) {
        if (p == 0) {
            if (q < 0)
                return false;
        } else {
            const double t = q / p;
            if (p < 0)
                t0 = std::max(t0, t);
            else
                t1 = std::min(t1, t);
            if (t0 > t1)
                return false;
        }
    }
    return true;
}

// How far a legend's text, icons and spacing shrink, in steps, to stay inside a small plot area.
constexpr double kSmallestLegend = 0.3;
constexpr double kLegendStep = 0.1;

// A legend's own look, kept beside it the first time it is scaled.
struct LegendLook {
    QFont font;
    QSize icon;
    int padding;
    QMargins margins;
    int rowSpacing;
    int columnSpacing;
};
class OwnLegendLook : public QObject {
public:
    explicit OwnLegendLook(QCPLegend &legend)
        : QObject(&legend)
        , look { legend.font(), legend.iconSize(), legend.iconTextPadding(), legend.margins(),
            legend.rowSpacing(), legend.columnSpacing() }
    {
    }
    const LegendLook look;
};

const LegendLook &ownLook(QCPLegend &legend)
{
    for (QObject *child : legend.children()) {
        if (auto *kept = dynamic_cast<OwnLegendLook *>(child))
            return kept->look;
    }
    return (new OwnLegendLook(legend))->look;
}

// Gives the legend its own look times scale.
void scaleLegend(QCPLegend &legend, double scale)
{
    const LegendLook &own = ownLook(legend);
    const auto times = [scale](int n) { return static_cast<int>(std::lround(n * scale)); };
    QFont font = own.font;
    if (font.pixelSize() > 0)
        font.setPixelSize(std::max(1, times(font.pixelSize())));
    else
        font.setPointSizeF(font.pointSizeF() * scale);
    if (legend.font() == font)
        return;
    legend.setFont(font);
    legend.setIconSize(times(own.icon.width()), times(own.icon.height()));
    legend.setIconTextPadding(times(own.padding));
    legend.setMargins(QMargins(times(own.margins.left()), times(own.margins.top()),
        times(own.margins.right()), times(own.margins.bottom())));
    legend.setRowSpacing(times(own.rowSpacing));
    legend.setColumnSpacing(times(own.columnSpacing));
}

// Lays the legend's entries out in as many columns as keep it within maxHeight.
void fitLegendColumns(QCPLegend &legend, double maxHeight)
{
    const int items = legend.itemCount();
    int rows = items;
    for (;;) {
        legend.setWrap(rows);
        legend.setFillOrder(QCPLayoutGrid::foRowsFirst, true);
        const double height = legend.minimumOuterSizeHint().height();
        if (height <= maxHeight || rows <= 1)
            return;
        rows = std::min(rows - 1, static_cast<int>(rows * maxHeight / height));
        rows = std::max(rows, 1);
    }
}

} // namespace

QRectF legendBox(LegendLocation location, const QRectF &area, const QSizeF &size)
{
    const Qt::Alignment a = alignmentOf(location);
    double x = area.left() + (area.width() - size.width()) / 2;
    double y = area.top() + (area.height() - size.height()) / 2;
    if (a & Qt::AlignLeft)
        x = area.left();
    else if (a & Qt::AlignRight)
        x = area.right() - size.width();
    if (a & Qt::AlignTop)
        y = area.top();
    else if (a & Qt::AlignBottom)
        y = area.bottom() - size.height();
    return QRectF(QPointF(x, y), size);
}

int legendBadness(const QRectF &box, const LegendObstacles &obstacles)
{
    int badness = 0;
    for (const QPolygonF &line : obstacles.lines) {
        for (const QPointF &p : line)
            badness += strictlyInside(p, box);
        for (int i = 1; i < line.size(); ++i) {
            if (segmentMeetsBox(line[i - 1], line[i], box)) {
                ++badness;
                break;
            }
        }
    }
    for (const QRectF &bar : obstacles.bars) {
        const QRectF common = bar.normalized().intersected(box);
        badness += common.width() > 0 && common.height() > 0;
    }
    return badness;
}

LegendLocation bestLegendLocation(
    const QRectF &area, const QSizeF &size, const LegendObstacles &obstacles)
{
    LegendLocation best = kLocations.front();
    int bestBadness = -1;
    for (LegendLocation location : kLocations) {
        const int badness = legendBadness(legendBox(location, area, size), obstacles);
        if (badness == 0)
            return location;
        if (bestBadness < 0 || badness < bestBadness) {
            best = location;
            bestBadness = badness;
        }
    }
    return best;
}

void placeLegend(QCustomPlot &plot)
{
    QCPLegend *legend = plot.legend;
    QCPAxisRect *rect = plot.axisRect();
    if (!legend || !legend->visible() || !rect)
        return;
    QCPLayoutInset *inset = rect->insetLayout();
    int index = -1;
    for (int i = 0; i < inset->elementCount(); ++i) {
        if (inset->elementAt(i) == legend)
            index = i;
    }
    if (index < 0)
        return;

    LegendObstacles obstacles;
    for (int i = 0; i < plot.plottableCount(); ++i) {
        QCPAbstractPlottable *plottable = plot.plottable(i);
        if (!plottable->visible())
            continue;
        QCPAxis *keyAxis = plottable->keyAxis();
        QCPAxis *valueAxis = plottable->valueAxis();
        const auto pixel = [&](double key, double value) {
            return QPointF(keyAxis->coordToPixel(key), valueAxis->coordToPixel(value));
        };
        if (auto *graph = qobject_cast<QCPGraph *>(plottable)) {
            QPolygonF line;
            for (const QCPGraphData &d : *graph->data())
                line << pixel(d.key, d.value);
            obstacles.lines.push_back(line);
        } else if (auto *bars = qobject_cast<QCPBars *>(plottable)) {
            const double half = bars->width() / 2;
            for (const QCPBarsData &d : *bars->data())
                obstacles.bars.push_back(
                    QRectF(pixel(d.key - half, 0), pixel(d.key + half, d.value)));
        }
    }
    // Whole pixels, as the inset places the legend: the boxes weighed are the boxes drawn.
    scaleLegend(*legend, 1);
    const int pad = qRound(QFontMetricsF(legend->font()).height() / 2);
    const QRectF area = QRectF(rect->rect()).adjusted(pad, pad, -pad, -pad);
    // More columns first; where they make the legend wider than the plot area, smaller text.
    QSizeF size;
    for (double scale = 1;; scale -= kLegendStep) {
        scaleLegend(*legend, scale);
        fitLegendColumns(*legend, area.height());
        size = legend->minimumOuterSizeHint();
        if ((size.width() <= area.width() && size.height() <= area.height())
            || scale - kLegendStep < kSmallestLegend - 1e-9)
            break;
    }
    inset->setMargins(QMargins(pad, pad, pad, pad));
    inset->setInsetPlacement(index, QCPLayoutInset::ipBorderAligned);
    Qt::Alignment alignment = alignmentOf(bestLegendLocation(area, size, obstacles));
    // A legend larger than the plot area shows at least its start.
    if (size.width() > area.width())
        alignment = (alignment & ~Qt::AlignHorizontal_Mask) | Qt::AlignLeft;
    if (size.height() > area.height())
        alignment = (alignment & ~Qt::AlignVertical_Mask) | Qt::AlignTop;
    inset->setInsetAlignment(index, alignment);
    inset->update(QCPLayoutElement::upLayout);
}
