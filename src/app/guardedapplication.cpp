/*
 * Catches exceptions that escape an event's delivery, reports them for the receiver and returns
 * false, so that they do not travel up through Qt's event loop.
 */
#include "app/guardedapplication.h"

#include "data/diagnostics.h"

#include <exception>

bool GuardedApplication::notify(QObject *receiver, QEvent *event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception &e) {
        diagnostics::reportFailure(
            receiver, messageOf(e) + QStringLiteral("; la acción se abandonó"));
    } catch (...) {
        diagnostics::reportFailure(
            receiver, QStringLiteral("error desconocido; la acción se abandonó"));
    }
    return false;
}
