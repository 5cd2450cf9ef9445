#include "charts/chartdraw.h"

#include "plot/labelwrap.h"
#include "plot/pieplot.h"
#include "plot/plotcanvas.h"
#include "plot/categoryticklabels.h"
#include "plot/counttext.h"
#include "plot/legendplacement.h"
#include "charts/ticks.h"
#include "data/textutil.h"

#include <QCoreApplication>
#include <QFontMetrics>

#include <algorithm>
#include <iterator>
#include <limits>

namespace {

constexpr double kBarWidth = 0.8;
constexpr double kPairedBarWidth = 0.4;
constexpr double kMargin = 0.05; // of the data span, on each side of the view
constexpr double kLineWidthPt = 1.5;
constexpr double kMarkerSizePt = 6;
constexpr double kTickLengthPt = 3.5;

QVector<double> toDoubles(const std::vector<int> &values)
{
    return QVector<double>(values.begin(), values.end());
}

int maxOf(const std::vector<int> &values)
{
    return values.empty() ? 0 : *std::max_element(values.begin(), values.end());
}

// The frame, ticks and grids that every chart with axes shares.
void setUpAxes(PlotCanvas &canvas, const ChartKind &kind)
{
    const int tick = qRound(canvas.pointsToPixels(kTickLengthPt));
    for (QCPAxis *axis : { canvas.xAxis, canvas.yAxis }) {
        axis->setTickLength(0, tick);
        axis->setSubTicks(false);
        axis->grid()->setPen(QPen(QColor(QStringLiteral("gray")), 0, Qt::DashLine));
        axis->grid()->setZeroLinePen(Qt::NoPen); // the zero line is dashed like the others
    }
    for (QCPAxis *axis : { canvas.xAxis2, canvas.yAxis2 }) { // closes the frame
        axis->setVisible(true);
        axis->setTicks(false);
        axis->setTickLabels(false);
    }
    canvas.xAxis->grid()->setVisible(kind.xGrid);
    canvas.yAxis->grid()->setVisible(true);
    // Every y axis counts cases: whole numbers, and a title that says so.
    canvas.yAxis->setTicker(QSharedPointer<WholeNumberTicker>::create());
    canvas.yAxis->setLabel(QCoreApplication::translate("ChartDraw", "Cantidad de casos"));
}

// The title of an axis of years.
void titleYearAxis(PlotCanvas &canvas)
{
    canvas.xAxis->setLabel(QCoreApplication::translate("ChartDraw", "Año"));
}

// A view from lo to hi with a margin of a twentieth of the span on both sides, and at least
// minimumPad (year axes use it to keep two whole years in view, so that their ticks stay whole).
QCPRange paddedRange(double lo, double hi, double minimumPad)
{
    const double pad = std::max(kMargin * (hi - lo), minimumPad);
    return QCPRange(lo - pad, hi + pad);
}

// Whole years from first to last (an empty axis when first > last).
void setYearAxis(PlotCanvas &canvas, const ChartKind &kind, int first, int last, double halfWidth)
{
    const int years = first > last ? 0 : last - first + 1;
    canvas.xAxis->setTicker(QSharedPointer<WholeNumberTicker>::create(
        kind.yearIntervals > 0 ? kind.yearIntervals : years + 1, canvas.xAxis));
    if (years == 0)
        canvas.xAxis->setRange(0, 1);
    else
        canvas.xAxis->setRange(
            paddedRange(first - halfWidth, last + halfWidth, std::max(0.0, 1 - halfWidth)));
}

// A tick at 0, 1, 2... for each category, labelled with its wrapped text ("(sin dato)" for a
// category without one); the labels are drawn by a layer of their own, which keeps them apart.
void setCategoryTicks(PlotCanvas &canvas, const QStringList &categories, const ChartKind &kind)
{
    QVector<double> positions;
    QVector<QString> labels;
    for (int i = 0; i < categories.size(); ++i) {
        positions << i;
        labels << wrapLabel(text::shownValue(categories[i]), kind.wrapWidth);
    }
    auto ticker = QSharedPointer<QCPAxisTickerText>::create();
    ticker->setTicks(positions, labels);
    ticker->setSubTickCount(0);
    canvas.xAxis->setTicker(ticker);
    new CategoryTickLabels(canvas.xAxis, categories, kind.wrapWidth, kind.rotation,
        canvas.pointsToPixels(1)); // owned by the canvas
}

// The y view of bars: from 0, with room above the tallest bar for its count.
void setCountRange(PlotCanvas &canvas, int top, CountLabel countLabel)
{
    if (top <= 0)
        canvas.yAxis->setRange(0, 1);
    else if (countLabel == CountLabel::Above)
        canvas.yAxis->setRange(0, top * 1.1 + 0.5);
    else
        canvas.yAxis->setRange(0, top * (1 + kMargin));
}

QCPBars *addBars(PlotCanvas &canvas, const QVector<double> &keys, const std::vector<int> &counts,
    double width, const QColor &colour, CountLabel countLabel)
{
    auto *bars = new QCPBars(canvas.xAxis, canvas.yAxis);
    bars->setWidth(width);
    bars->setPen(Qt::NoPen);
    bars->setBrush(colour);
    bars->setData(keys, toDoubles(counts), true);
    if (countLabel == CountLabel::None)
        return bars;
    const auto place = countLabel == CountLabel::InsideWhite ? CountText::Place::Inside
                                                             : CountText::Place::Above;
    for (int i = 0; i < keys.size(); ++i)
        new CountText(&canvas, place, keys[i], counts[static_cast<size_t>(i)],
            canvas.pointsToPixels(1)); // owned by the canvas
    return bars;
}

void showLegend(PlotCanvas &canvas)
{
    useSeriesLegendItems(*canvas.legend);
    canvas.legend->setVisible(true);
    canvas.legend->setBorderPen(QPen(QColor(204, 204, 204)));
    canvas.legend->setBrush(QColor(255, 255, 255, 204));
    // Icons as high as a line of text, so that a long legend's rows stay as close as its lines.
    const int line = QFontMetrics(canvas.legend->font()).height();
    canvas.legend->setIconSize(line * 5 / 2, line);
}

} // namespace

const std::vector<QColor> &colourCycle()
{
    static const std::vector<QColor> colours {
        QColor(0x1f, 0x77, 0xb4),
        QColor(0xff, 0x7f, 0x0e),
        QColor(0x2c, 0xa0, 0x2c),
        QColor(0xd6, 0x27, 0x28),
        QColor(0x94, 0x67, 0xbd),
        QColor(0x8c, 0x56, 0x4b),
        QColor(0xe3, 0x77, 0xc2),
        QColor(0x7f, 0x7f, 0x7f),
        QColor(0xbc, 0xbd, 0x22),
        QColor(0x17, 0xbe, 0xcf),
    };
    return colours;
}

SeriesLook seriesLook(size_t index, const std::vector<QColor> &colours)
{
    static constexpr QCPScatterStyle::ScatterShape kMarkers[] = { QCPScatterStyle::ssCircle,
        QCPScatterStyle::ssSquare, QCPScatterStyle::ssTriangle, QCPScatterStyle::ssDiamond,
        QCPScatterStyle::ssTriangleInverted, QCPScatterStyle::ssCross };
    static constexpr Qt::PenStyle kDashes[]
        = { Qt::SolidLine, Qt::DashLine, Qt::DotLine, Qt::DashDotLine };
    constexpr size_t markers = std::size(kMarkers), dashes = std::size(kDashes);
    const size_t round = index / colours.size();
    // Each round of colours takes the next marker and the next dash; after every round of
    // markers the dashes move on by one more, so that the pairs repeat only after
    // markers x dashes rounds.
    return { colours[index % colours.size()], kMarkers[round % markers],
        kDashes[(round + round / markers) % dashes] };
}

namespace {

// One series of a line chart: values at the years.
struct YearLine {
    QString name;
    QVector<double> years;
    QVector<double> values;
};

// One line with a marker at every point per series, each in its own look; the y view from 0 to
// the highest value, with at least minimumPad above it.
void drawLines(PlotCanvas &canvas, const ChartKind &kind, const std::vector<YearLine> &lines,
    const std::vector<QColor> &colours, bool legend, double minimumPad)
{
    setUpAxes(canvas, kind);
    int first = std::numeric_limits<int>::max(), last = std::numeric_limits<int>::min();
    double top = 0;
    for (size_t i = 0; i < lines.size(); ++i) {
        const YearLine &line = lines[i];
        const SeriesLook look = seriesLook(i, colours);
        QCPGraph *graph = canvas.addGraph();
        graph->setName(line.name);
        graph->setPen(QPen(look.colour, canvas.pointsToPixels(kLineWidthPt), look.dash));
        graph->setScatterStyle(QCPScatterStyle(
            look.marker, look.colour, look.colour, canvas.pointsToPixels(kMarkerSizePt)));
        graph->setData(line.years, line.values, true);
        if (!line.years.isEmpty()) {
            first = std::min(first, int(line.years.front()));
            last = std::max(last, int(line.years.back()));
        }
        for (const double value : line.values)
            top = std::max(top, value);
    }
    setYearAxis(canvas, kind, first, last, 0);
    titleYearAxis(canvas);
    canvas.yAxis->setRange(lines.empty() || (top <= 0 && minimumPad <= 0)
            ? QCPRange(0, 1)
            : paddedRange(0, top, minimumPad));
    if (legend && !lines.empty())
        showLegend(canvas);
}

} // namespace

void drawYearLines(PlotCanvas &canvas, const ChartKind &kind, const FormulaSeries &series,
    const std::vector<QColor> &colours, bool legend)
{
    std::vector<YearLine> lines;
    for (const NamedYearCounts &s : series)
        lines.push_back({ s.name, toDoubles(s.counts.years), toDoubles(s.counts.counts) });
    drawLines(canvas, kind, lines, colours, legend, 0.5);
}

std::unique_ptr<PlotCanvas> drawTrend(
    const std::vector<textanalysis::TrendLine> &trend, const QString &valueLabel)
{
    // The axes of the years' line charts, with free ticks for the values.
    static constexpr ChartKind kTrend { "", ChartFamily::YearLine, ChartOperation::CasesPerYear, 0,
        true, 10, 0, 0, CountLabel::None };
    auto canvas = std::make_unique<PlotCanvas>();
    std::vector<YearLine> lines;
    QStringList said;
    for (const textanalysis::TrendLine &t : trend) {
        YearLine &line = lines.emplace_back();
        line.name = t.name;
        line.years = QVector<double>(t.years.begin(), t.years.end());
        line.values = QVector<double>(t.values.begin(), t.values.end());
        QStringList points;
        for (size_t i = 0; i < t.years.size(); ++i)
            points << QStringLiteral("%1: %2").arg(t.years[i]).arg(t.values[i], 0, 'f', 2);
        said << (t.name.isEmpty() ? QString() : t.name + QStringLiteral(": "))
                + points.join(QStringLiteral("; "));
    }
    drawLines(*canvas, kTrend, lines,
        lines.size() == 1 ? std::vector<QColor> { QColor(0, 0, 255) } : colourCycle(),
        lines.size() > 1, 0);
    // Its values are rates, not counts of cases: ticks at any round value.
    canvas->yAxis->setTicker(QSharedPointer<QCPAxisTicker>::create());
    canvas->yAxis->setLabel(valueLabel);
    canvas->setTightLayout(true);
    canvas->setAccessibleName(valueLabel);
    canvas->setAccessibleDescription(said.join(QStringLiteral(" · ")));
    return canvas;
}

void drawYearBars(PlotCanvas &canvas, const ChartKind &kind, const YearCounts &data)
{
    setUpAxes(canvas, kind);
    addBars(canvas, toDoubles(data.years), data.counts, kBarWidth, colourCycle().front(),
        kind.countLabel);
    setYearAxis(canvas, kind, data.years.empty() ? 1 : data.years.front(),
        data.years.empty() ? 0 : data.years.back(), kBarWidth / 2);
    titleYearAxis(canvas);
    setCountRange(canvas, maxOf(data.counts), kind.countLabel);
}

void drawCategoryBars(PlotCanvas &canvas, const ChartKind &kind, const LabelCounts &data)
{
    setUpAxes(canvas, kind);
    QVector<double> positions;
    for (int i = 0; i < data.labels.size(); ++i)
        positions << i;
    addBars(canvas, positions, data.counts, kBarWidth, colourCycle().front(), kind.countLabel);
    setCategoryTicks(canvas, data.labels, kind);
    const double half = kBarWidth / 2;
    canvas.xAxis->setRange(
        positions.isEmpty() ? QCPRange(0, 1) : paddedRange(-half, positions.size() - 1 + half, 0));
    setCountRange(canvas, maxOf(data.counts), kind.countLabel);
}

void drawPairedBars(PlotCanvas &canvas, const ChartKind &kind, const YearPairCounts &data)
{
    setUpAxes(canvas, kind);
    const QVector<double> years = toDoubles(data.years);
    QVector<double> beside, ticks;
    QVector<QString> labels;
    for (double year : years) {
        beside << year + kPairedBarWidth;
        ticks << year + kPairedBarWidth / 2;
        labels << QString::number(year);
    }
    addBars(canvas, years, data.first, kPairedBarWidth, QColor(255, 0, 0), kind.countLabel)
        ->setName(QStringLiteral("Sí"));
    addBars(canvas, beside, data.second, kPairedBarWidth, QColor(0, 0, 255), kind.countLabel)
        ->setName(QStringLiteral("No"));
    // A tick at every year; labels spaced as on the other year axes where they run together.
    auto ticker = QSharedPointer<SpacedTextTicker>::create(canvas.xAxis, kPairedBarWidth / 2);
    ticker->setTicks(ticks, labels);
    ticker->setSubTickCount(0);
    canvas.xAxis->setTicker(ticker);
    titleYearAxis(canvas);
    const double half = kPairedBarWidth / 2;
    canvas.xAxis->setRange(years.isEmpty()
            ? QCPRange(0, 1)
            : paddedRange(years.front() - half, years.back() + kPairedBarWidth + half, 0));
    setCountRange(canvas, std::max(maxOf(data.first), maxOf(data.second)), kind.countLabel);
    showLegend(canvas);
}

void drawPie(PlotCanvas &canvas, const LabelCounts &data)
{
    for (QCPAxis *axis : canvas.axisRect()->axes())
        axis->setVisible(false);
    canvas.axisRect()->setMinimumMargins(QMargins(2, 2, 2, 2));
    auto *pie = new PiePlot(canvas.xAxis, canvas.yAxis);
    pie->removeFromLegend();
    pie->setColors(colourCycle());
    pie->setFont(canvas.textFont());
    pie->setData(data.labels, data.counts);
    // A first view until the layout fits the pie to the plot area.
    canvas.xAxis->setRange(-1.25, 1.25);
    canvas.yAxis->setRange(-1.25, 1.25);
    canvas.legend->setVisible(false);
}
