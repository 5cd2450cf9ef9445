/*
 * Draws the labels of a text ticker turned by an angle, in place of the axis's own. The
 * constructor switches the own labels off and reserves room through the axis padding, which
 * QCustomPlot counts in automatic margins. On each replot draw() takes the boxes that labels()
 * computes from the present range and layout, so nothing is cached but the padding. After a change
 * of ticks or font, reserveHeight() must run again.
 */
#include "plot/rotatedticklabels.h"

#include <QFontMetricsF>

#include <cmath>

RotatedTickLabels::RotatedTickLabels(QCPAxis *axis, double degrees)
    : QCPLayerable(axis->parentPlot(), QStringLiteral("axes"))
    , axis_(axis)
    , degrees_(degrees)
{
    axis_->setTickLabels(false);
    reserveHeight();
}

QSizeF RotatedTickLabels::textSize(const QString &text) const
{
    return QFontMetricsF(axis_->tickLabelFont())
        .boundingRect(QRectF(0, 0, 1e6, 1e6), Qt::AlignHCenter | Qt::AlignTop, text)
        .size();
}

QSizeF RotatedTickLabels::turnedSize(const QSizeF &size) const
{
    const double a = degrees_ * M_PI / 180.0;
    const double c = std::abs(std::cos(a)), s = std::abs(std::sin(a));
    // The upright box that encloses the turned text: 40 x 10 pixels become about 39.6 x 28.7 at 30
    // degrees and 10 x 40 at 90.
    return QSizeF(size.width() * c + size.height() * s, size.width() * s + size.height() * c);
}

std::vector<RotatedTickLabels::Label> RotatedTickLabels::labels() const
{
    std::vector<Label> result;
    const auto ticker = axis_->ticker().dynamicCast<QCPAxisTickerText>();
    if (!ticker)
        return result;
    const double top = axis_->axisRect()->bottom() + axis_->offset() + axis_->tickLengthOut()
        + axis_->tickLabelPadding();
    const QMap<double, QString> &ticks = ticker->ticks();
    for (auto it = ticks.constBegin(); it != ticks.constEnd(); ++it) {
        if (!axis_->range().contains(it.key()))
            continue;
        const QSizeF size = turnedSize(textSize(it.value()));
        const double x = axis_->coordToPixel(it.key());
        result.push_back({ it.key(), it.value(),
            QRectF(x - size.width() / 2, top, size.width(), size.height()) });
    }
    return result;
}

void RotatedTickLabels::reserveHeight()
{
    double height = 0;
    if (const auto ticker = axis_->ticker().dynamicCast<QCPAxisTickerText>()) {
        for (const QString &text : ticker->ticks())
            height = std::max(height, turnedSize(textSize(text)).height());
    }
    // Ticks out of view count too, so the padding holds while the range moves. The label gap is
    // added because labels() starts its boxes below it.
    axis_->setPadding(static_cast<int>(std::ceil(height)) + axis_->tickLabelPadding());
}

void RotatedTickLabels::applyDefaultAntialiasingHint(QCPPainter *painter) const
{
    applyAntialiasingHint(painter, true, QCP::aeAxes);
}

void RotatedTickLabels::draw(QCPPainter *painter)
{
    painter->setFont(axis_->tickLabelFont());
    painter->setPen(axis_->tickLabelColor());
    for (const Label &label : labels()) {
        const QSizeF size = textSize(label.text);
        painter->save();
        // With the origin at the box's centre, the text is drawn around (0, 0) and turns about its
        // own middle.
        painter->translate(label.box.center());
        painter->rotate(-degrees_); // counter-clockwise on screen
        painter->drawText(QRectF(QPointF(-size.width() / 2, -size.height() / 2), size),
            Qt::AlignCenter, label.text);
        painter->restore();
    }
}
