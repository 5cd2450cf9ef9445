/*
 * Sizes a chart canvas from its figure size and resolution, can show a message in place of the
 * chart, and fits margins around labels and legend. With tight layout on, updateLayout extends the
 * base layout: margins first, then pies, then the legend, and count texts last, because the
 * earlier steps change the plot area. Each fitting starts again from baseMinimumMargins_, so
 * margins widened by one layout do not pile up in the next.
 */
#include "plot/plotcanvas.h"

#include "plot/legendplacement.h"
#include "plot/pieplot.h"
#include "plot/categoryticklabels.h"
#include "plot/counttext.h"
#include "plot/tightlayout.h"

#include <algorithm>
#include <cmath>

namespace {
// How deep below the plot area the labels of a category axis may reach, as a share of the
// canvas's height.
constexpr double kDeepestLabels = 0.4;
} // namespace

// The figure's size in pixels is width and height times dpi: 6.4 by 4.8 at 100 gives 640 by 480.
// It becomes both the first size and the size hint, while the expanding policy lets a window's
// layout stretch the canvas.
PlotCanvas::PlotCanvas(QWidget *parent, double width, double height, double dpi)
    : QCustomPlot(parent)
    , figureSize_(
          static_cast<int>(std::lround(width * dpi)), static_cast<int>(std::lround(height * dpi)))
    , dpi_(dpi)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    resize(figureSize_);
    const QFont text = textFont();
    setFont(text);
    for (QCPAxis *axis : axisRect()->axes()) {
        axis->setTickLabelFont(text);
        axis->setLabelFont(text);
    }
    legend->setFont(text);
}

void PlotCanvas::setTightLayout(bool on)
{
    tightLayout_ = on;
    // Kept now because fitMargins overwrites the axis rect's minimum margins. Minimums that the
    // layout must respect have to be set before this call.
    if (on)
        baseMinimumMargins_ = axisRect()->minimumMargins();
}

void PlotCanvas::setNotice(const QString &text)
{
    // An empty text removes the message only: axes, plottables and legend hidden for an earlier
    // message stay hidden.
    if (text.isEmpty()) {
        if (notice_)
            removeItem(notice_);
        return;
    }
    // The item is created once; later calls only replace its text and hide whatever has been added
    // since.
    if (!notice_) {
        notice_ = new QCPItemText(this);
        notice_->setLayer(QStringLiteral("legend"));
        notice_->setClipToAxisRect(false);
        // As a ratio of the axis rect, 0.5 and 0.5 stay its middle at any canvas size.
        notice_->position->setType(QCPItemPosition::ptAxisRectRatio);
        notice_->position->setAxisRect(axisRect());
        notice_->position->setCoords(0.5, 0.5);
        notice_->setPositionAlignment(Qt::AlignCenter);
        QFont font = textFont();
        font.setPixelSize(std::max(1, static_cast<int>(std::lround(pointsToPixels(12)))));
        notice_->setFont(font);
        notice_->setColor(QColor(0x40, 0x40, 0x40));
        notice_->setBrush(Qt::white);
        notice_->setPadding(QMargins(8, 4, 8, 4));
    }
    notice_->setText(text);
    // The message alone: no empty axes, grids or legend around it.
    for (QCPAxis *axis : axisRect()->axes()) {
        axis->setVisible(false);
        axis->grid()->setVisible(false);
    }
    legend->setVisible(false);
    for (int i = 0; i < plottableCount(); ++i)
        plottable(i)->setVisible(false);
    for (int i = 0; i < itemCount(); ++i) {
        if (item(i) != notice_)
            item(i)->setVisible(false);
    }
    for (CategoryTickLabels *labels : findChildren<CategoryTickLabels *>())
        labels->setVisible(false);
}

QString PlotCanvas::notice() const
{
    return notice_ ? notice_->text() : QString();
}

QRectF PlotCanvas::noticeRect() const
{
    if (!notice_)
        return QRectF();
    return QRectF(notice_->topLeft->pixelPosition(), notice_->bottomRight->pixelPosition());
}

QSize PlotCanvas::sizeHint() const
{
    return figureSize_;
}

QFont PlotCanvas::textFont() const
{
    QFont f = font();
    // QFont accepts only pixel sizes above zero, hence the minimum of 1 after rounding.
    f.setPixelSize(std::max(1, static_cast<int>(std::lround(pointsToPixels(10)))));
    return f;
}

void PlotCanvas::updateLayout()
{
    QCustomPlot::updateLayout();
    if (!tightLayout_)
        return;
    QCPAxisRect *rect = axisRect();
    // With margins set by hand nothing is refitted and no room is made for a legend, but pies,
    // legend and count texts are still arranged.
    const bool automatic = rect && rect->autoMargins() != QCP::msNone;
    if (automatic)
        fitMargins(baseMinimumMargins_);
    // After the margins, since a pie is laid out for the size of the axis rect.
    for (int i = 0; i < plottableCount(); ++i) {
        if (auto *pie = qobject_cast<PiePlot *>(plottable(i)))
            pie->fitToAxisRect();
    }
    if (legend && legend->visible()) {
        const LegendRoom room = arrangeLegend(*this);
        if (room.side != LegendSide::Inside && automatic) {
            // Room beside the plot area, which shrinks for it.
            const int depth = rect->margins().bottom(); // what the bottom axis takes
            // On the right the legend needs its width and a gap on both sides, unless the minimum
            // is already larger. At the bottom it goes below the axis labels, so their depth is
            // added: depth 40, height 20 and gap 5 make 70.
            QMargins least = baseMinimumMargins_;
            if (room.side == LegendSide::Right)
                least.setRight(std::max(least.right(), room.size.width() + 2 * room.gap));
            else
                least.setBottom(depth + room.size.height() + 2 * room.gap);
            fitMargins(least);
            placeLegendBeside(*this, room, depth);
            QCustomPlot::updateLayout(); // the ticks, for the plot area's final width
        }
    }
    fitCountTexts(*this);
}

// Label fitting and margins depend on each other: new margins change the room for the labels, and
// refitted labels change the margins. The loop repeats until no label changes, and stops after
// four passes in case they never settle.
void PlotCanvas::fitMargins(const QMargins &least)
{
    QCPAxisRect *rect = axisRect();
    const QList<CategoryTickLabels *> categories = findChildren<CategoryTickLabels *>();
    const double deepest = kDeepestLabels * viewport().height();
    for (int pass = 0; pass < 4; ++pass) {
        bool refitted = false;
        // fit() stands before the || so that it runs for every label object, even once one has
        // changed.
        for (CategoryTickLabels *labels : categories)
            refitted = labels->fit(deepest) || refitted;
        // The first pass goes on regardless, as the margins still have to be set from least.
        if (pass > 0 && !refitted)
            break;
        // Again from the least margins, now that the labels know their room.
        rect->setMinimumMargins(least);
        QCustomPlot::updateLayout();
        const QMargins automatic = rect->margins();
        const auto [left, right] = fitLabelMargins(bottomLabelSpans(*xAxis), viewport().width(),
            automatic.left(), automatic.right(), pointsToPixels(2));
        // Only the side margins are replaced; top and bottom keep the given minimums. The second
        // layout is needed to apply them before the labels are fitted again.
        if (left != automatic.left() || right != automatic.right()) {
            QMargins fitted = least;
            fitted.setLeft(left);
            fitted.setRight(right);
            rect->setMinimumMargins(fitted);
            QCustomPlot::updateLayout();
        }
    }
    // A layout makes the ticks for the plot area it starts from: once more at its final size.
    QCustomPlot::updateLayout();
}
