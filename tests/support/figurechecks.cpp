/*
 * Reads back what a chart or table has laid out on its canvas and turns layout problems into lines
 * of fault text. drawnTexts collects wording and outlines from pies, category ticks, counts and
 * legend entries. chartFaults puts that list through the canvas bounds, the word-break rule and a
 * pairwise overlap test, then checks the legend against the data and the series against each
 * other. tableFaults works cell by cell from the table's own rectangles and colours. The canvas
 * must have been laid out beforehand, since nothing here asks for a layout.
 */
#include "support/figurechecks.h"

#include "data/textutil.h"
#include "plot/categoryticklabels.h"
#include "plot/counttext.h"
#include "plot/legendplacement.h"
#include "plot/pieplot.h"
#include "plot/plotcanvas.h"
#include "tables/tabledrawing.h"

#include <QColor>

#include <cmath>
#include <set>
#include <tuple>

namespace figure {

namespace {

// The corners go round the rectangle in order, so that neighbouring points form the edges overlap
// walks along.
QPolygonF outlineOf(const QRectF &r)
{
    return QPolygonF({ r.topLeft(), r.topRight(), r.bottomRight(), r.bottomLeft() });
}

// Whether two convex outlines overlap by more than a hair (separating axes).
bool overlap(const QPolygonF &a, const QPolygonF &b)
{
    // Outlines sharing at most half a pixel along some axis count as apart: spans 0 to 10 and 9.6
    // to 20 share 0.4 and pass.
    constexpr double kHair = 0.5;
    // The edges of both outlines are needed, because the axis that separates two convex shapes may
    // be perpendicular to an edge of only one of them.
    for (const QPolygonF *p : { &a, &b }) {
        for (int i = 0; i < p->size(); ++i) {
            const QPointF edge = p->at((i + 1) % p->size()) - p->at(i);
            const double length = std::hypot(edge.x(), edge.y());
            // A repeated point gives an edge without a direction, and dividing by its length would
            // spoil the projections.
            if (length < 1e-9)
                continue;
            // The normal has length one, so the projections are in pixels and can be compared with
            // kHair.
            const QPointF normal(-edge.y() / length, edge.x() / length);
            const auto project = [&normal](const QPolygonF &q) {
                double lo = 1e18, hi = -1e18;
                for (const QPointF &pt : q) {
                    const double d = pt.x() * normal.x() + pt.y() * normal.y();
                    lo = std::min(lo, d);
                    hi = std::max(hi, d);
                }
                return std::make_pair(lo, hi);
            };
            const auto [alo, ahi] = project(a);
            const auto [blo, bhi] = project(b);
            // This is the length the two spans share, negative when there is a gap. One such axis
            // is enough to prove the outlines apart.
            if (std::min(ahi, bhi) - std::max(alo, blo) <= kHair)
                return false;
        }
    }
    return true;
}

bool isSpace(QChar c)
{
    // QChar::isSpace also accepts the no-break space, where a line must not be broken.
    return c.isSpace() && c != QChar(0xA0);
}

double luminance(const QColor &c)
{
    const auto channel
        = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    // The weights add up to 1, so black gives 0 and white gives 1.
    return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
}

} // namespace

double contrast(const QColor &a, const QColor &b)
{
    const double la = luminance(a), lb = luminance(b);
    // Taking the lighter colour first makes the order of the arguments irrelevant. The 0.05 keeps
    // the divisor above zero: black and white give 1.05 / 0.05 = 21, equal colours give 1.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

std::vector<DrawnText> drawnTexts(PlotCanvas &canvas)
{
    std::vector<DrawnText> texts;
    for (int i = 0; i < canvas.plottableCount(); ++i) {
        auto *pie = qobject_cast<PiePlot *>(canvas.plottable(i));
        if (!pie || !pie->visible())
            continue;
        // The rectangles, the layout's labels and the slices are read with the same index, so the
        // three must run in parallel.
        const std::vector<QRectF> labels = pie->labelRects();
        for (size_t s = 0; s < labels.size(); ++s) {
            const PieLayout::Label &label = pie->layout().labels[s];
            const PieSlice &slice = pie->slices()[s];
            QString source = text::shownValue(slice.label);
            // A percentage that is not inside its slice is expected at the end of the label, so
            // the source must hold it too for breaksBetweenWords to match the drawn text.
            if (!label.percentInside)
                source += QLatin1Char(' ') + slice.percent;
            texts.push_back(
                { QStringLiteral("pie label"), outlineOf(labels[s]), label.text, source });
        }
        // percentRects is taken to hold only the slices with the percentage inside, so p skips the
        // others. With flags no, yes, yes, the two rectangles belong to slices 1 and 2.
        size_t p = 0;
        for (const QRectF &rect : pie->percentRects()) {
            while (!pie->layout().labels[p].percentInside)
                ++p;
            texts.push_back({ QStringLiteral("percentage"), outlineOf(rect),
                pie->slices()[p++].percent, QString() });
        }
    }
    for (CategoryTickLabels *ticks : canvas.findChildren<CategoryTickLabels *>()) {
        if (!ticks->visible())
            continue;
        for (const CategoryTickLabels::Label &label : ticks->labels())
            texts.push_back({ QStringLiteral("tick label"), label.outline, label.text,
                text::shownValue(ticks->category(static_cast<int>(label.key))) });
    }
    for (int i = 0; i < canvas.itemCount(); ++i) {
        auto *count = qobject_cast<CountText *>(canvas.item(i));
        if (count && count->visible())
            texts.push_back(
                { QStringLiteral("count"), outlineOf(count->box()), count->text(), QString() });
    }
    if (canvas.legend->visible()) {
        for (int i = 0; i < canvas.legend->itemCount(); ++i) {
            QCPAbstractLegendItem *item = canvas.legend->item(i);
            if (!item) // an empty cell of the last column
                continue;
            // Another kind of legend item yields an empty text, which chartFaults reports as a
            // label without text.
            auto *entry = qobject_cast<SeriesLegendItem *>(item);
            texts.push_back({ QStringLiteral("legend entry"), outlineOf(item->outerRect()),
                entry ? entry->shownText() : QString(), QString() });
        }
    }
    return texts;
}

// Follows source with the cursor at while taking the drawn lines in turn. For "Corte de Justicia"
// drawn as "Corte\nde Jus…", the first line leaves at on 5, the second starts at 6, matches up to
// 12 and then jumps to 17, the end of the word.
bool breaksBetweenWords(const QString &drawn, const QString &source)
{
    const QString ellipsis = QStringLiteral("…");
    int at = 0;
    const QStringList lines = drawn.split(QLatin1Char('\n'));
    for (int i = 0; i < lines.size(); ++i) {
        while (at < source.size() && isSpace(source[at]))
            ++at;
        QString line = lines[i];
        const bool shortened = line.endsWith(ellipsis);
        if (shortened)
            line.chop(ellipsis.size());
        if (source.mid(at, line.size()) != line)
            return false;
        at += line.size();
        if (shortened) { // the rest of the word is left out
            while (at < source.size() && !isSpace(source[at]))
                ++at;
            continue;
        }
        // "Inter-americana" may be broken after its hyphen, "10-12" may not. The bounds on at come
        // first because they guard the three index accesses.
        const bool afterHyphen = at >= 2 && at < source.size() && source[at - 1] == QLatin1Char('-')
            && source[at - 2].isLetter() && source[at].isLetter();
        if (at < source.size() && !isSpace(source[at]) && !afterHyphen)
            return false;
    }
    return true;
}

QStringList chartFaults(PlotCanvas &canvas)
{
    QStringList faults;
    const std::vector<DrawnText> texts = drawnTexts(canvas);
    const QRectF inside = QRectF(canvas.viewport()).adjusted(-0.5, -0.5, 0.5, 0.5);
    const auto name = [](const DrawnText &t) {
        // Line breaks become slashes, so that a fault stays on one line.
        return QStringLiteral("%1 \"%2\"").arg(t.what, QString(t.text).replace('\n', " / "));
    };
    for (const DrawnText &t : texts) {
        if (t.text.trimmed().isEmpty())
            faults << QStringLiteral("%1 without text").arg(t.what);
        if (!inside.contains(t.outline.boundingRect()))
            faults << QStringLiteral("%1 outside the canvas").arg(name(t));
        if (!t.source.isEmpty() && !breaksBetweenWords(t.text, t.source))
            faults << QStringLiteral("%1 breaks inside a word of \"%2\"").arg(name(t), t.source);
    }
    for (size_t i = 0; i < texts.size(); ++i) {
        // Starting after i compares each pair once and no text with itself.
        for (size_t j = i + 1; j < texts.size(); ++j) {
            if (overlap(texts[i].outline, texts[j].outline))
                faults << QStringLiteral("%1 over %2").arg(name(texts[i]), name(texts[j]));
        }
    }
    if (canvas.legend->visible()) {
        const LegendObstacles data = legendObstacles(canvas);
        if (legendBadness(canvas.legend->outerRect(), data) > 0)
            faults << QStringLiteral("legend over the data");
    }
    // A look is colour, marker shape and line style. Series that differ only in line width or
    // transparency count as alike, and the later one is reported.
    std::set<std::tuple<QRgb, int, int>> looks;
    for (int i = 0; i < canvas.graphCount(); ++i) {
        const QCPGraph *g = canvas.graph(i);
        if (!looks
                 .insert({ g->pen().color().rgb(), int(g->scatterStyle().shape()),
                     int(g->pen().style()) })
                 .second)
            faults << QStringLiteral("series \"%1\" looks like another").arg(g->name());
    }
    return faults;
}

QStringList tableFaults(const TableItem &table, int minPoints)
{
    QStringList faults;
    if (table.fontPointSize() < minPoints)
        faults << QStringLiteral("text of %1 points").arg(table.fontPointSize());
    const QRectF canvas = QRectF(table.parentPlot()->viewport()).adjusted(-0.5, -0.5, 0.5, 0.5);
    std::vector<QRectF> cells;
    for (int r = 0; r < table.rowCount(); ++r) {
        for (int c = 0; c < table.columnCount(); ++c) {
            const TableItem::Cell &cell = table.cell(r, c);
            if (!cell.drawn)
                continue;
            const QRectF rect = table.cellRect(r, c);
            if (!canvas.contains(rect))
                faults << QStringLiteral("cell %1,%2 outside the canvas").arg(r).arg(c);
            for (const QRectF &other : cells) {
                // QRectF::intersects is false for rectangles that merely share an edge, so
                // adjoining cells pass.
                if (rect.intersects(other))
                    faults << QStringLiteral("cell %1,%2 over another").arg(r).arg(c);
            }
            // Added only after the comparison, so that a cell is never tested against itself.
            cells.push_back(rect);
            if (cell.text.trimmed().isEmpty())
                faults << QStringLiteral("cell %1,%2 without text").arg(r).arg(c);
            const double ratio = contrast(cell.foreground, cell.background);
            if (ratio < 4.5)
                faults << QStringLiteral("cell %1,%2 \"%3\" of contrast %4")
                              .arg(r)
                              .arg(c)
                              .arg(cell.text)
                              .arg(ratio, 0, 'f', 2);
        }
    }
    return faults;
}

} // namespace figure
