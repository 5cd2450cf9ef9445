#pragma once

#include <QApplication>

// The application object. Every slot that can fail runs its work through diagnostics::runAction,
// so nothing should reach this; it is the last net under every event's delivery all the same:
// what escapes is reported for the receiver's window (diagnostics::reportFailure) and the window
// goes on.
class GuardedApplication : public QApplication {
    Q_OBJECT
public:
    using QApplication::QApplication;

    bool notify(QObject *receiver, QEvent *event) override;
};
