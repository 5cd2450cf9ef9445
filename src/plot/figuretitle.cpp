/*
 * Wraps the plot title anew at each size query and each draw, so the height the layout reserves
 * follows the canvas's present width.
 */
#include "plot/figuretitle.h"

#include "plot/labelwrap.h"

#include <QFontMetricsF>

FigureTitle::FigureTitle(QCustomPlot *plot, const QString &text, const QFont &font)
    : QCPTextElement(plot, text, font)
{
}

QString FigureTitle::shownText() const
{
    // Without a parent plot there is no width to wrap to, so 1e9 keeps the title on one line.
    const double width = mParentPlot ? mParentPlot->viewport().width() - mMargins.left()
            - mMargins.right() - QFontMetricsF(mFont).averageCharWidth() * 2
                                     : 1e9;
    return wrapToPixels(mText, std::max(width, 1.0), QFontMetricsF(mFont));
}

QSize FigureTitle::minimumOuterSizeHint() const
{
    QSize size = QFontMetrics(mFont).boundingRect(0, 0, 0, 0, Qt::TextDontClip, shownText()).size();
    size.rwidth() += mMargins.left() + mMargins.right();
    size.rheight() += mMargins.top() + mMargins.bottom();
    return size;
}

QSize FigureTitle::maximumOuterSizeHint() const
{
    // Capping the height at the wrapped text's gives spare height to the rest of the layout.
    return QSize(QWIDGETSIZE_MAX, minimumOuterSizeHint().height());
}

void FigureTitle::draw(QCPPainter *painter)
{
    painter->setFont(mSelected ? mSelectedFont : mFont);
    painter->setPen(QPen(mSelected ? mSelectedTextColor : mTextColor));
    painter->drawText(mRect, mTextFlags, shownText(), &mTextBoundingRect);
}
