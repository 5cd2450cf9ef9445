#pragma once

#include <qcustomplot.h>

// The count written on a bar, at the bar's key: above its top, or in white inside it. The
// tight layout keeps the counts of neighbouring bars apart (see fitCountTexts).
class CountText : public QCPItemText {
    Q_OBJECT
public:
    enum class Place { Above, Inside };
    CountText(QCustomPlot *plot, Place place, double key, int count, double pixelsPerPoint);

    Place place() const { return place_; }
    double key() const { return key_; }
    // Writes the count level at the given size, or upright (reading upwards) beside the bar's
    // top.
    void setLook(int points, bool upright);
    bool upright() const { return upright_; }
    // The box the count takes, in pixels of the canvas.
    QRectF box() const;

private:
    Place place_;
    double key_;
    int count_;
    double pixelsPerPoint_;
    bool upright_ = false;
};

// Fits the counts on plot's bars to the room between the bars: level at the largest size (from
// 10 down to 6 points) at which the widest count keeps clear of the next one, otherwise
// upright, and where even that cannot keep them apart, only every second, third... count is
// written.
void fitCountTexts(QCustomPlot &plot);
