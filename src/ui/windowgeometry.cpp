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
        restoreGeometryWithin(window_, settings::windowGeometry.get());
    } else if (event->type() == QEvent::Close) {
        // Nothing when it does not fit the screen: the next start-up then takes the fitted size.
        settings::windowGeometry.set(geometryWithin(window_));
    }
    return false;
}
