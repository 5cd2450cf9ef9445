#include "app/guardedapplication.h"

#include "data/diagnostics.h"

#include <exception>

bool GuardedApplication::notify(QObject *receiver, QEvent *event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::bad_alloc &) {
        diagnostics::reportFailure(
            receiver, QStringLiteral("no hubo memoria suficiente; la acción se abandonó"));
    } catch (const std::exception &e) {
        diagnostics::reportFailure(receiver, messageOf(e));
    } catch (...) {
        diagnostics::reportFailure(
            receiver, QStringLiteral("error desconocido; la acción se abandonó"));
    }
    return false;
}
