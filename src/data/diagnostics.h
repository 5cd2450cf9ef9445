#pragma once

#include <QString>

#include <functional>

// How a failure inside an action reaches the user: one line on standard error, and the same
// text for whoever listens (the main window shows it in its status bar). The action is then
// abandoned; the application goes on.
namespace diagnostics {

// Writes "voranzev: message" as one line (line breaks become spaces) and tells the listener.
void reportFailure(const QString &message);

// Who is told of each failure after it is written; an empty function tells nobody.
void setFailureListener(std::function<void(const QString &)> listener);

} // namespace diagnostics
