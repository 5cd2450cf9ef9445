/*
 * Wraps a label's text to its width and takes over its painting when the wrapped text is taller
 * than the label. wrapNotice turns wrapping on and attaches an event filter; at each paint event
 * the filter either lets the label paint itself or draws what fittedLines returns. The lines are
 * worked out anew each time from the label's current text, font and size, so a resize needs no
 * further call.
 */
#include "plot/noticelabel.h"

#include <QEvent>
#include <QFontMetrics>
#include <QLabel>
#include <QPainter>
#include <QStyle>
#include <QTextLayout>

#include <algorithm>

namespace {

// Paints the lines that fit when the label's own wrapping would be cut.
class NoticePainter : public QObject {
public:
    // The label is the parent, so it deletes the filter along with itself.
    explicit NoticePainter(QLabel &label)
        : QObject(&label)
    {
        label.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::Paint)
            return QObject::eventFilter(watched, event);
        auto *label = static_cast<QLabel *>(watched);
        const QRect area = label->contentsRect();
        const int lineHeight = QFontMetrics(label->font()).lineSpacing();
        if (label->heightForWidth(label->width()) <= label->height() || lineHeight <= 0)
            return false; // the whole text fits: the label paints it
        // A height of 50 pixels at a line spacing of 16 gives 3 lines; a label lower than one line
        // still gets one.
        const int lines = std::max(1, area.height() / lineHeight);
        const QStringList shown = fittedLines(label->text(), label->font(), area.width(), lines);
        QPainter painter(label);
        label->style()->drawItemText(&painter, area,
            QStyle::visualAlignment(label->layoutDirection(), label->alignment()), label->palette(),
            label->isEnabled(), shown.join(QLatin1Char('\n')), label->foregroundRole());
        // Stops the event here, or the label would paint its full text over these lines.
        return true;
    }
};

} // namespace

QStringList fittedLines(const QString &text, const QFont &font, int width, int maxLines)
{
    QStringList lines;
    if (text.isEmpty() || width <= 0 || maxLines <= 0)
        return lines;
    QTextLayout layout(text, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        // Text that ends exactly on the last allowed line is kept whole. Otherwise the rest is
        // joined into one line first, since simplified() turns its line breaks into spaces.
        if (lines.size() + 1 == maxLines && line.textStart() + line.textLength() < text.size()) {
            // The last line that fits, with more to come: as much of the rest as fits, and "…".
            lines << QFontMetrics(font).elidedText(
                text.mid(line.textStart()).simplified(), Qt::ElideRight, width);
            break;
        }
        lines << text.mid(line.textStart(), line.textLength()).trimmed();
    }
    layout.endLayout();
    return lines;
}

void wrapNotice(QLabel &label)
{
    label.setWordWrap(true);
    // Copies the text as it is now, so it has to be set before this call.
    label.setToolTip(label.text());
    new NoticePainter(label);
}
