#pragma once

#include <qcustomplot.h>

// A plotting canvas holding one figure of width x height inches at dpi dots per inch (by
// default 5 x 4 inches at 75 dpi: 375 x 300 pixels). The figure is its natural size; in a
// layout it takes the room it is given and is redrawn at that size.
class PlotCanvas : public QCustomPlot {
    Q_OBJECT
public:
    explicit PlotCanvas(QWidget *parent = nullptr, double width = 5, double height = 4,
                        double dpi = 75);

    QSize sizeHint() const override;
    double dpi() const { return dpi_; }
    // Pixels of a length given in points (1/72 inch) at the canvas's dpi.
    double pointsToPixels(double points) const { return points * dpi_ / 72.0; }

private:
    QSize figureSize_;
    double dpi_;
};
