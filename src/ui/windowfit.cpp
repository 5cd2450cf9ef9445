#include "ui/windowfit.h"

#include <QBoxLayout>
#include <QGridLayout>

#include <QApplication>
#include <QScreen>
#include <QStyle>
#include <QWidget>
#include <QWindow>

#include <algorithm>

namespace {

QMargins shownFrame(const QWidget &widget)
{
    const QWindow *handle = widget.windowHandle();
    return handle && widget.isVisible() ? handle->frameMargins() : QMargins();
}

QMargins frameOf(const QWidget &window)
{
    QMargins frame = shownFrame(window);
    if (!frame.isNull())
        return frame;
    for (const QWidget *other : QApplication::topLevelWidgets()) {
        frame = shownFrame(*other);
        if (!frame.isNull())
            return frame;
    }
    // Before any window is on screen the window manager's frame is unknown: allow a title bar.
    return QMargins(0, window.style()->pixelMetric(QStyle::PM_TitleBarHeight), 0, 0);
}

// The available area of the screen of a top-level window (its parent's screen for a dialog not
// yet shown).
QSize availableArea(const QWidget &window)
{
    const QWidget *placed
        = !window.isVisible() && window.parentWidget() ? window.parentWidget()->window() : &window;
    const QScreen *screen = placed->screen();
    if (!screen)
        return QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    return screen->availableGeometry().size();
}

} // namespace

QSize sizeWithin(const QSize &size, const QSize &minimum, const QSize &room)
{
    return QSize(std::max(minimum.width(), std::min(size.width(), room.width())),
        std::max(minimum.height(), std::min(size.height(), room.height())));
}

QSize roomOnScreen(const QWidget &window)
{
    return availableArea(window).shrunkBy(frameOf(window));
}

bool fitToScreen(QWidget &window)
{
    const QSize minimum = window.minimumSize().expandedTo(window.minimumSizeHint());
    const QSize fitted = sizeWithin(window.size(), minimum, roomOnScreen(window));
    if (fitted == window.size())
        return false;
    window.resize(fitted);
    return true;
}

void stretchRow(QLayout &row)
{
    row.setSizeConstraint(QLayout::SetDefaultConstraint);
    auto *line = qobject_cast<QBoxLayout *>(&row);
    auto *grid = qobject_cast<QGridLayout *>(&row);
    for (int i = 0; i < row.count(); ++i) {
        QWidget *control = row.itemAt(i)->widget();
        if (!control)
            continue;
        const int designed = control->maximumWidth();
        control->setProperty(kDesignedWidth, designed);
        control->setMaximumWidth(QWIDGETSIZE_MAX);
        QSizePolicy policy = control->sizePolicy(); // its control type kept
        policy.setHorizontalPolicy(QSizePolicy::Expanding);
        control->setSizePolicy(policy);
        if (line)
            line->setStretch(i, designed);
        if (grid) {
            int r = 0, column = 0, rows = 0, columns = 0;
            grid->getItemPosition(i, &r, &column, &rows, &columns);
            grid->setColumnStretch(column, std::max(grid->columnStretch(column), designed));
        }
    }
}

bool fitsScreen(const QWidget &window)
{
    // The screen's whole available area: the frame that a window manager adds is not known
    // before the window is on screen, and a window that fills the screen must still count.
    const QSize size = window.normalGeometry().size();
    const QSize minimum = window.minimumSize().expandedTo(window.minimumSizeHint());
    return sizeWithin(size, minimum, availableArea(window)) == size;
}

bool restoreGeometryWithin(QWidget &window, const QByteArray &geometry)
{
    const QRect before = window.geometry();
    const bool placed = window.testAttribute(Qt::WA_Moved);
    if (!geometry.isEmpty() && window.restoreGeometry(geometry)) {
        if (fitsScreen(window))
            return true;
        // Undone: not maximised, the size and place it had (the window manager's place, unless
        // one was given).
        window.setWindowState(window.windowState() & ~(Qt::WindowMaximized | Qt::WindowFullScreen));
        window.setGeometry(before);
        window.setAttribute(Qt::WA_Moved, placed);
    }
    fitToScreen(window);
    return false;
}

QByteArray geometryWithin(const QWidget &window)
{
    return fitsScreen(window) ? window.saveGeometry() : QByteArray();
}
