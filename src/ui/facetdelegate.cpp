/*
 * Draws a checklist entry in two passes: the style paints the whole item with its text already
 * shortened, then the number is painted over it just after that text. The counts are looked up by
 * row, so the delegate fits only a model whose rows keep the order of the counts. Painting and
 * size hints take the number from the same text, and a row without one falls back to the standard
 * drawing.
 */
#include "ui/facetdelegate.h"

#include "data/textutil.h"

#include <QApplication>
#include <QPainter>

#include <algorithm>

namespace {

// An option may come without a widget, and then the application's style serves.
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
    // With three counts, rows 0 to 2 have a number; row 3 and the -1 of an invalid index give -1.
    return row >= 0 && static_cast<size_t>(row) < counts_.size() ? counts_[static_cast<size_t>(row)]
                                                                 : -1;
}

QString FacetDelegate::countText(int row) const
{
    // Zero is a number like the others and is shown as "(0)"; only a negative one means none.
    const int n = count(row);
    return n < 0 ? QString() : QStringLiteral("(%1)").arg(n);
}

void FacetDelegate::initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const
{
    QStyledItemDelegate::initStyleOption(option, index);
    const QVariant value = index.data(Qt::DisplayRole);
    if (value.isValid() && text::isMissing(value.toString())) {
        // An entry without text is named, in italics; the model keeps its empty text.
        option->text = text::missingText();
        // The style lays out and draws the text only when this flag is set, and an empty entry may
        // have come without it.
        option->features |= QStyleOptionViewItem::HasDisplay;
        option->font.setItalic(true);
        // The option holds its metrics apart from its font, so they must be renewed or the text
        // would be measured upright.
        option->fontMetrics = QFontMetrics(option->font);
    }
}

void FacetDelegate::paint(
    QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const QString figure = countText(index.row());
    if (figure.isEmpty()) {
        // The standard painting calls the virtual initStyleOption, so an entry without text is
        // still named here.
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    QStyle *style = styleOf(opt);
    const QFontMetrics &metrics = opt.fontMetrics; // of the entry's text
    QFont figureFont = opt.font; // upright, also beside "(sin dato)"
    figureFont.setItalic(false);
    const QFontMetrics figureMetrics(figureFont);
    const int gap = figureMetrics.horizontalAdvance(QLatin1Char(' '));
    const int figureWidth = figureMetrics.horizontalAdvance(figure);
    // The style draws the text inside this rectangle, less a margin on each side.
    const QRect textRect = style->subElementRect(QStyle::SE_ItemViewItemText, &opt, opt.widget);
    const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, opt.widget) + 1;
    // With a text rectangle 200 wide, a margin of 3, a gap of 4 and a number 28 wide, the text
    // gets 200 - 6 - 4 - 28 = 162. A very narrow column gives 0, never a negative width.
    const int room = std::max(0, textRect.width() - 2 * margin - gap - figureWidth);
    opt.text = metrics.elidedText(opt.text, opt.textElideMode, room);
    // This also paints the background and selection, so the number has to be drawn after it.
    style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, opt.widget);

    const QPalette::ColorGroup group = !(opt.state & QStyle::State_Enabled) ? QPalette::Disabled
        : (opt.state & QStyle::State_Active)                                ? QPalette::Normal
                                                                            : QPalette::Inactive;
    const bool selected = opt.state & QStyle::State_Selected;
    QColor colour = opt.palette.color(
        group, selected ? QPalette::HighlightedText : QPalette::PlaceholderText);
    // The quieter placeholder colour is meant for the plain background; on a selection the
    // highlighted text's own colour is dimmed instead.
    if (selected)
        colour.setAlphaF(0.75);
    // Measured from the shortened text, so the number follows what is really drawn: 20 + 3 + 60 +
    // 4 puts it at 87.
    const int left = textRect.left() + margin + metrics.horizontalAdvance(opt.text) + gap;
    const QRect figureRect(left, textRect.top(), figureWidth + margin, textRect.height());
    painter->save();
    painter->setFont(figureFont);
    painter->setPen(colour);
    painter->drawText(figureRect, Qt::AlignLeft | Qt::AlignVCenter, figure);
    painter->restore();
}

QSize FacetDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    const QString figure = countText(index.row());
    // Adds the width of the space and number that paint puts after the text; the height stays.
    if (!figure.isEmpty())
        size.rwidth() += option.fontMetrics.horizontalAdvance(QLatin1Char(' ') + figure);
    return size;
}
