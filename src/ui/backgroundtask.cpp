#include "ui/backgroundtask.h"

#include "data/diagnostics.h"

#include <QProgressBar>
#include <QStatusBar>
#include <QThread>
#include <QTimer>

bool BackgroundTask::Progress::report(int done, int total)
{
    done_ = done;
    total_ = total;
    return !cancelled_;
}

BackgroundTask *BackgroundTask::start(QStatusBar &bar, const QString &what, const QString &failure,
    Work work, Then then, QObject *owner)
{
    return new BackgroundTask(bar, what, failure, std::move(work), std::move(then), owner);
}

BackgroundTask::BackgroundTask(QStatusBar &bar, const QString &what, const QString &failure,
    Work work, Then then, QObject *owner)
    : QObject(owner)
    , failure_(failure)
    , work_(std::move(work))
    , then_(std::move(then))
    , timer_(new QTimer(this))
    , bar_(new QProgressBar(&bar))
{
    bar_->setObjectName(QStringLiteral("progresoTarea"));
    bar_->setToolTip(what);
    bar_->setAccessibleName(what);
    bar_->setMaximumWidth(200);
    bar_->setRange(0, 0); // busy until the work tells how far it has gone
    bar.addPermanentWidget(bar_);
    // The bar follows the work a few times a second; the work never waits for the window.
    connect(timer_, &QTimer::timeout, this, &BackgroundTask::showProgress);
    timer_->start(100);
    thread_ = QThread::create([this] {
        try {
            work_(progress_);
        } catch (...) {
            thrown_ = std::current_exception();
        }
    });
    connect(thread_, &QThread::finished, this, &BackgroundTask::finish);
    thread_->start();
}

BackgroundTask::~BackgroundTask()
{
    progress_.cancelled_ = true;
    if (thread_) {
        thread_->wait();
        delete thread_;
    }
    delete bar_;
}

void BackgroundTask::cancel()
{
    progress_.cancelled_ = true;
}

void BackgroundTask::showProgress()
{
    if (!bar_)
        return;
    const int total = progress_.total_;
    if (total > 0) {
        bar_->setRange(0, total);
        bar_->setValue(progress_.done_);
    }
}

void BackgroundTask::finish()
{
    timer_->stop();
    delete bar_;
    deleteLater();
    if (progress_.cancelled_)
        return;
    if (thrown_)
        diagnostics::runAction(parent(), failure_, [&] { std::rethrow_exception(thrown_); });
    else
        diagnostics::runAction(parent(), failure_, then_);
    emit ended();
}
