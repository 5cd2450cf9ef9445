#pragma once

#include "analysis/summarytable.h"

#include <QColor>
#include <QFont>
#include <QRectF>
#include <QVector>

#include <map>

#include <qcustomplot.h>

class PlotCanvas;

// A text table drawn into a box of the plot area: centred texts, thin black cell edges, one
// font size for every cell, the largest in whole points (up to 12) at which every text fits
// its cell and a line takes at most four fifths of a row. Row 0 is the header row. With a label
// column (year matrices) the first column is as wide as its longest text and the other columns
// share the rest; otherwise the columns are equal where the texts fit them, and each as wide as
// its texts need plus an equal share of the rest where they do not. Where the box is too narrow
// for 9 points, the table widens about its centre, as far as the canvas allows, to the width
// its texts need at the largest size that then fits; and a list too long for 9 points goes
// into blocks of rows side by side (up to four), each under the header row.
class TableItem : public QCPAbstractItem {
    Q_OBJECT
public:
    struct Cell {
        QString text;
        QColor foreground = Qt::black;
        QColor background = Qt::white;
        bool drawn = true; // false for the empty corner above a label column
        bool italic = false; // "(sin dato)", the element of the cases without a value
    };

    // box: left, bottom, width and height as fractions of the plot area's width and height,
    // the bottom measured upwards from the plot area's lower edge.
    TableItem(QCustomPlot *plot, QCPAxisRect *plotArea, const QRectF &box, double pixelsPerPoint);

    void setCells(QVector<QVector<Cell>> cells, bool labelColumn);
    Cell &cell(int row, int column) { return cells_[row][column]; }
    const Cell &cell(int row, int column) const { return cells_[row][column]; }
    int rowCount() const { return cells_.size(); }
    int columnCount() const { return cells_.isEmpty() ? 0 : cells_.first().size(); }
    void setTableFont(const QFont &font);
    QFont tableFont() const { return font_; }

    // The layout of the last drawing: the cells' font and its size in points, each cell's
    // rectangle in pixels of the canvas (a header cell: the one over the first block), and the
    // number of blocks.
    int fontPointSize() const { return geometry_.points; }
    QFont cellFont(bool italic = false) const { return fontAt(geometry_.points, italic); }
    QRectF cellRect(int row, int column) const;
    // The box the table takes for the current layout, in pixels of the canvas.
    QRectF box() const { return geometry_.box; }
    int blocks() const { return geometry_.blocks; }

    double selectTest(
        const QPointF &pos, bool onlySelectable, QVariant *details = nullptr) const override;

    QCPItemPosition *const topLeft;
    QCPItemPosition *const bottomRight;

protected:
    void draw(QCPPainter *painter) override;

private:
    struct Geometry {
        QRectF given; // the box of the plot area's fractions
        QRectF box; // the box taken: the given one, or wider
        bool fits = false;
        int points = 0;
        QVector<double> columnEdges; // x of each column's left edge, then the right edge
        double rowHeight = 0;
        int blocks = 1; // of data rows side by side, each under the header row
        int rowsPerBlock = 0;
        double blockStep = 0; // from one block to the next
    };
    Geometry layOut(const QRectF &box) const;
    Geometry inBlocks(const QRectF &box, int blocks) const;
    Geometry largestFitting(const QRectF &box, int blocks) const;
    QVector<double> columnWidths(const QVector<double> &needs, double width) const;
    QVector<double> needs(int points) const;
    QFont fontAt(int points, bool italic = false) const;

    QVector<QVector<Cell>> cells_;
    bool labelColumn_ = false;
    QFont font_;
    double pixelsPerPoint_;
    Geometry geometry_;
    mutable std::map<int, QVector<double>> needs_; // of each size measured in a layout
};

// How a drawn table is coloured.
enum class TableStyle : int {
    List = 1, // header row; a total row when totals are present
    YearMatrix = 2, // header row and label column; a total column when totals are present
};

// Colours and fonts the cells of a drawn table. A list's total row, when totals are present, is
// data row totalRow (0 = the first row below the headers); a year matrix has headerCount column
// headers, the last being "Total" when totals are present.
void setTableStyle(TableStyle style, TableItem &table, const QFont &font, bool total, int totalRow,
    int headerCount);

// The table font, registered afresh from GFSBodoni.otf in the resource directory. When it
// cannot be loaded, a diagnostic goes to standard error and the default font is returned.
QFont loadTableFont();

// Draws a summary table on an empty canvas: one plot area without frame or axes, the table in
// its box and the title above it, in the table font.
TableItem *drawSummaryTable(PlotCanvas &canvas, const SummaryTable &table, const QFont &font);

// Assembles table `index` from rows (the visible cases), draws it on canvas and returns its export
// rows. Throws DefinitionError, TableError or YearSpanError, leaving the canvas untouched.
QVector<QStringList> setUpTableFromJson(int index, const CaseRows &rows, PlotCanvas &canvas);
