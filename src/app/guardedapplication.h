#pragma once

#include <QApplication>

// The application object. Every action runs inside the delivery of some event (a click, a key,
// a timer), so this is the one place that catches what an action throws: the action is
// abandoned with one diagnostic line (diagnostics::reportFailure), and the window goes on.
class GuardedApplication : public QApplication {
    Q_OBJECT
public:
    using QApplication::QApplication;

    bool notify(QObject *receiver, QEvent *event) override;
};
