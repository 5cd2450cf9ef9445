#include "plot/plotcanvas.h"

#include "plot/legendplacement.h"
#include "plot/pieplot.h"
#include "plot/rotatedticklabels.h"
#include "plot/tightlayout.h"

#include <cmath>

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
    if (on)
        baseMinimumMargins_ = axisRect()->minimumMargins();
}

void PlotCanvas::setNotice(const QString &text)
{
    if (text.isEmpty()) {
        if (notice_)
            removeItem(notice_);
        return;
    }
    if (!notice_) {
        notice_ = new QCPItemText(this);
        notice_->setLayer(QStringLiteral("legend"));
        notice_->setClipToAxisRect(false);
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
    f.setPixelSize(std::max(1, static_cast<int>(std::lround(pointsToPixels(10)))));
    return f;
}

void PlotCanvas::updateLayout()
{
    QCustomPlot::updateLayout();
    if (!tightLayout_)
        return;
    QCPAxisRect *rect = axisRect();
    if (rect && rect->autoMargins() != QCP::msNone) {
        const QList<RotatedTickLabels *> turned = findChildren<RotatedTickLabels *>();
        for (RotatedTickLabels *labels : turned)
            labels->reserveHeight();
        // Again from the least margins, now that the ticks see the plot area's size.
        rect->setMinimumMargins(baseMinimumMargins_);
        QCustomPlot::updateLayout();
        const QMargins automatic = rect->margins();
        const auto [left, right] = fitLabelMargins(bottomLabelSpans(*xAxis), viewport().width(),
            automatic.left(), automatic.right(), pointsToPixels(2));
        if (left != automatic.left() || right != automatic.right()) {
            QMargins fitted = baseMinimumMargins_;
            fitted.setLeft(left);
            fitted.setRight(right);
            rect->setMinimumMargins(fitted);
            QCustomPlot::updateLayout();
        }
    }
    for (int i = 0; i < plottableCount(); ++i) {
        if (auto *pie = qobject_cast<PiePlot *>(plottable(i)))
            pie->fitToAxisRect();
    }
    placeLegend(*this);
}
