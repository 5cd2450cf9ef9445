#pragma once

#include "data/error.h"

#include <QObject>
#include <QString>
#include <QStringView>

#include <new>

// How a failure inside an action reaches the user: one line on standard error and, when the
// action belongs to a window, the same text in that window's status bar (its Reporter). The
// action is then abandoned; the application goes on.
namespace diagnostics {

// The most characters of a text from a file (a name, a value) that a message quotes.
inline constexpr int kQuotedLength = 200;

// A text that comes from a file (a saved search, a database, a definition), fit to be quoted in
// a message: every control character written as \uXXXX (an escape sequence would recolour or
// clear the terminal, a NUL would cut the line), and a text longer than kQuotedLength characters
// cut there with "…".
QString quotable(QStringView text);

// Writes "voranzev: message" on standard error as one line (line breaks become spaces, any other
// control character is written as \uXXXX).
void writeLine(const QString &message);

// Tells a window's user of each failure of the actions under it. A window makes one as its
// child; the failures of every object under the window (dialogs, toolbars) reach it.
class Reporter : public QObject {
    Q_OBJECT
public:
    explicit Reporter(QObject *window);

    // Writes the line on standard error and tells whoever listens.
    void report(const QString &message);

    // Tells whoever listens that an action was done (a copy, a file saved); nothing is
    // written on standard error.
    void tell(const QString &message);

signals:
    void reported(const QString &line);
    void told(const QString &message);
};

// Reports message through the reporter of context's window (the nearest one among context and
// its parents); without one, on standard error only.
void reportFailure(const QObject *context, const QString &message);
// The same for a failure that belongs to no window (start-up, the command line).
void reportFailure(const QString &message);

// Says through the reporter of context's window that an action was done ("Imagen copiada al
// portapapeles"); without one, nothing is said.
void tell(const QObject *context, const QString &message);

// Runs action; a failure that it throws abandons it and is reported for context as
// "what: reason" (the reason alone when what is empty). Returns whether it ran to its end. No
// exception leaves it: this is what every slot that can fail runs its work through.
template <class Action>
bool runAction(const QObject *context, const QString &what, Action &&action) noexcept
{
    QString reason;
    try {
        action();
        return true;
    } catch (const std::exception &e) {
        reason = messageOf(e);
    } catch (...) {
        reason = QStringLiteral("error desconocido");
    }
    try {
        reportFailure(context, what.isEmpty() ? reason : what + QStringLiteral(": ") + reason);
    } catch (...) {
        // Nothing more can be said without memory; the action is abandoned all the same.
    }
    return false;
}

// From now on the toolkit's debug, information and warning messages (its own, and those of the
// libraries it reads images with) are not written: every failure is one line of the
// application's own, which says what the user needs. A critical message still is, as one line.
void quietToolkitMessages();

} // namespace diagnostics
