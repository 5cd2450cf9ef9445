#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

#include <atomic>
#include <exception>
#include <functional>

class QProgressBar;
class QStatusBar;
class QThread;
class QTimer;

// Work that takes longer than a frame, run on a thread of its own while the window stays usable:
// a progress bar in the window's status bar says how far it has gone, and what follows it runs
// back on the user-interface thread. A failure of the work is reported as the failure of an
// action ("what: reason"); a cancelled task ends without a word.
class BackgroundTask : public QObject {
    Q_OBJECT
public:
    // How far the work has gone, told from its thread; false once the task is cancelled, and the
    // work then stops as soon as it can.
    class Progress {
    public:
        bool report(int done, int total);
        bool cancelled() const { return cancelled_; }

    private:
        friend class BackgroundTask;
        std::atomic<int> done_ { 0 };
        std::atomic<int> total_ { 0 };
        std::atomic<bool> cancelled_ { false };
    };

    using Work = std::function<void(Progress &)>;
    using Then = std::function<void()>;

    // Starts work now, with its progress bar in bar (named what: "Indexando el texto"); then
    // runs on this thread once it has ended well. A failure of either is reported for owner as
    // "failure: reason". The task belongs to owner and deletes itself when done.
    static BackgroundTask *start(QStatusBar &bar, const QString &what, const QString &failure,
        Work work, Then then, QObject *owner);
    // Cancels and waits for the thread to end.
    ~BackgroundTask() override;

    // Stops the work without running what follows it; the task deletes itself once its thread
    // has ended.
    void cancel();

signals:
    // After what follows the work has run, or after the failure was reported.
    void ended();

private:
    BackgroundTask(QStatusBar &bar, const QString &what, const QString &failure, Work work,
        Then then, QObject *owner);
    void finish();
    void showProgress();

    QString failure_;
    Work work_;
    Then then_;
    Progress progress_;
    std::exception_ptr thrown_;
    QThread *thread_ = nullptr;
    QTimer *timer_ = nullptr;
    QPointer<QProgressBar> bar_;
};
