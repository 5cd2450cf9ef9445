#include "app/casecelldelegate.h"

#include "filtering/snippet.h"

#include <QAbstractItemView>
#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QHelpEvent>
#include <QPainter>
#include <QStyle>
#include <QTextDocument>
#include <QToolTip>

#include <algorithm>
#include <climits>

namespace {
// Characters kept beyond one per pixel of the cell.
constexpr int kSlack = 8;
// The most of a cell's text that its tool tip shows.
constexpr int kToolTipCharacters = 3000;
} // namespace

QString CaseCellDelegate::shownText(const QString &text, QSize cell, int lineSpacing)
{
    // Wrapped lines that fit in the cell, and one more partly shown.
    const int lines = cell.height() / std::max(lineSpacing, 1) + 2;
    const int keep = lines * (std::max(cell.width(), 0) + kSlack);
    if (text.size() <= keep)
        return text;
    // A line break within the kept part would change how the lines are laid out and centred.
    const QStringView start = QStringView(text).left(keep);
    if (start.contains(QLatin1Char('\n')) || start.contains(QLatin1Char('\r'))
        || start.contains(QChar::LineSeparator) || start.contains(QChar::ParagraphSeparator))
        return text;
    // Never cut a surrogate pair.
    return text.left(text.at(keep - 1).isHighSurrogate() ? keep + 1 : keep);
}

void CaseCellDelegate::initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const
{
    QStyledItemDelegate::initStyleOption(option, index);
    option->text = shownText(option->text, option->rect.size(), option->fontMetrics.lineSpacing());
}

QString CaseCellDelegate::toolTipFor(const QStyleOptionViewItem &option, const QString &text)
{
    if (text.isEmpty())
        return QString();
    const QStyle *style = option.widget ? option.widget->style() : QApplication::style();
    const QRect room = option.rect; // the cells of the case table have no icon
    // The style keeps a margin on each side of the text.
    const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, option.widget) + 1;
    const int width = std::max(1, room.width() - 2 * margin);
    const bool wraps = option.features.testFlag(QStyleOptionViewItem::WrapText);
    const QString shown = shownText(text, room.size(), option.fontMetrics.lineSpacing());
    int flags = Qt::AlignLeft;
    flags |= Qt::AlignTop;
    if (wraps)
        flags |= Qt::TextWordWrap;
    const QRect needed
        = option.fontMetrics.boundingRect(QRect(0, 0, width, INT_MAX / 2), flags, shown);
    if (shown.size() == text.size() && needed.width() <= width && needed.height() <= room.height())
        return QString();
    QString whole = text.left(kToolTipCharacters);
    if (whole.size() < text.size())
        whole += QChar(0x2026);
    // Rich text, so that the tool tip wraps its lines instead of running off the screen.
    return QStringLiteral("<p>")
        + whole.toHtmlEscaped().replace(QLatin1Char('\n'), QStringLiteral("<br>"))
        + QStringLiteral("</p>");
}

void CaseCellDelegate::paint(
    QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const QVariant html = index.data(snippet::kHtmlRole);
    if (!html.isValid()) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    opt.text.clear();
    const QWidget *widget = opt.widget;
    QStyle *style = widget ? widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, widget);
    const QRect room = style->subElementRect(QStyle::SE_ItemViewItemText, &opt, widget);
    QTextDocument document;
    document.setDocumentMargin(0);
    document.setDefaultFont(opt.font);
    document.setHtml(
        QStringLiteral("<span style=\"white-space:pre\">%1</span>").arg(html.toString()));
    QAbstractTextDocumentLayout::PaintContext context;
    context.palette = opt.palette;
    const bool selected = opt.state.testFlag(QStyle::State_Selected);
    context.palette.setColor(
        QPalette::Text, opt.palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
    painter->save();
    painter->setClipRect(room);
    const qreal top = room.top() + (room.height() - document.size().height()) / 2;
    painter->translate(room.left(), top);
    document.documentLayout()->draw(painter, context);
    painter->restore();
}

bool CaseCellDelegate::helpEvent(QHelpEvent *event, QAbstractItemView *view,
    const QStyleOptionViewItem &option, const QModelIndex &index)
{
    if (!event || !view || event->type() != QEvent::ToolTip)
        return QStyledItemDelegate::helpEvent(event, view, option, index);
    if (const QVariant html = index.data(snippet::kHtmlRole); html.isValid()) {
        // Where the passage comes from, then the passage whole.
        QToolTip::showText(event->globalPos(),
            QStringLiteral("<p><i>%1</i><br>%2</p>")
                .arg(index.data(Qt::ToolTipRole).toString().toHtmlEscaped(), html.toString()),
            view, option.rect);
        return true;
    }
    QStyleOptionViewItem opt = option;
    QStyledItemDelegate::initStyleOption(&opt, index); // the whole text, not the drawn part
    const QString tip = toolTipFor(opt, opt.text);
    if (tip.isEmpty()) {
        QToolTip::hideText();
        return true;
    }
    QToolTip::showText(event->globalPos(), tip, view, option.rect);
    return true;
}
