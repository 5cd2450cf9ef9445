#pragma once

#include <QColor>
#include <QPolygonF>
#include <QString>
#include <QStringList>

#include <vector>

class PlotCanvas;
class TableItem;

// What a reader sees on a drawn figure, read back from its canvas after a layout, and the
// faults that make a figure unfit for a paper.
namespace figure {

// A text drawn on a figure: what it is, its outline in pixels of the canvas, the text drawn,
// and the text it stands for when it may be wrapped or shortened (empty otherwise).
struct DrawnText {
    QString what;
    QPolygonF outline;
    QString text;
    QString source;
};

// Every label of a chart for its current layout: pie labels and the percentages inside the
// slices, category tick labels, the counts on the bars, legend entries.
std::vector<DrawnText> drawnTexts(PlotCanvas &canvas);

// Whether every line break of drawn (lines joined with "\n") falls where source may break, at
// white space or after a hyphen between two letters, and every line is source's text from
// there (a line ending in "…" holding the start of a word).
bool breaksBetweenWords(const QString &drawn, const QString &source);

// The faults of a chart for its current layout, one line each, empty when there is none: a
// label without text, outside the canvas or over another; a break inside a word; a legend
// over the data; two series that look alike.
QStringList chartFaults(PlotCanvas &canvas);

// The faults of a drawn table for its last drawing: text under minPoints, a cell whose text
// has less than 4.5:1 contrast with its background, a cell without text, outside the canvas or
// over another.
QStringList tableFaults(const TableItem &table, int minPoints);

// The contrast ratio of two colours (1 to 21), as the accessibility guidelines measure it.
double contrast(const QColor &a, const QColor &b);

} // namespace figure
