#pragma once

#include <QPolygonF>
#include <QRectF>
#include <QSizeF>

#include <vector>

class QCustomPlot;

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

// The box of a legend of the given size at a location of area.
QRectF legendBox(LegendLocation location, const QRectF &area, const QSizeF &size);

// How much a legend box covers the data: the line vertices strictly inside it, the bars it
// overlaps with positive area, and one for each line with a segment crossing it.
int legendBadness(const QRectF &box, const LegendObstacles &obstacles);

// The first location that covers no data, otherwise the one that covers the least (ties go
// to the earlier location).
LegendLocation bestLegendLocation(
    const QRectF &area, const QSizeF &size, const LegendObstacles &obstacles);

// Moves the visible legend of plot's axis rect to its best location for the current layout,
// inside the plot area shrunk by half a font height, and lays the legend out there; a legend
// taller than that area is laid out in as many columns as it needs to fit, and one that is then
// wider than the area is drawn with smaller text, icons and spacing (down to 30% of its own
// size), so that it stays inside the area.
void placeLegend(QCustomPlot &plot);
