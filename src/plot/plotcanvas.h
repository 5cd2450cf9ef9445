#pragma once

#include <QPointer>
#include <qcustomplot.h>

// A plotting canvas holding one figure of width x height inches at dpi dots per inch (by
// default 5 x 4 inches at 75 dpi: 375 x 300 pixels). The figure is its natural size; in a
// layout it takes the room it is given and is redrawn at that size. Texts are sized in
// points at the canvas's dpi, whatever the screen.
class PlotCanvas : public QCustomPlot {
    Q_OBJECT
public:
    explicit PlotCanvas(
        QWidget *parent = nullptr, double width = 5, double height = 4, double dpi = 75);

    QSize sizeHint() const override;
    double dpi() const { return dpi_; }
    // Pixels of a length given in points (1/72 inch) at the canvas's dpi.
    double pointsToPixels(double points) const { return points * dpi_ / 72.0; }
    // The figure's text font: 10 points at the canvas's dpi.
    QFont textFont() const;

    // The automatic tight layout: after every layout of the figure, category labels fit
    // themselves to the room between their ticks, the automatic margins of the plot area grow
    // so that the bottom tick labels (also wrapped and turned ones) stay inside the canvas,
    // pies are fitted to the plot area, and the legend goes inside the plot area where it
    // covers no data, and otherwise beside it (see arrangeLegend). Margins set by hand (no
    // automatic sides) are left alone.
    // Turning it on takes the plot area's present minimum margins as the least it keeps.
    void setTightLayout(bool on);
    bool tightLayout() const { return tightLayout_; }

    // A message in the middle of the plot area ("Sin casos visibles" on a chart or table of no
    // case), drawn alone: the axes, grids, legend and everything plotted are hidden (a title
    // stays). An empty text removes the message. It is part of the figure and is saved with it.
    void setNotice(const QString &text);
    QString notice() const;
    // The message's box in pixels of the canvas for the current layout (empty without one).
    QRectF noticeRect() const;

protected:
    void updateLayout() override;

private:
    // Lays the figure out with at least the given margins, grown so that the bottom axis's
    // labels fit, once the category labels have fitted themselves to the plot area's width.
    void fitMargins(const QMargins &least);

    QSize figureSize_;
    double dpi_;
    bool tightLayout_ = false;
    QMargins baseMinimumMargins_;
    QPointer<QCPItemText> notice_;
};
