#pragma once

#include <QColor>
#include <QFont>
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

// The largest radius, in pixels, at which a pie centred in an area of the given size keeps
// its outside labels (of the given pixel sizes, beside their anchors at 1.1 radii) inside
// the area; never below a fifth of the largest pie the area holds.
double pieRadiusToFit(
    const std::vector<PieSlice> &slices, const std::vector<QSizeF> &labelSizes, const QSizeF &area);

// Below this share of the largest pie, labels too wide for the room beside the pie are wrapped
// onto several lines rather than shrink the pie further.
inline constexpr double kPieWrapBelow = 0.5;

// The widths, in pixels, to which each slice's label is wrapped so that it fits beside a pie of
// the given radius centred in the area: 0 for a label that fits on one line (of the given
// widths), otherwise the room between its anchor and the area's edge, and never less than
// narrowest.
std::vector<double> pieLabelWrapWidths(const std::vector<PieSlice> &slices,
    const std::vector<double> &labelWidths, const QSizeF &area, double radius, double narrowest);

// A pie drawn in plot coordinates (centre 0,0, radius 1): slices in the colours given in
// turn, each slice's label outside at 1.1 radii and its percentage inside at 0.6 radii.
// At each layout it keeps the two axes at equal scale so that the pie stays a circle, and
// when the plot area changes size it fits the view so that the labels stay inside: the pie
// shrinks, and in a small area long labels are wrapped onto several lines.
class PiePlot : public QCPAbstractPlottable {
    Q_OBJECT
public:
    PiePlot(QCPAxis *keyAxis, QCPAxis *valueAxis);

    void setData(const QStringList &labels, const std::vector<int> &counts);
    void setColors(const std::vector<QColor> &colors) { colors_ = colors; }
    void setFont(const QFont &font) { font_ = font; }
    const std::vector<PieSlice> &slices() const { return slices_; }
    QColor sliceColor(int index) const;

    // Pixel rectangles of the slice labels for the current layout.
    std::vector<QRectF> labelRects() const;
    // The slice under a pixel of the canvas (inside the pie or on its label), or -1.
    int sliceAt(const QPointF &pixel) const;
    // Keeps the circle round, and fits the view when the plot area changed size.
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
    QPointF pixelAt(double angleDegrees, double radii) const;
    QRectF labelRect(size_t index) const;
    int labelFlags(size_t index) const;

    std::vector<PieSlice> slices_;
    std::vector<double> wrapWidths_; // per slice; 0 for a label on one line
    std::vector<QColor> colors_;
    QFont font_;
    QSize fittedSize_;
};
