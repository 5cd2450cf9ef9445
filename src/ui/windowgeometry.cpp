#include "ui/windowgeometry.h"

#include "data/settings.h"
#include "ui/windowfit.h"

#include <QEvent>
#include <QWidget>

WindowGeometry::WindowGeometry(QWidget &window)
    : QObject(&window)
    , window_(window)
{
    window.installEventFilter(this);
}

bool WindowGeometry::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != &window_)
        return false;
    if (event->type() == QEvent::Show && !event->spontaneous() && !restored_) {
        restored_ = true;
        const QByteArray geometry = settings::windowGeometry.get();
        if (geometry.isEmpty() || !window_.restoreGeometry(geometry))
            fitToScreen(window_);
    } else if (event->type() == QEvent::Close) {
        settings::windowGeometry.set(window_.saveGeometry());
    }
    return false;
}
