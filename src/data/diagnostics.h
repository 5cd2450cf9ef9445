#pragma once

#include <QString>

#include <functional>

// How a failure inside an action reaches the user: one line on standard error, and the same
// text for whoever listens (the main window shows it in its status bar). The action is then
// abandoned; the application goes on.
namespace diagnostics {

// Writes "voranzev: message" as one line (line breaks become spaces) and tells the listener.
void reportFailure(const QString &message);

// Runs an action of the user (what a button, a menu entry or a key starts). Whatever it throws,
// lack of memory included, ends that action alone: it is reported as one line, "what: reason"
// (what names the action, "no se pudo generar el gráfico"), and false is returned; no exception
// leaves it for the toolkit's signal code. Returns true when the action ran to its end.
bool runAction(const QString &what, const std::function<void()> &action);

// From now on the toolkit's debug, information and warning messages (its own, and those of the
// libraries it reads images with) are not written: every failure is one line of the
// application's own, which says what the user needs. A critical message still is, as one line.
void quietToolkitMessages();

// Who is told of each failure after it is written; an empty function tells nobody.
void setFailureListener(std::function<void(const QString &)> listener);

} // namespace diagnostics
