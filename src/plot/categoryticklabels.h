#pragma once

#include <QFont>
#include <QPolygonF>
#include <QStringList>
#include <qcustomplot.h>

#include <vector>

// The tick labels of a bottom axis of categories at 0, 1, 2..., drawn by this layer in place of
// the axis's own: each category wrapped at a number of characters, turned counter-clockwise by
// an angle and centred under its tick; a category without a value is named "(sin dato)", in
// italics. At each layout the labels are fitted to the room the ticks leave them so that no two
// overlap: turned further (up to upright), wrapped onto fewer or more lines, then written
// smaller (down to kSmallestPoints); only where even that cannot keep them apart is every
// second, third... label written. A line deeper than the labels may reach is shortened with
// "…". The height the labels take is reserved below the axis through the axis padding, so that
// automatic margins keep them in.
class CategoryTickLabels : public QCPLayerable {
    Q_OBJECT
public:
    static constexpr int kLargestPoints = 10;
    static constexpr int kSmallestPoints = 6;

    // categories[i] labels the tick at i; pixelsPerPoint gives the canvas's point size.
    CategoryTickLabels(QCPAxis *axis, const QStringList &categories, int wrapWidth, double degrees,
        double pixelsPerPoint);

    QCPAxis *axis() const { return axis_; }
    // The category at key i, as the data names it.
    QString category(int i) const { return categories_.value(i); }
    // The angle the kind asks for, and the one the last fit chose.
    double baseDegrees() const { return baseDegrees_; }
    double degrees() const { return choice_.degrees; }
    // The size of the labels' text, in points, and which of them are written (1: every one).
    int pointSize() const { return choice_.points; }
    int every() const { return choice_.every; }
    QFont font(bool missing = false) const;

    // The labels written for the ticks in view, for the current layout: the text drawn, whether
    // it stands for a missing value, its turned outline and that outline's bounding box.
    struct Label {
        double key;
        QString text;
        bool missing;
        QPolygonF outline;
        QRectF box;
    };
    std::vector<Label> labels() const;

    // Chooses the angle, the wrapping and the size for the axis's present width, so that no
    // two labels overlap and none reaches deeper than maxDepth pixels below the axis, and
    // reserves their height below the axis. Returns whether the choice changed.
    bool fit(double maxDepth);

protected:
    void applyDefaultAntialiasingHint(QCPPainter *painter) const override;
    void draw(QCPPainter *painter) override;

private:
    struct Choice {
        double degrees = 0;
        int wrap = 0;
        int points = kLargestPoints;
        int every = 1;
        bool operator==(const Choice &o) const
        {
            return degrees == o.degrees && wrap == o.wrap && points == o.points && every == o.every;
        }
    };
    // A category's text and its size, unturned, under a choice.
    struct Block {
        QString text;
        QSizeF size;
    };
    std::vector<Block> blocks(const Choice &choice, double maxDepth) const;
    QFont fontAt(int points, bool missing) const;
    QPolygonF outline(double key, const QSizeF &size, double degrees) const;
    bool overlaps(const Choice &choice, double maxDepth) const;
    void reserveHeight();

    QCPAxis *axis_;
    QStringList categories_; // as the data names them
    int baseWrap_;
    double baseDegrees_;
    double pixelsPerPoint_;
    Choice choice_;
    std::vector<Block> blocks_; // of the current choice
    double fittedStep_ = -1;
    double fittedDepth_ = -1;
};
