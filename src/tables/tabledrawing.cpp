#include "tables/tabledrawing.h"

#include "data/diagnostics.h"
#include "data/resourcepath.h"
#include "data/textutil.h"
#include "plot/figuretitle.h"
#include "plot/plotcanvas.h"

#include <QFontDatabase>
#include <QFontMetricsF>

#include <algorithm>
#include <cmath>
#include <numeric>

namespace {

constexpr int kLargestPoints = 12;
// The size below which a table widens where the canvas has room.
constexpr int kLeastPoints = 9;
// A line of text takes at most this share of a row's height.
constexpr double kLineShare = 0.85;
// Kept free at the canvas's sides when a table widens.
constexpr double kCanvasMargin = 0.02;
// A long list is drawn in at most this many blocks side by side, this share of their width
// apart.
constexpr int kMostBlocks = 4;
constexpr double kBlockGap = 0.04;
constexpr double kTitlePoints = 12;
// Slate grey, darkened so that white text on it keeps a contrast of 5.7:1 (slate grey itself,
// #708090, gives 4.1:1, less than the 4.5:1 that small text needs).
const QColor kSlateGrey(0x5A, 0x68, 0x76);
const QColor kLightGrey(0xD3, 0xD3, 0xD3);

// Box of the table per shape, as fractions of the plot area: left, bottom, width, height.
QRectF tableBox(TableShape shape)
{
    switch (shape) {
    case TableShape::TwoColumnList:
        return { 0.25, -0.13, 0.5, 1.12 };
    case TableShape::ThreeColumnList:
        return { 0.12, -0.13, 0.75, 1.12 };
    case TableShape::YearMatrix:
        return { 0.1, -0.13, 0.95, 1.12 };
    }
    return {};
}

} // namespace

TableItem::TableItem(
    QCustomPlot *plot, QCPAxisRect *plotArea, const QRectF &box, double pixelsPerPoint)
    : QCPAbstractItem(plot)
    , topLeft(createPosition(QStringLiteral("topLeft")))
    , bottomRight(createPosition(QStringLiteral("bottomRight")))
    , pixelsPerPoint_(pixelsPerPoint)
{
    // Axis-rect ratios run downwards from the plot area's top-left corner.
    for (QCPItemPosition *p : { topLeft, bottomRight }) {
        p->setType(QCPItemPosition::ptAxisRectRatio);
        p->setAxisRect(plotArea);
    }
    topLeft->setCoords(box.left(), 1 - (box.top() + box.height()));
    bottomRight->setCoords(box.left() + box.width(), 1 - box.top());
    setClipToAxisRect(false); // the box reaches below the plot area
    setSelectable(false);
}

void TableItem::setCells(QVector<QVector<Cell>> cells, bool labelColumn)
{
    cells_ = std::move(cells);
    labelColumn_ = labelColumn;
    geometry_ = Geometry();
}

void TableItem::setTableFont(const QFont &font)
{
    font_ = font;
    geometry_ = Geometry();
}

QFont TableItem::fontAt(int points, bool italic) const
{
    QFont f = font_;
    f.setPixelSize(std::max(1, static_cast<int>(std::lround(points * pixelsPerPoint_))));
    f.setItalic(italic);
    return f;
}

QVector<double> TableItem::needs(int points) const
{
    // Measured once per size and layout: the search for a size asks again.
    const auto known = needs_.find(points);
    if (known != needs_.end())
        return known->second;
    const QFontMetricsF upright(fontAt(points)), italic(fontAt(points, true));
    const double pad = upright.height() * 0.4; // on each side of a text
    QVector<double> widths(columnCount(), 0);
    for (int r = 0; r < rowCount(); ++r) {
        for (int c = 0; c < columnCount(); ++c) {
            const Cell &cell = cells_[r][c];
            widths[c] = std::max(
                widths[c], (cell.italic ? italic : upright).horizontalAdvance(cell.text) + 2 * pad);
        }
    }
    needs_[points] = widths;
    return widths;
}

QVector<double> TableItem::columnWidths(const QVector<double> &needs, double width) const
{
    const int columns = needs.size();
    if (columns == 0)
        return {};
    if (labelColumn_ && columns > 1) {
        // The labels as wide as they need, the years sharing the rest.
        QVector<double> widths(columns, (width - needs[0]) / (columns - 1));
        widths[0] = needs[0];
        for (int c = 0; c < columns; ++c) {
            if (needs[c] > widths[c] + 1e-9)
                return {};
        }
        return widths;
    }
    const double equal = width / columns;
    if (*std::max_element(needs.begin(), needs.end()) <= equal)
        return QVector<double>(columns, equal);
    // Each column as wide as its texts, and an equal share of what is left.
    const double total = std::accumulate(needs.begin(), needs.end(), 0.0);
    if (total > width)
        return {};
    QVector<double> widths = needs;
    for (double &w : widths)
        w += (width - total) / columns;
    return widths;
}

TableItem::Geometry TableItem::largestFitting(const QRectF &box, int blocks) const
{
    Geometry g;
    g.box = box;
    g.blocks = std::max(blocks, 1);
    const int columns = columnCount();
    const int dataRows = std::max(rowCount() - 1, 0);
    g.rowsPerBlock = (dataRows + g.blocks - 1) / g.blocks;
    g.rowHeight = box.height() / (g.rowsPerBlock + 1);
    const double gap = g.blocks > 1 ? box.width() * kBlockGap : 0;
    const double blockWidth = (box.width() - gap * (g.blocks - 1)) / g.blocks;
    g.blockStep = blockWidth + gap;
    const auto widthsAt = [&](int points) {
        const double line = QFontMetricsF(fontAt(points)).height();
        return line <= kLineShare * g.rowHeight ? columnWidths(needs(points), blockWidth)
                                                : QVector<double>();
    };
    // The largest size that fits: a larger one never fits where a smaller one does not.
    int fitting = 0;
    QVector<double> widths;
    for (int lo = 1, hi = kLargestPoints; lo <= hi;) {
        const int points = (lo + hi) / 2;
        QVector<double> tried = widthsAt(points);
        if (tried.isEmpty()) {
            hi = points - 1;
        } else {
            fitting = points;
            widths = std::move(tried);
            lo = points + 1;
        }
    }
    g.fits = fitting > 0;
    g.points = std::max(fitting, 1);
    if (!g.fits) // the smallest size, in columns as wide as its texts where the width allows
        widths = columnWidths(needs(1), blockWidth);
    if (widths.isEmpty()) // nothing fits: equal columns
        widths = QVector<double>(columns, columns > 0 ? blockWidth / columns : 0);
    g.columnEdges = { box.left() };
    for (double w : widths)
        g.columnEdges << g.columnEdges.back() + w;
    return g;
}

TableItem::Geometry TableItem::inBlocks(const QRectF &box, int blocks) const
{
    Geometry g = largestFitting(box, blocks);
    if ((blocks == 1 && g.points >= kLeastPoints) || !parentPlot())
        return g;
    // Too narrow for readable text, or for the blocks side by side: wider about the box's
    // centre, as far as the canvas goes.
    const QRectF canvas = parentPlot()->viewport();
    const double half
        = std::min(box.center().x() - canvas.left(), canvas.right() - box.center().x())
        - canvas.width() * kCanvasMargin;
    if (half * 2 <= box.width())
        return g;
    Geometry wide = largestFitting(
        QRectF(box.center().x() - half, box.top(), 2 * half, box.height()), blocks);
    if (wide.points <= g.points && blocks == 1)
        return g;
    // No wider than its texts need at that size.
    const QVector<double> need = needs(wide.points);
    const double table = std::accumulate(need.begin(), need.end(), 0.0);
    const double width = std::min(
        2 * half, std::max(box.width(), blocks * table / (1 - kBlockGap * (blocks - 1)) + 1));
    return largestFitting(
        QRectF(box.center().x() - width / 2, box.top(), width, box.height()), blocks);
}

TableItem::Geometry TableItem::layOut(const QRectF &box) const
{
    needs_.clear(); // the texts may have changed since the last layout
    // A long list goes into blocks side by side, rather than into rows too low to read: the
    // fewest blocks that give 9 points, otherwise those that give the largest text.
    const int dataRows = rowCount() - 1;
    const int most = labelColumn_ ? 1 : std::max(1, std::min(kMostBlocks, dataRows));
    Geometry best;
    for (int blocks = 1; blocks <= most; ++blocks) {
        const int perBlock = (dataRows + blocks - 1) / blocks;
        if ((blocks - 1) * perBlock >= dataRows)
            continue; // a block would stand empty
        const Geometry g = inBlocks(box, blocks);
        if (g.points > best.points)
            best = g;
        if (g.points >= kLeastPoints)
            break;
    }
    best.given = box;
    return best;
}

QRectF TableItem::cellRect(int row, int column) const
{
    const Geometry &g = geometry_;
    if (g.columnEdges.size() <= column + 1)
        return {};
    // The header heads the first block; data rows fill the blocks one after the other.
    const int block = row == 0 || g.rowsPerBlock == 0 ? 0 : (row - 1) / g.rowsPerBlock;
    const int line = row == 0 || g.rowsPerBlock == 0 ? row : (row - 1) % g.rowsPerBlock + 1;
    const double shift = block * g.blockStep;
    // Whole pixels keep the edges crisp.
    const double top = std::round(g.box.top() + line * g.rowHeight);
    const double bottom = std::round(g.box.top() + (line + 1) * g.rowHeight);
    const double left = std::round(g.columnEdges[column] + shift);
    const double right = std::round(g.columnEdges[column + 1] + shift);
    return { left, top, right - left, bottom - top };
}

double TableItem::selectTest(const QPointF &, bool, QVariant *) const
{
    return -1;
}

void TableItem::draw(QCPPainter *painter)
{
    const QRectF box = QRectF(topLeft->pixelPosition(), bottomRight->pixelPosition()).normalized();
    if (box != geometry_.given || geometry_.points == 0)
        geometry_ = layOut(box);
    // Every block under its own header row.
    const int headers = std::max(1, geometry_.blocks);
    for (int r = 1 - headers; r < rowCount(); ++r) {
        for (int c = 0; c < columnCount(); ++c) {
            const Cell &cell = cells_[std::max(r, 0)][c];
            if (!cell.drawn)
                continue;
            const QRectF rect = r > 0
                ? cellRect(r, c)
                : cellRect(0, c).translated(std::round(-r * geometry_.blockStep), 0);
            painter->setAntialiasing(false);
            painter->fillRect(rect, cell.background);
            painter->setPen(QPen(Qt::black, 0));
            painter->setBrush(Qt::NoBrush);
            painter->drawRect(rect);
            painter->setAntialiasing(true);
            painter->setFont(fontAt(geometry_.points, cell.italic));
            painter->setPen(cell.foreground);
            painter->drawText(rect, Qt::AlignCenter, cell.text);
        }
    }
}

void setTableStyle(TableStyle style, TableItem &table, const QFont &font, bool total, int totalRow,
    int headerCount)
{
    const auto paint = [&](int r, int c, const QColor &fg, const QColor &bg) {
        TableItem::Cell &cell = table.cell(r, c);
        cell.foreground = fg;
        cell.background = bg;
    };
    table.setTableFont(font);
    for (int r = 0; r < table.rowCount(); ++r) {
        for (int c = 0; c < table.columnCount(); ++c)
            paint(r, c, Qt::black, Qt::white);
    }
    for (int c = 0; c < table.columnCount(); ++c)
        paint(0, c, Qt::white, kSlateGrey);
    if (style == TableStyle::List && total && totalRow + 1 < table.rowCount()) {
        paint(totalRow + 1, 0, Qt::white, kSlateGrey);
        for (int c = 1; c < table.columnCount(); ++c)
            paint(totalRow + 1, c, Qt::black, kLightGrey);
    } else if (style == TableStyle::YearMatrix) {
        for (int r = 1; r < table.rowCount(); ++r) {
            paint(r, 0, Qt::white, kSlateGrey);
            if (total)
                paint(r, headerCount, Qt::black, kLightGrey); // the "Total" column
        }
    }
}

QFont loadTableFont()
{
    // Registered at every generation; the previous registration is dropped so that the font
    // data does not pile up.
    static int previous = -1;
    const QString path = resource_path(QStringLiteral("GFSBodoni.otf"));
    const int id = QFontDatabase::addApplicationFont(path);
    const QStringList families
        = id < 0 ? QStringList() : QFontDatabase::applicationFontFamilies(id);
    if (families.isEmpty()) {
        diagnostics::writeLine(
            QStringLiteral("no se puede cargar la fuente de las tablas \"%1\" (falta o no es "
                           "válida); se usa la fuente predeterminada")
                .arg(path));
        return QFont();
    }
    if (previous >= 0 && previous != id)
        QFontDatabase::removeApplicationFont(previous);
    previous = id;
    return QFont(families.first());
}

TableItem *drawSummaryTable(PlotCanvas &canvas, const SummaryTable &table, const QFont &font)
{
    // The title takes the top row of the layout, as on every canvas. Below it the plot area sits
    // in a grid whose stretch factors keep the figure's margins as fractions of its size, wide
    // enough below for the part of the table box that reaches under the plot area.
    QCPLayoutGrid *layout = canvas.plotLayout();
    QCPAxisRect *area = canvas.axisRect();
    layout->take(area);
    auto *frame = new QCPLayoutGrid;
    layout->addElement(0, 0, frame);
    frame->addElement(0, 1, area);
    frame->expandTo(2, 3);
    frame->setRowSpacing(0);
    frame->setColumnSpacing(0);
    frame->setColumnStretchFactors({ 0.1125, 0.775, 0.1125 });
    frame->setRowStretchFactors({ 0.77, 0.11 });
    area->setAutoMargins(QCP::msNone);
    area->setMargins(QMargins());
    for (QCPAxis *axis : area->axes()) {
        axis->setVisible(false);
        axis->grid()->setVisible(false);
    }

    QFont titleFont = font;
    titleFont.setPixelSize(static_cast<int>(std::lround(canvas.pointsToPixels(kTitlePoints))));
    auto *title = new FigureTitle(&canvas, table.title, titleFont);
    title->setMargins(QMargins(0, 8, 0, 8));
    layout->insertRow(0);
    layout->setRowSpacing(0);
    layout->addElement(0, 0, title);

    const bool matrix = table.shape == TableShape::YearMatrix;
    QVector<QVector<TableItem::Cell>> cells;
    const auto row = [](const QStringList &texts) {
        QVector<TableItem::Cell> r;
        for (const QString &t : texts)
            r.append(TableItem::Cell { t });
        return r;
    };
    cells << row(table.headers);
    if (matrix)
        cells.first().prepend(TableItem::Cell { QString(), Qt::black, Qt::white, false });
    for (int r = 0; r < table.rows.size(); ++r) {
        cells << row(
            matrix ? QStringList { table.rowLabels.at(r) } + table.rows.at(r) : table.rows.at(r));
        // The element of the cases without a value is named; the copied table keeps it empty.
        if (cells.last().isEmpty() || !text::isMissing(cells.last().first().text))
            continue;
        cells.last().first().text = text::missingText();
        cells.last().first().italic = true;
    }

    auto *item = new TableItem(&canvas, area, tableBox(table.shape), canvas.pointsToPixels(1));
    item->setCells(std::move(cells), matrix);
    setTableStyle(matrix ? TableStyle::YearMatrix : TableStyle::List, *item, font, table.totals,
        table.rows.size() - 1, table.headers.size());
    canvas.replot(QCustomPlot::rpQueuedReplot);
    return item;
}

QVector<QStringList> setUpTableFromJson(int index, const CaseRows &rows, PlotCanvas &canvas)
{
    const SummaryTable table = buildSummaryTable(index, rows);
    drawSummaryTable(canvas, table, loadTableFont());
    return table.exportRows;
}
