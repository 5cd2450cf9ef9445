#pragma once

#include <QColor>
#include <QFont>
#include <QLineF>
#include <QRectF>
#include <QSize>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <qcustomplot.h>

#include <vector>

// One slice of a pie: angles in degrees, counter-clockwise from the 3 o'clock position.
struct PieSlice {
    double startAngle = 0;
    double spanAngle = 0;
    QString label;
    QString percent; // the share of the total, "12.50%"
    double midAngle() const { return startAngle + spanAngle / 2; }
};

// The slices of counts in order, each in proportion to its count, the first starting at
// 3 o'clock. Without a positive total there are no slices.
std::vector<PieSlice> pieSlices(const QStringList &labels, const std::vector<int> &counts);

// Distance of the slice labels and of the percentages from the centre, in radii.
inline constexpr double kPieLabelDistance = 1.1;
inline constexpr double kPiePercentDistance = 0.6;

// Where everything of a pie goes in a plot area, in pixels from the area's top left corner.
struct PieLayout {
    QPointF centre;
    double radius = 0;
    QFont font; // of the labels and percentages
    struct Label {
        QString text; // as drawn: wrapped, shortened, with its percentage when that left the slice
        bool missing = false; // the slice of a missing value: "(sin dato)", in italics
        bool toTheRight = true; // right of the pie, starting at rect's left; or ending at its right
        QRectF rect;
        QLineF leader; // from the slice's edge to the label
        bool percentInside = true;
        QRectF percentRect; // inside the slice; empty when the percentage left it
    };
    std::vector<Label> labels;
    bool fits = false; // every label inside the area and clear of the others
};

// The layout of a pie and its labels in an area: each slice's label outside the pie, on the
// side of its slice, the labels of a side stacked in the order of their slices so that none
// overlaps another, each near the height of its slice and joined to it by a leader line. The
// pie is as large as keeps the labels inside the area: long labels rather wrap (at words; a
// word wider than the room is shortened with "…") than shrink the pie below half of the
// largest it could be, and where a side cannot hold its labels they are written smaller (down
// to 60% of font's size). A slice's percentage is written inside it, at 0.6 radii, where it
// fits; otherwise it is written after the slice's label.
PieLayout layOutPie(const std::vector<PieSlice> &slices, const QSizeF &area, const QFont &font);

// A pie drawn in plot coordinates (centre 0,0, radius 1): slices in the colours given in
// turn, each slice's label outside and its percentage inside, laid out by layOutPie. At each
// layout it keeps the two axes at equal scale so that the pie stays a circle, and when the
// plot area changes size it lays the pie out again and fits the view to it.
class PiePlot : public QCPAbstractPlottable {
    Q_OBJECT
public:
    PiePlot(QCPAxis *keyAxis, QCPAxis *valueAxis);

    void setData(const QStringList &labels, const std::vector<int> &counts);
    void setColors(const std::vector<QColor> &colors) { colors_ = colors; }
    void setFont(const QFont &font) { font_ = font; }
    const std::vector<PieSlice> &slices() const { return slices_; }
    QColor sliceColor(int index) const;

    // The layout of the last fit, and its labels' and inside percentages' rectangles in pixels
    // of the canvas.
    const PieLayout &layout() const { return layout_; }
    std::vector<QRectF> labelRects() const;
    std::vector<QRectF> percentRects() const;
    // The slice under a pixel of the canvas (inside the pie or on its label), or -1.
    int sliceAt(const QPointF &pixel) const;
    // Keeps the circle round, and lays the pie out again when the plot area changed size.
    void fitToAxisRect();

    double selectTest(
        const QPointF &pos, bool onlySelectable, QVariant *details = nullptr) const override;
    QCPRange getKeyRange(
        bool &foundRange, QCP::SignDomain inSignDomain = QCP::sdBoth) const override;
    QCPRange getValueRange(bool &foundRange, QCP::SignDomain inSignDomain = QCP::sdBoth,
        const QCPRange &inKeyRange = QCPRange()) const override;

protected:
    void draw(QCPPainter *painter) override;
    void drawLegendIcon(QCPPainter *painter, const QRectF &rect) const override;

private:
    QPointF drawnPoint(const QPointF &layoutPixel) const;
    QRectF drawnRect(const QRectF &layoutRect) const;

    std::vector<PieSlice> slices_;
    std::vector<QColor> colors_;
    QFont font_;
    PieLayout layout_;
    QSize fittedSize_;
};
