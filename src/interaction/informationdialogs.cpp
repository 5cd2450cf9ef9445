#include "interaction/informationdialogs.h"

#include "data/resourcepath.h"
#include "ui/windowfit.h"
#include "ui_aboutdialog.h"
#include "ui_citabasedialog.h"
#include "ui_metodologiadialog.h"

#include <QDialog>
#include <QIcon>
#include <QPixmap>
#include <QScrollArea>
#include <QStyle>
#include <QTextEdit>
#include <QtMath>

#include <algorithm>
#include <QVBoxLayout>

// Puts everything the form placed on dialog into a page of its designed size, scrolled inside
// the dialog, for a screen too small for the whole page.
static void scrollContents(QDialog &dialog, const QSize &page)
{
    auto *contents = new QWidget;
    contents->setObjectName(QStringLiteral("scrolledContents"));
    for (QWidget *child : dialog.findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly))
        child->setParent(contents); // keeps each child's place in the page
    contents->setFixedSize(page);
    auto *area = new QScrollArea;
    area->setObjectName(QStringLiteral("scrollArea"));
    area->setFrameShape(QFrame::NoFrame);
    area->setWidget(contents);
    auto *layout = new QVBoxLayout(&dialog);
    layout->setContentsMargins(QMargins());
    layout->addWidget(area);
}

// When the page scrolls, a text box that scrolls inside it would be a scrolled area within a
// scrolled area, whose last lines the reader may never reach: each box grows to its whole
// text instead, with the widget that holds it (the forms put such a box at the foot of the
// page). Returns how much taller the page becomes.
static int unscrollTextBoxes(QDialog &dialog)
{
    int grown = 0;
    for (QTextEdit *box : dialog.findChildren<QTextEdit *>()) {
        QWidget *holder = box;
        while (holder->parentWidget() && holder->parentWidget() != &dialog)
            holder = holder->parentWidget();
        if (holder->layout())
            holder->layout()->activate(); // the box's size in the form, before it is shown
        box->document()->setTextWidth(box->width() > 100 ? box->width() : holder->width());
        const int extra
            = qCeil(box->document()->size().height()) + 2 * box->frameWidth() - box->height();
        if (extra <= 0)
            continue;
        box->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        box->setMinimumHeight(box->height() + extra);
        holder->resize(holder->width(), holder->height() + extra);
        grown = std::max(grown, holder->geometry().bottom() + 1 - dialog.height());
    }
    return grown;
}

// The form gives the dialog its size, which the dialog then keeps where the screen holds it; on
// a smaller screen the dialog fits the screen and its page scrolls. The image comes from the
// resource directory, known only at run time, so it is set here rather than in the form; a
// missing or unreadable file leaves the dialog without an icon of its own (and the about
// dialog without its logo), and the dialog still opens.
template <class Form, class Finish> static void runInformationDialog(QWidget *parent, Finish finish)
{
    QDialog dialog(parent);
    Form form;
    form.setupUi(&dialog);
    QSize page = dialog.size();
    const QSize room = roomOnScreen(dialog);
    QSize fitted = sizeWithin(page, QSize(), room);
    if (fitted != page) {
        page.rheight() += unscrollTextBoxes(dialog);
        scrollContents(dialog, page);
        // Room for the scroll bars, where the screen has it.
        const int bar = dialog.style()->pixelMetric(QStyle::PM_ScrollBarExtent);
        fitted = sizeWithin(page
                + QSize(fitted.height() < page.height() ? bar : 0,
                    fitted.width() < page.width() ? bar : 0),
            QSize(), room);
    }
    dialog.setFixedSize(fitted);
    const QPixmap logo(resource_path(QStringLiteral("Tarnelo.png")));
    if (!logo.isNull())
        dialog.setWindowIcon(QIcon(logo));
    finish(form, logo);
    dialog.exec();
}

void runAboutDialog(QWidget *parent)
{
    runInformationDialog<Ui_AboutDialog>(
        parent, [](Ui_AboutDialog &form, const QPixmap &logo) { form.label->setPixmap(logo); });
}

void runMethodologyDialog(QWidget *parent)
{
    runInformationDialog<Ui_metodologiaDialog>(
        parent, [](Ui_metodologiaDialog &, const QPixmap &) {});
}

void runHowToCiteDialog(QWidget *parent)
{
    runInformationDialog<Ui_DialogCitaBase>(parent, [](Ui_DialogCitaBase &, const QPixmap &) {});
}
