#pragma once

#include "data/progress.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <exception>
#include <functional>

class QLabel;
class QProgressBar;
class QPushButton;
class QStatusBar;
class QThread;
class QWidget;

// Work longer than a frame, run on a worker thread while the window stays usable. While it runs
// the status bar shows what it does, a progress bar, how far it is ("1 200 de 68 630 casos") and
// "Cancelar" (Escape in the window also cancels); a message left in the bar by earlier work goes
// when work that the user may stop starts. When it ends, those go, done runs on the user-interface
// thread with the work's failure (null when it completed, a Cancelled when it was cancelled), and
// the task deletes itself. The work reads nothing that the window may change meanwhile: it takes
// its own copies or shared snapshots.
class BackgroundTask : public QObject {
    Q_OBJECT
public:
    using Work = std::function<void(Progress &)>;
    using Done = std::function<void(std::exception_ptr failure)>;
    using Then = std::function<void()>;
    // Whether the user may stop the work ("Cancelar", Escape): not for work that the window
    // needs and that nothing would redo.
    enum class Stop { Offered, NotOffered };

    // Starts work; label says what it does ("Exportando casos…").
    static BackgroundTask *start(
        QStatusBar &bar, const QString &label, Work work, Done done, Stop stop = Stop::Offered);
    // Starts work that is a part of an action of owner: then runs once the work has ended well,
    // and a failure of either is reported for owner as "failure: reason"; after a cancel nothing
    // runs. The task belongs to owner, which cancels it and waits for it when it goes.
    static BackgroundTask *start(QStatusBar &bar, const QString &label, const QString &failure,
        Work work, Then then, QObject *owner, Stop stop = Stop::Offered);
    // Destroyed while the work runs (its window closes): cancels it and waits for it, and done
    // does not run.
    ~BackgroundTask() override;

    // Asks the work to stop at its next step.
    void cancel();
    // Waits for the work to end, then runs done at once (for a caller that cannot go on
    // without its result).
    void finish();
    bool cancelled() const { return progress_.cancelled(); }
    // What the work counts, as its count says it: "casos" unless told otherwise.
    void setUnit(const QString &unit) { unit_ = unit; }

signals:
    // After done (or then) has run; not after a cancel.
    void ended();

private:
    BackgroundTask(QStatusBar &bar, const QString &label, Done done, Stop stop);
    void end();
    void refresh();

    Progress progress_;
    Done done_;
    std::exception_ptr failure_; // written by the worker, read once it has ended
    QThread *thread_ = nullptr;
    bool ended_ = false;
    QPointer<QWidget> panel_; // in the status bar, which may go first when the window closes
    QProgressBar *bar_ = nullptr;
    QPushButton *cancel_ = nullptr;
    QLabel *count_ = nullptr;
    QString unit_;
};
