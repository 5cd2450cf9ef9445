/*
 * Chooses where a plot's legend goes and how it is shaped: over the plot area where it hides no
 * data, otherwise beside it. arrangeLegend weighs the data in pixels, so the plot must be laid out
 * with its final ranges first. A legend kept inside is placed at once; for another side it returns
 * the room needed, and placeLegendBeside positions the legend once the plot area has given up that
 * room. Both change the legend and its inset layout in place.
 */
#include "plot/legendplacement.h"

#include "data/textutil.h"
#include "plot/labelwrap.h"

#include <QFontMetricsF>
#include <QLineF>
#include <qcustomplot.h>

#include <algorithm>
#include <array>
#include <cmath>

namespace {

// The order settles ties: bestLegendLocation returns the first location that hides nothing, else
// the earliest with the lowest count. Right and CenterRight share an alignment, so CenterRight is
// never the one returned.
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

// A point on the border counts as outside, whereas segmentMeetsBox accepts a mere touch.
bool strictlyInside(const QPointF &p, const QRectF &box)
{
    return p.x() > box.left() && p.x() < box.right() && p.y() > box.top() && p.y() < box.bottom();
}

// Whether the segment a-b meets the box (Liang-Barsky clipping).
bool segmentMeetsBox(const QPointF &a, const QPointF &b, const QRectF &box)
{
    double t0 = 0, t1 = 1;
    const double dx = b.x() - a.x(), dy = b.y() - a.y();
    // Each pair holds the speed p towards the outside of one edge and the distance q left to it;
    // negative p enters through that edge, positive p leaves. From (0,5) to (10,5) with a box
    // spanning x 4 to 6 and y 0 to 10, the left edge raises t0 to 0.4 and the right lowers t1 to
    // 0.6, so the segment meets the box.
    const std::array<std::pair<double, double>, 4> edges { {
        { -dx, a.x() - box.left() },
        { dx, box.right() - a.x() },
        { -dy, a.y() - box.top() },
        { dy, box.bottom() - a.y() },
    } };
    for (const auto &[p, q] : edges) {
        // A segment parallel to the edge has no crossing to divide for; the side its start lies on
        // decides.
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
// Repeated subtraction of 0.1 is not exact in binary, hence the 1e-9 tolerance where scales meet
// their lower limit.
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
// Being a QObject child of the legend, it is deleted with it. It has no Q_OBJECT macro, so ownLook
// finds it with dynamic_cast rather than qobject_cast.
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

// The first call must come while the legend is still unscaled, because the look is recorded then
// and returned from there on. Scaling from this record keeps rounding from piling up over repeated
// calls; a font set on the legend later is overwritten by the next scaleLegend.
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
    // A font sized in points reports a pixel size of -1, so the sign tells which unit to scale.
    // Pixel sizes stop at 1, as Qt takes no size of zero.
    if (font.pixelSize() > 0)
        font.setPixelSize(std::max(1, times(font.pixelSize())));
    else
        font.setPointSizeF(font.pointSizeF() * scale);
    // The font stands for the whole look: when it already has the wanted size, icon and spacings
    // are left as they are.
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
    // Starts with a single column and guesses the next row count from the excess height, dropping
    // at least one row a turn so that the loop ends. 12 rows 300 pixels high for a maxHeight of
    // 160 give min(11, 6) = 6. At one row it stops, even if that is still too high.
    int rows = items;
    for (;;) {
        // With foRowsFirst the wrap is the most rows a column takes. setWrap alone does not move
        // entries already placed; the true passed to setFillOrder does.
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

// Each axis is centred unless the alignment names a side: in an area from x 0 to 200, a box 50
// wide starts at 75, at 0 for left or at 150 for right. A size larger than the area sticks out of
// it.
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

// Adds one for each line point inside the box, one for each line with a segment meeting it, and
// one for each bar overlapping it. A line with two points inside scores 2 + 1 = 3; one that
// crosses the box between two points still scores 1.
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
        // A bar is built from its base to its value, which on an upward axis gives a negative
        // height in pixels; it is normalised before intersecting. Bars that only touch the box do
        // not count.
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

// Converts through the axes' present ranges and pixel positions, so the result is stale once
// either changes. Hidden plottables are skipped, and kinds other than graphs and bars add no
// obstacle.
LegendObstacles legendObstacles(QCustomPlot &plot)
{
    LegendObstacles obstacles;
    for (int i = 0; i < plot.plottableCount(); ++i) {
        QCPAbstractPlottable *plottable = plot.plottable(i);
        if (!plottable->visible())
            continue;
        QCPAxis *keyAxis = plottable->keyAxis();
        QCPAxis *valueAxis = plottable->valueAxis();
        // The key becomes x and the value y, which presumes a horizontal key axis.
        const auto pixel = [&](double key, double value) {
            return QPointF(keyAxis->coordToPixel(key), valueAxis->coordToPixel(value));
        };
        if (auto *graph = qobject_cast<QCPGraph *>(plottable)) {
            QPolygonF line;
            for (const QCPGraphData &d : *graph->data())
                line << pixel(d.key, d.value);
            obstacles.lines.push_back(line);
        } else if (auto *bars = qobject_cast<QCPBars *>(plottable)) {
            // The width is taken in key units, half to each side: a bar at key 3 with width 0.8
            // spans 2.6 to 3.4, from value 0 to its own.
            const double half = bars->width() / 2;
            for (const QCPBarsData &d : *bars->data())
                obstacles.bars.push_back(
                    QRectF(pixel(d.key - half, 0), pixel(d.key + half, d.value)));
        }
    }
    return obstacles;
}

namespace {

// Returns -1 when the legend is not in this inset layout; arrangeLegend and placeLegendBeside then
// leave it alone.
int legendIndex(QCPLayoutInset &inset, QCPLegend *legend)
{
    for (int i = 0; i < inset.elementCount(); ++i) {
        if (inset.elementAt(i) == legend)
            return i;
    }
    return -1;
}

// The smallest text scale tried beside the plot area, a higher floor than the 0.3 allowed inside
// it.
constexpr double kSmallestBesideLegend = 0.6;
// The share of the plot area a legend beside it may take before its text shrinks.
constexpr double kMostTaken = 0.5;
// An entry's text at most this share of the canvas's width; a legend to the right of the plot
// area at most this share of it.
constexpr double kWidestEntry = 0.4;
constexpr double kWidestBeside = 0.45;
// The fewest characters an entry keeps when it is shortened for a legend beside the plot area:
// rather this many, otherwise at least the second.
constexpr double kShortEntry = 20;
constexpr double kShortestEntry = 8;

// Entries that are not SeriesLegendItem take no limit and keep their full width. A limit stays in
// force until the next call.
void limitEntries(QCPLegend &legend, double width)
{
    for (int i = 0; i < legend.itemCount(); ++i) {
        if (auto *item = qobject_cast<SeriesLegendItem *>(legend.item(i)))
            item->setMaxTextWidth(width);
    }
}

// Lays the legend's entries out in the given number of columns, filled down first, each
// entry's text at most entryWidth wide; returns the legend's size.
QSize inColumns(QCPLegend &legend, int columns, double entryWidth)
{
    limitEntries(legend, entryWidth);
    const int items = legend.itemCount();
    // Rounded up so that no further column is needed: 7 entries in 3 columns give (7 + 2) / 3 = 3
    // rows.
    legend.setWrap((items + columns - 1) / std::max(columns, 1));
    legend.setFillOrder(QCPLayoutGrid::foRowsFirst, true);
    return legend.minimumOuterSizeHint();
}

// A legend beside the plot area: its side, text size, columns and longest entry.
struct Beside {
    LegendSide side = LegendSide::Below;
    double scale = 1;
    int columns = 1;
    double entryWidth = 0;
    QSize size;
    // -1 marks that no arrangement was found; one that leaves no plot area has 0 and still beats
    // it.
    double left = -1; // the plot area it leaves, in square pixels
};

// The room an entry takes besides its text, and the narrowest text it keeps.
double entryOverhead(const QCPLegend &legend)
{
    return legend.iconSize().width() + legend.iconTextPadding() + legend.columnSpacing();
}
double shortestEntry(const QCPLegend &legend, double characters)
{
    // No entry needs more room than its whole text.
    double longest = 0;
    for (int i = 0; i < legend.itemCount(); ++i) {
        if (auto *item = qobject_cast<SeriesLegendItem *>(legend.item(i)))
            longest = std::max(longest, item->wholeTextWidth());
    }
    // Short names do not make a column count fail: if the longest is 60 pixels and 20 characters
    // would take 140, 60 is enough.
    return std::min(longest, characters * QFontMetricsF(legend.font()).averageCharWidth());
}

// The fewest columns that keep the legend within the height, right of the plot area.
Beside toTheRight(QCPLegend &legend, double scale, const QSizeF &plotArea, double canvasWidth,
    double gap, double shortest)
{
    Beside b;
    b.side = LegendSide::Right;
    b.scale = scale;
    for (int columns = 1; columns <= legend.itemCount(); ++columns) {
        // Each column's part of the allowed width, less its overhead and its part of the two gaps.
        // For a canvas of 1000, 2 columns, an overhead of 40 and a gap of 8: 225 - 40 - 8 = 177.
        const double entry
            = kWidestBeside * canvasWidth / columns - entryOverhead(legend) - 2 * gap / columns;
        // More columns only make entries narrower, so the search ends here, with left still -1.
        if (entry < shortestEntry(legend, shortest))
            break;
        const QSize size = inColumns(legend, columns, std::min(entry, kWidestEntry * canvasWidth));
        // The measured size decides, since the estimate above leaves out the legend's margins and
        // short names may need less than their limit.
        if (size.height() <= plotArea.height() && size.width() <= kWidestBeside * canvasWidth) {
            b.columns = columns;
            b.entryWidth = std::min(entry, kWidestEntry * canvasWidth);
            b.size = size;
            b.left = std::max(0.0, plotArea.width() - size.width() - 2 * gap) * plotArea.height();
            break;
        }
    }
    return b;
}

// The fewest columns that keep the legend below the plot area within half of its height, or
// the most the canvas's width holds.
Beside underneath(QCPLegend &legend, double scale, const QSizeF &plotArea, double canvasWidth,
    double gap, double shortest)
{
    // The side keeps its default, Below.
    Beside b;
    b.scale = scale;
    for (int columns = 1; columns <= legend.itemCount(); ++columns) {
        const double entry = canvasWidth / columns - entryOverhead(legend);
        // A single column is accepted however narrow, so a legend with at least one entry gets an
        // arrangement here even when toTheRight finds none.
        if (entry < shortestEntry(legend, shortest) && columns > 1)
            break;
        const double width = std::min(entry, kWidestEntry * canvasWidth);
        const QSize size = inColumns(legend, columns, width);
        if (size.width() > canvasWidth && columns > 1)
            break;
        b.columns = columns;
        b.entryWidth = width;
        b.size = size;
        // A legend higher than the plot area leaves 0 rather than a negative area.
        b.left = plotArea.width() * std::max(0.0, plotArea.height() - size.height() - 2 * gap);
        if (size.height() <= kMostTaken * plotArea.height())
            break;
    }
    return b;
}

} // namespace

// Tries full-size text inside the plot area first, hiding no data. Failing that, fixed margins
// force the legend inside at a smaller size if needed, and automatic margins send it beside the
// plot area. A default LegendRoom comes back when there is no visible legend to arrange. For a
// side other than Inside the legend is shaped here but not yet positioned.
LegendRoom arrangeLegend(QCustomPlot &plot)
{
    QCPLegend *legend = plot.legend;
    QCPAxisRect *rect = plot.axisRect();
    if (!legend || !legend->visible() || !rect)
        return {};
    QCPLayoutInset *inset = rect->insetLayout();
    const int index = legendIndex(*inset, legend);
    if (index < 0)
        return {};
    const LegendObstacles obstacles = legendObstacles(plot);
    // Whole pixels, as the inset places the legend: the boxes weighed are the boxes drawn.
    scaleLegend(*legend, 1);
    // Replaces the limits left by an earlier call, so that each run starts from the same state. On
    // a viewport 800 wide an entry gets 320 pixels.
    limitEntries(*legend, kWidestEntry * plot.viewport().width());
    const int pad = qRound(QFontMetricsF(legend->font()).height() / 2);
    const QRectF plotArea = rect->rect();
    const QRectF area = plotArea.adjusted(pad, pad, -pad, -pad);
    // The inset's margins equal the pad taken off area, so an alignment chosen on area lands on
    // the box that was weighed.
    inset->setMargins(QMargins(pad, pad, pad, pad));
    const auto inside = [&](const QSizeF &size) {
        // Undoes the free placement an earlier placeLegendBeside may have set.
        inset->setInsetPlacement(index, QCPLayoutInset::ipBorderAligned);
        Qt::Alignment alignment = alignmentOf(bestLegendLocation(area, size, obstacles));
        // A legend larger than the plot area shows at least its start.
        if (size.width() > area.width())
            alignment = (alignment & ~Qt::AlignHorizontal_Mask) | Qt::AlignLeft;
        if (size.height() > area.height())
            alignment = (alignment & ~Qt::AlignVertical_Mask) | Qt::AlignTop;
        inset->setInsetAlignment(index, alignment);
        inset->update(QCPLayoutElement::upLayout);
        return LegendRoom { LegendSide::Inside, size.toSize(), pad };
    };

    fitLegendColumns(*legend, area.height());
    QSizeF size = legend->minimumOuterSizeHint();
    const bool fitsInside = size.width() <= area.width() && size.height() <= area.height();
    // Fitting is not enough here: a single point, line or bar under the best location sends the
    // legend on to the branches below.
    if (fitsInside
        && legendBadness(
               legendBox(bestLegendLocation(area, size, obstacles), area, size), obstacles)
            == 0)
        return inside(size);

    if (rect->autoMargins() == QCP::msNone) {
        // Margins set by hand leave no room beside the plot area: more columns, smaller text.
        for (double scale = 1;; scale -= kLegendStep) {
            scaleLegend(*legend, scale);
            fitLegendColumns(*legend, area.height());
            size = legend->minimumOuterSizeHint();
            // The first scale that fits is taken, even if it covers data. The last one tried is
            // 0.3, since the next step would fall below the limit; the legend then goes in at that
            // size whether it fits or not.
            if ((size.width() <= area.width() && size.height() <= area.height())
                || scale - kLegendStep < kSmallestLegend - 1e-9)
                break;
        }
        return inside(size);
    }

    // Beside the plot area: the side that leaves it larger, at the largest text that leaves it
    // at least half of its room.
    const QSizeF room = plotArea.size();
    // A pad is kept free at each side of the canvas.
    const double canvasWidth = plot.viewport().width() - 2 * pad;
    Beside best;
    // The second round, with entries cut down to as few as 8 characters, runs only when the first
    // found nothing that leaves any plot area.
    for (const double shortest : { kShortEntry, kShortestEntry }) {
        for (double scale = 1; scale > kSmallestBesideLegend - 1e-9; scale -= kLegendStep) {
            scaleLegend(*legend, scale);
            const Beside right = toTheRight(*legend, scale, room, canvasWidth, pad, shortest);
            const Beside below = underneath(*legend, scale, room, canvasWidth, pad, shortest);
            // On a tie the legend goes below.
            const Beside &better = right.left > below.left ? right : below;
            // The best so far is kept because the scales may run out before any leaves half of the
            // area.
            if (better.left > best.left)
                best = better;
            // Scales run from large to small, so the first that leaves enough has the largest
            // text. A plot area of 600 by 400 must keep 120000 square pixels.
            if (better.left >= kMostTaken * room.width() * room.height())
                break;
        }
        if (best.left > 0)
            break;
    }
    // The trials left the legend in the shape tried last, so the winning scale, columns and entry
    // width are applied again and the size is measured afresh.
    scaleLegend(*legend, best.scale);
    return LegendRoom { best.side, inColumns(*legend, best.columns, best.entryWidth), pad };
}

// To be called after the axis rect has been laid out with the legend's room set aside, because the
// box is measured from its present edges. depth is the distance in pixels kept between the plot
// area and the gap above a legend placed below; it has no effect on the right.
void placeLegendBeside(QCustomPlot &plot, const LegendRoom &room, int depth)
{
    QCPLegend *legend = plot.legend;
    QCPAxisRect *rect = plot.axisRect();
    if (!legend || !rect || room.side == LegendSide::Inside)
        return;
    QCPLayoutInset *inset = rect->insetLayout();
    const int index = legendIndex(*inset, legend);
    if (index < 0)
        return;
    const QSize size = room.size;
    const QRect area = rect->rect();
    QRectF box;
    // QRect::right() is left + width - 1, hence the 1 added: an area at 50, 400 wide, with a gap
    // of 8 puts the box at 449 + 1 + 8 = 458. Below, the box is centred on the viewport, not on
    // the plot area.
    if (room.side == LegendSide::Right)
        box = QRectF(area.right() + 1 + room.gap, area.top(), size.width(), size.height());
    else
        box = QRectF((plot.viewport().width() - size.width()) / 2.0,
            area.bottom() + 1 + depth + room.gap, size.width(), size.height());
    // Free placement is reckoned within the layout's margins, so those set by arrangeLegend have
    // to go or they would shift and shrink the box.
    inset->setMargins(QMargins());
    // Fractions above 1 put the legend outside the plot area: x 458 in an area at 50, 400 wide,
    // becomes 408 / 400 = 1.02.
    inset->setInsetPlacement(index, QCPLayoutInset::ipFree);
    // As fractions of the plot area, from its top left corner.
    inset->setInsetRect(index,
        QRectF((box.left() - area.left()) / area.width(), (box.top() - area.top()) / area.height(),
            box.width() / area.width(), box.height() / area.height()));
    inset->update(QCPLayoutElement::upLayout);
}

SeriesLegendItem::SeriesLegendItem(QCPLegend *legend, QCPAbstractPlottable *plottable)
    : QCPPlottableLegendItem(legend, plottable)
{
}

// Measured before any shortening, so shortestEntry does not depend on the limit an earlier trial
// set.
double SeriesLegendItem::wholeTextWidth() const
{
    const QString name = mPlottable ? mPlottable->name() : QString();
    return QFontMetricsF(shownFont()).horizontalAdvance(text::shownValue(name));
}

QString SeriesLegendItem::shownText() const
{
    const QString name = mPlottable ? mPlottable->name() : QString();
    return elideLines(text::shownValue(name), maxTextWidth_, QFontMetricsF(shownFont()));
}

// Measuring and drawing both go through this font, because italic text has other widths than
// upright text.
QFont SeriesLegendItem::shownFont() const
{
    QFont font = getFont();
    font.setItalic(mPlottable && text::isMissing(mPlottable->name()));
    return font;
}

QSize SeriesLegendItem::minimumOuterSizeHint() const
{
    // An entry without a plottable takes no room, and draw paints nothing for it.
    if (!mPlottable)
        return QSize();
    const QSize icon = mParentLegend->iconSize();
    const QRect text = QFontMetrics(shownFont())
                           .boundingRect(0, 0, 0, icon.height(), Qt::TextDontClip, shownText());
    return QSize(icon.width() + mParentLegend->iconTextPadding() + text.width() + mMargins.left()
            + mMargins.right(),
        std::max(text.height(), icon.height()) + mMargins.top() + mMargins.bottom());
}

void SeriesLegendItem::draw(QCPPainter *painter)
{
    if (!mPlottable)
        return;
    const QSize icon = mParentLegend->iconSize();
    const QRect iconRect(mRect.topLeft(), icon);
    // The icon as the standard entry draws it, its own text clipped away.
    painter->save();
    // The clip reaches 2 pixels past the icon on each side, and intersecting keeps it within a
    // clip already set on the painter.
    painter->setClipRect(iconRect.adjusted(-2, -2, 2, 2), Qt::IntersectClip);
    QCPPlottableLegendItem::draw(painter);
    // The clip has to be lifted before the text, which lies to the right of the icon.
    painter->restore();
    const QString text = shownText();
    painter->setFont(shownFont());
    painter->setPen(QPen(getTextColor()));
    const QRect textRect
        = painter->fontMetrics().boundingRect(0, 0, 0, icon.height(), Qt::TextDontClip, text);
    // Text lower than the icon is centred on it; a taller text shares its top.
    painter->drawText(mRect.x() + icon.width() + mParentLegend->iconTextPadding(), mRect.y(),
        textRect.width(), std::max(textRect.height(), icon.height()), Qt::TextDontClip, text);
}

// Replaces the standard entries with ones whose text can be limited. The plottables are gathered
// first, since removing entries while walking by index would skip some. New entries are appended
// in their old order, after any SeriesLegendItem already there; a second call finds nothing to
// replace.
void useSeriesLegendItems(QCPLegend &legend)
{
    std::vector<QCPAbstractPlottable *> plottables;
    for (int i = 0; i < legend.itemCount(); ++i) {
        auto *item = qobject_cast<QCPPlottableLegendItem *>(legend.item(i));
        if (item && !qobject_cast<SeriesLegendItem *>(item))
            plottables.push_back(item->plottable());
    }
    for (QCPAbstractPlottable *plottable : plottables) {
        // The old entry goes first, so that itemWithPlottable cannot find the new one in its
        // place.
        legend.removeItem(legend.itemWithPlottable(plottable));
        legend.addItem(new SeriesLegendItem(&legend, plottable));
    }
}
