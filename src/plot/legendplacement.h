#pragma once

#include <QPolygonF>
#include <qcustomplot.h>
#include <QRectF>
#include <QSizeF>

#include <vector>

// Where a legend goes inside a plot area, in the order the candidates are tried.
enum class LegendLocation {
    UpperRight,
    UpperLeft,
    LowerLeft,
    LowerRight,
    Right,
    CenterLeft,
    CenterRight,
    LowerCenter,
    UpperCenter,
    Center,
};

// The drawn data a legend should keep off, in pixels: the vertices of each line, and bars.
struct LegendObstacles {
    std::vector<QPolygonF> lines;
    std::vector<QRectF> bars;
};

// The lines and bars that plot draws, in pixels of its current layout.
LegendObstacles legendObstacles(QCustomPlot &plot);

// The box of a legend of the given size at a location of area.
QRectF legendBox(LegendLocation location, const QRectF &area, const QSizeF &size);

// How much a legend box covers the data: the line vertices strictly inside it, the bars it
// overlaps with positive area, and one for each line with a segment crossing it.
int legendBadness(const QRectF &box, const LegendObstacles &obstacles);

// The first location that covers no data, otherwise the one that covers the least (ties go
// to the earlier location).
LegendLocation bestLegendLocation(
    const QRectF &area, const QSizeF &size, const LegendObstacles &obstacles);

// Where a legend goes: inside the plot area, or beside it.
enum class LegendSide { Inside, Right, Below };

// The legend's place for a layout, its size, and the gap it keeps from the plot area and from
// the canvas's edge.
struct LegendRoom {
    LegendSide side = LegendSide::Inside;
    QSize size;
    int gap = 0;
};

// Chooses the place of the visible legend of plot's axis rect for the current layout, in which
// the plot area keeps no room for a legend, and lays the legend out for it. Inside the plot
// area, shrunk by half a font height, the legend goes to the best location when there it covers
// no data. Otherwise it goes beside the plot area, never over the data: to its right in as many
// columns as keep it within the plot area's height, or below it in as many columns as the
// canvas's width holds, whichever leaves the plot area larger; text, icons and spacing shrink
// (down to 60% of their own size) where the legend would otherwise take more than half of the
// plot area. With margins set by hand (no automatic side) the legend stays inside the plot
// area, in columns and smaller text as it needs. An entry's text is shortened with "…" where it
// is wider than 40% of the canvas.
LegendRoom arrangeLegend(QCustomPlot &plot);

// Puts a legend that arrangeLegend placed beside the plot area there, for the current layout,
// in which the plot area's margins keep its room: to the right of the plot area at its top, or
// below it, under the depth pixels that the bottom axis takes, centred.
void placeLegendBeside(QCustomPlot &plot, const LegendRoom &room, int depth);

// The legend entry of a plottable, which writes the plottable's name as figures name
// categories: a name without text is written "(sin dato)", in italics, and a name wider than
// the entry's room is shortened with "…". The plottable keeps its name.
class SeriesLegendItem : public QCPPlottableLegendItem {
    Q_OBJECT
public:
    SeriesLegendItem(QCPLegend *legend, QCPAbstractPlottable *plottable);
    // The text written, and the font it is written in.
    QString shownText() const;
    QFont shownFont() const;
    double wholeTextWidth() const; // of the text unshortened
    void setMaxTextWidth(double width) { maxTextWidth_ = width; }

protected:
    void draw(QCPPainter *painter) override;
    QSize minimumOuterSizeHint() const override;

private:
    double maxTextWidth_ = 1e9;
};

// Replaces every plottable entry of legend by a SeriesLegendItem.
void useSeriesLegendItems(QCPLegend &legend);
