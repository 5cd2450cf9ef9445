#pragma once

#include <qcustomplot.h>

#include <vector>

// The tick labels of a bottom axis with a text ticker, turned counter-clockwise by an angle
// and centred under their ticks. It replaces the axis's own labels, and reserves their
// height below the axis through the axis padding, so that automatic margins keep them in.
class RotatedTickLabels : public QCPLayerable {
    Q_OBJECT
public:
    RotatedTickLabels(QCPAxis *axis, double degrees);

    QCPAxis *axis() const { return axis_; }
    double degrees() const { return degrees_; }

    // The labels of the ticks in view, with their bounding boxes for the current layout.
    struct Label {
        double key;
        QString text;
        QRectF box;
    };
    std::vector<Label> labels() const;

    // Sets the axis padding to the height of the tallest turned label.
    void reserveHeight();

protected:
    void applyDefaultAntialiasingHint(QCPPainter *painter) const override;
    void draw(QCPPainter *painter) override;

private:
    QSizeF textSize(const QString &text) const;
    QSizeF turnedSize(const QSizeF &size) const;

    QCPAxis *axis_;
    double degrees_;
};
