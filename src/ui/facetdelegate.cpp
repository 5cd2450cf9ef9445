#include "ui/facetdelegate.h"

#include <QApplication>
#include <QPainter>

#include <algorithm>

namespace {

QStyle *styleOf(const QStyleOptionViewItem &option)
{
    return option.widget ? option.widget->style() : QApplication::style();
}

} // namespace

FacetDelegate::FacetDelegate(std::vector<int> counts, QObject *parent)
    : QStyledItemDelegate(parent)
    , counts_(std::move(counts))
{
}

int FacetDelegate::count(int row) const
{
    return row >= 0 && static_cast<size_t>(row) < counts_.size() ? counts_[static_cast<size_t>(row)]
                                                                 : -1;
}

QString FacetDelegate::countText(int row) const
{
    const int n = count(row);
    return n < 0 ? QString() : QStringLiteral("(%1)").arg(n);
}

void FacetDelegate::paint(
    QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const QString figure = countText(index.row());
    if (figure.isEmpty()) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    QStyle *style = styleOf(opt);
    const QFontMetrics &metrics = opt.fontMetrics;
    const int gap = metrics.horizontalAdvance(QLatin1Char(' '));
    const int figureWidth = metrics.horizontalAdvance(figure);
    // The style draws the text inside this rectangle, less a margin on each side.
    const QRect textRect = style->subElementRect(QStyle::SE_ItemViewItemText, &opt, opt.widget);
    const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, opt.widget) + 1;
    const int room = std::max(0, textRect.width() - 2 * margin - gap - figureWidth);
    opt.text = metrics.elidedText(opt.text, opt.textElideMode, room);
    style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, opt.widget);

    const QPalette::ColorGroup group = !(opt.state & QStyle::State_Enabled) ? QPalette::Disabled
        : (opt.state & QStyle::State_Active)                                ? QPalette::Normal
                                                                            : QPalette::Inactive;
    const bool selected = opt.state & QStyle::State_Selected;
    QColor colour = opt.palette.color(
        group, selected ? QPalette::HighlightedText : QPalette::PlaceholderText);
    if (selected)
        colour.setAlphaF(0.75);
    const int left = textRect.left() + margin + metrics.horizontalAdvance(opt.text) + gap;
    const QRect figureRect(left, textRect.top(), figureWidth + margin, textRect.height());
    painter->save();
    painter->setFont(opt.font);
    painter->setPen(colour);
    painter->drawText(figureRect, Qt::AlignLeft | Qt::AlignVCenter, figure);
    painter->restore();
}

QSize FacetDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    const QString figure = countText(index.row());
    if (!figure.isEmpty())
        size.rwidth() += option.fontMetrics.horizontalAdvance(QLatin1Char(' ') + figure);
    return size;
}
