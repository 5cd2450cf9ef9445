/*
 * Keeps a figure's caption as a text element in the top left cell of the plot's layout grid. The
 * element's object name is the only record of it: both public functions find it through
 * captionOf(), so nothing has to be stored beside the canvas. Adding a caption pushes the existing
 * rows down by one, and removing it closes the gap again.
 */
#include "plot/figurecaption.h"

#include <QFontMetrics>
#include <algorithm>
#include <qcustomplot.h>

namespace {

const char *const kCaptionName = "figureCaption";

// A text element that wraps at the width of its figure rather than asking for the width of its
// longest line.
class CaptionElement : public QCPTextElement {
public:
    CaptionElement(QCustomPlot *canvas, const QString &text)
        : QCPTextElement(canvas, text)
    {
        setObjectName(QLatin1String(kCaptionName));
        setTextFlags(Qt::AlignCenter | Qt::TextWordWrap);
        setMargins(QMargins(6, 4, 6, 0));
    }

    // The width asked for is only 1 pixel plus margins, so a long caption never forces the figure
    // wider.
    QSize minimumOuterSizeHint() const override { return wrappedSize(); }
    QSize maximumOuterSizeHint() const override
    {
        // The same height as the minimum, which keeps the row from growing beyond its text.
        return QSize(QWIDGETSIZE_MAX, wrappedSize().height());
    }

private:
    QSize wrappedSize() const
    {
        // Measured from the viewport: one 400 pixels wide leaves 388 for the text after the side
        // margins of 6.
        const int width
            = std::max(1, mParentPlot->viewport().width() - mMargins.left() - mMargins.right());
        const QRect bounds
            = QFontMetrics(mainFont()).boundingRect(QRect(0, 0, width, 100000), mTextFlags, mText);
        return QSize(1 + mMargins.left() + mMargins.right(),
            bounds.height() + mMargins.top() + mMargins.bottom());
    }
};

QCPTextElement *captionOf(const QCustomPlot &canvas)
{
    QCPLayoutGrid *layout = canvas.plotLayout();
    // An empty grid has no cell to ask for.
    if (layout->rowCount() == 0 || layout->columnCount() == 0)
        return nullptr;
    auto *element = qobject_cast<QCPTextElement *>(layout->element(0, 0));
    return element && element->objectName() == QLatin1String(kCaptionName) ? element : nullptr;
}

} // namespace

void setFigureCaption(QCustomPlot &canvas, const QString &text)
{
    QCPLayoutGrid *layout = canvas.plotLayout();
    if (QCPTextElement *caption = captionOf(canvas)) {
        if (!text.isEmpty()) {
            caption->setText(text);
            return;
        }
        layout->remove(caption);
        // Removing the element leaves its row empty; simplify() drops that row.
        layout->simplify();
        return;
    }
    if (text.isEmpty())
        return;
    // The new row comes first so that cell (0, 0) is free for the caption.
    layout->insertRow(0);
    layout->addElement(0, 0, new CaptionElement(&canvas, text));
    layout->setRowStretchFactor(0, 0.001); // as tall as its text, the plot area takes the rest
}

QString figureCaption(const QCustomPlot &canvas)
{
    const QCPTextElement *caption = captionOf(canvas);
    return caption ? caption->text() : QString();
}
