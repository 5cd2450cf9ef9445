/*
 * Fits, measures and draws the category labels below an axis. fit() goes through candidate
 * choices, for which blocks() wraps and measures the texts, outline() places them and overlaps()
 * tests them. The winner is kept in choice_ with its texts in blocks_, and reserveHeight() turns
 * their depth into axis padding. labels() and draw() read both members, so choice_ and blocks_
 * have to change together. Positions come from the axis's current pixel coordinates, so fit()
 * needs an axis that already has its width.
 */
#include "plot/categoryticklabels.h"

#include "data/textutil.h"
#include "plot/labelwrap.h"

#include <QFontMetricsF>

#include <climits>
#include <cmath>

namespace {

constexpr double kDegrees = M_PI / 180.0;
// Angles tried in turn from the kind's own, and the least gap between two labels, in pixels.
constexpr double kAngles[] = { 0, 30, 45, 60, 75, 90 };
constexpr double kGap = 1;
// The narrowest wrapping tried, in characters.
constexpr int kNarrowestWrap = 4;

// Wrappings tried at an angle: level labels get narrower, upright ones fewer lines (0: one).
std::vector<int> wrapsAt(double degrees, int base)
{
    if (base <= 0)
        return { 0 };
    // With base 12 this gives 12, 8 and 6; with base 6 it gives 6 and 4, as 3 is below the
    // narrowest.
    if (degrees == 0) {
        std::vector<int> wraps { base };
        for (int w : { base * 2 / 3, base / 2 }) {
            if (w >= kNarrowestWrap && w < wraps.back())
                wraps.push_back(w);
        }
        return wraps;
    }
    // The lines of an upright label stand side by side along the axis, so fewer lines make it
    // narrower: base 12 gives 12, 24, 48 and then a single line.
    if (degrees >= 90)
        return { base, base * 2, base * 4, 0 };
    return { base };
}

} // namespace

CategoryTickLabels::CategoryTickLabels(QCPAxis *axis, const QStringList &categories, int wrapWidth,
    double degrees, double pixelsPerPoint)
    : QCPLayerable(axis->parentPlot(), QStringLiteral("axes"))
    , axis_(axis)
    , categories_(categories)
    , baseWrap_(wrapWidth)
    , baseDegrees_(degrees)
    , pixelsPerPoint_(pixelsPerPoint)
{
    // Otherwise the axis would write its own labels under these.
    axis_->setTickLabels(false);
    choice_.degrees = degrees;
    choice_.wrap = wrapWidth;
    // The depth allowed is not known before the first fit, so a huge one keeps the texts whole
    // until then.
    blocks_ = blocks(choice_, 1e9);
    reserveHeight();
}

QFont CategoryTickLabels::font(bool missing) const
{
    return fontAt(choice_.points, missing);
}

QFont CategoryTickLabels::fontAt(int points, bool missing) const
{
    QFont f = axis_->tickLabelFont();
    f.setPixelSize(std::max(1, static_cast<int>(std::lround(points * pixelsPerPoint_))));
    f.setItalic(missing);
    return f;
}

std::vector<CategoryTickLabels::Block> CategoryTickLabels::blocks(
    const Choice &choice, double maxDepth) const
{
    std::vector<Block> result;
    const double a = choice.degrees * kDegrees;
    const double c = std::abs(std::cos(a)), s = std::abs(std::sin(a));
    for (const QString &category : categories_) {
        const bool missing = text::isMissing(category);
        const QFontMetricsF metrics(fontAt(choice.points, missing));
        QString shown
            = wrapLabel(text::shownValue(category), choice.wrap > 0 ? choice.wrap : INT_MAX);
        // A level label has a sine of zero, which could not divide below.
        if (s > 1e-9) {
            // A line may reach as deep as the labels may go, less the rest of its block.
            const double height = metrics.lineSpacing() * (shown.count(QLatin1Char('\n')) + 1);
            // A turned block is width * s + height * c deep, solved here for the width. At 30
            // degrees, with 100 pixels allowed and a block 20 high, a line may be (100 - 17.3) /
            // 0.5, about 165 pixels long. When the height alone uses up the depth, the width is
            // held at 0.
            shown = elideLines(shown, std::max(0.0, (maxDepth - height * c) / s), metrics);
        }
        const QSizeF size
            = metrics.boundingRect(QRectF(0, 0, 1e6, 1e6), Qt::AlignHCenter | Qt::AlignTop, shown)
                  .size();
        result.push_back({ shown, size });
    }
    return result;
}

// The turned box hangs with its top edge just below the ticks and its centre under key. Since y
// grows downwards on screen, the signs below turn counter-clockwise: at 90 degrees the right end
// of the text points up.
QPolygonF CategoryTickLabels::outline(double key, const QSizeF &size, double degrees) const
{
    const double a = degrees * kDegrees;
    const double c = std::cos(a), s = std::sin(a);
    const double turnedHeight = size.width() * std::abs(s) + size.height() * std::abs(c);
    const double top = axis_->axisRect()->bottom() + axis_->offset() + axis_->tickLengthOut()
        + axis_->tickLabelPadding();
    const QPointF centre(axis_->coordToPixel(key), top + turnedHeight / 2);
    QPolygonF corners;
    const double w = size.width() / 2, h = size.height() / 2;
    for (const QPointF &p : { QPointF(-w, -h), QPointF(w, -h), QPointF(w, h), QPointF(-w, h) })
        corners << centre + QPointF(p.x() * c + p.y() * s, -p.x() * s + p.y() * c);
    return corners;
}

// All labels share one angle, so in the frame of the text their boxes are upright rectangles, and
// two collide only if they are too close both along and across it. Comparing bounding boxes
// instead would reject slanted labels that pass beside each other.
bool CategoryTickLabels::overlaps(const Choice &choice, double maxDepth) const
{
    const std::vector<Block> sized = blocks(choice, maxDepth);
    const double a = choice.degrees * kDegrees;
    const double c = std::cos(a), s = std::sin(a);
    struct Placed {
        QPointF centre;
        QSizeF size;
    };
    std::vector<Placed> placed;
    double widest = 0;
    for (int i = 0; i < categories_.size(); i += choice.every) {
        if (!axis_->range().contains(i))
            continue;
        const QSizeF size = sized[static_cast<size_t>(i)].size;
        placed.push_back({ outline(i, size, choice.degrees).boundingRect().center(), size });
        // Width plus height is at least the horizontal extent of the box at any angle, which makes
        // it a sound limit for ending the inner loop early.
        widest = std::max(widest, size.width() + size.height());
    }
    for (size_t i = 0; i < placed.size(); ++i) {
        for (size_t j = i + 1; j < placed.size(); ++j) {
            const QPointF d = placed[j].centre - placed[i].centre;
            if (d.x() > widest + kGap)
                break; // every later label is further still
            // The two boxes in the frame of the turned text: along it, and across it.
            const double along = std::abs(d.x() * c - d.y() * s);
            const double across = std::abs(d.x() * s + d.y() * c);
            if (along < (placed[i].size.width() + placed[j].size.width()) / 2 + kGap
                && across < (placed[i].size.height() + placed[j].size.height()) / 2 + kGap)
                return true;
        }
    }
    return false;
}

bool CategoryTickLabels::fit(double maxDepth)
{
    const double step = std::abs(axis_->coordToPixel(1) - axis_->coordToPixel(0));
    // The same tick distance and depth keep the last choice; both start at -1, so the first call
    // goes through.
    if (step == fittedStep_ && maxDepth == fittedDepth_)
        return false;
    fittedStep_ = step;
    fittedDepth_ = maxDepth;
    const Choice before = choice_;
    const auto chosen = [&]() -> Choice {
        // Size is the outermost loop and so is given up last: every angle and wrapping is tried at
        // 10 points before 9. A base of 45 degrees tries 45, 60, 75 and 90.
        for (int points = kLargestPoints; points >= kSmallestPoints; --points) {
            for (double degrees : kAngles) {
                if (degrees < baseDegrees_)
                    continue;
                for (int wrap : wrapsAt(degrees, baseWrap_)) {
                    const Choice candidate { degrees, wrap, points, 1 };
                    if (!overlaps(candidate, maxDepth))
                        return candidate;
                }
            }
        }
        // No room for every label: write every second, third... one, upright and small.
        Choice thinned { 90, 0, kSmallestPoints, 2 };
        // Ends at the latest when every reaches the number of categories, since only label 0 is
        // then left and has nothing to overlap.
        while (thinned.every < categories_.size() && overlaps(thinned, maxDepth))
            ++thinned.every;
        return thinned;
    };
    choice_ = chosen();
    // Has to precede reserveHeight(), which measures blocks_.
    blocks_ = blocks(choice_, maxDepth);
    reserveHeight();
    return !(choice_ == before);
}

// Computed afresh from the axis at each call, with the same step and range test as overlaps(), so
// the labels written are the ones that were tested.
std::vector<CategoryTickLabels::Label> CategoryTickLabels::labels() const
{
    std::vector<Label> result;
    for (int i = 0; i < categories_.size() && static_cast<size_t>(i) < blocks_.size();
         i += choice_.every) {
        if (!axis_->range().contains(i))
            continue;
        const QPolygonF turned = outline(i, blocks_[static_cast<size_t>(i)].size, choice_.degrees);
        result.push_back({ double(i), blocks_[static_cast<size_t>(i)].text,
            text::isMissing(categories_.at(i)), turned, turned.boundingRect() });
    }
    return result;
}

// Counts labels outside the visible range too, so the height does not depend on which ticks are in
// view. outline() starts below the tick label padding, hence its part in the sum.
void CategoryTickLabels::reserveHeight()
{
    const double a = choice_.degrees * kDegrees;
    const double c = std::abs(std::cos(a)), s = std::abs(std::sin(a));
    double height = 0;
    for (size_t i = 0; i < blocks_.size(); i += static_cast<size_t>(choice_.every)) {
        const QSizeF size = blocks_[i].size;
        height = std::max(height, size.width() * s + size.height() * c);
    }
    axis_->setPadding(static_cast<int>(std::ceil(height)) + axis_->tickLabelPadding());
}

void CategoryTickLabels::applyDefaultAntialiasingHint(QCPPainter *painter) const
{
    applyAntialiasingHint(painter, true, QCP::aeAxes);
}

void CategoryTickLabels::draw(QCPPainter *painter)
{
    painter->setPen(axis_->tickLabelColor());
    for (const Label &label : labels()) {
        // The unturned size is needed here, as label.box already bounds the turned text.
        const QSizeF size = blocks_[static_cast<size_t>(label.key)].size;
        painter->setFont(font(label.missing));
        painter->save();
        painter->translate(label.box.center());
        painter->rotate(-choice_.degrees); // counter-clockwise on screen
        painter->drawText(QRectF(QPointF(-size.width() / 2, -size.height() / 2), size),
            Qt::AlignCenter, label.text);
        painter->restore();
    }
}
