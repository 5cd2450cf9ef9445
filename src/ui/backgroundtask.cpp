#include "ui/backgroundtask.h"

#include "data/diagnostics.h"
#include "data/textutil.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QShortcut>
#include <QStatusBar>
#include <QThread>
#include <QTimer>

#include <algorithm>

namespace {

// How often the progress bar follows the work: often enough to look alive, rarely enough to
// cost nothing.
constexpr int kRefreshMs = 100;
constexpr int kSteps = 1000; // of the progress bar, whatever the work counts in

} // namespace

BackgroundTask *BackgroundTask::start(
    QStatusBar &bar, const QString &label, Work work, Done done, Stop stop)
{
    auto *task = new BackgroundTask(bar, label, std::move(done), stop);
    task->thread_ = QThread::create([task, work = std::move(work)] {
        try {
            work(task->progress_);
        } catch (...) {
            task->failure_ = std::current_exception();
        }
    });
    task->thread_->setParent(task);
    // Emitted on the worker thread, run on this one.
    connect(task->thread_, &QThread::finished, task, &BackgroundTask::end);
    task->thread_->start();
    return task;
}

BackgroundTask *BackgroundTask::start(QStatusBar &bar, const QString &label, const QString &failure,
    Work work, Then then, QObject *owner, Stop stop)
{
    const QPointer<QObject> reportTo = owner;
    BackgroundTask *task = start(
        bar, label, std::move(work),
        [reportTo, failure, then = std::move(then)](std::exception_ptr thrown) {
            diagnostics::runAction(reportTo, failure, [&] {
                if (thrown) {
                    try {
                        std::rethrow_exception(thrown);
                    } catch (const Cancelled &) {
                        return; // the user's own choice: nothing to say
                    }
                }
                if (then)
                    then();
            });
        },
        stop);
    task->setParent(owner);
    return task;
}

BackgroundTask::BackgroundTask(QStatusBar &bar, const QString &label, Done done, Stop stop)
    : QObject(&bar)
    , done_(std::move(done))
    , unit_(tr("casos"))
{
    // What an earlier task said of its end ("68 630 casos exportados…") is no longer news once
    // the user starts another (work that the window starts by itself, as indexing, leaves it).
    if (stop == Stop::Offered)
        bar.clearMessage();
    auto *panel = new QWidget(&bar);
    panel->setObjectName(QStringLiteral("tareaEnCurso"));
    auto *layout = new QHBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *text = new QLabel(label, panel);
    bar_ = new QProgressBar(panel);
    bar_->setObjectName(QStringLiteral("progresoTarea"));
    bar_->setAccessibleName(label);
    bar_->setRange(0, 0); // busy until the work says how much there is
    bar_->setMaximumWidth(200);
    count_ = new QLabel(panel);
    count_->setObjectName(QStringLiteral("cuentaTarea"));
    layout->addWidget(text);
    layout->addWidget(bar_);
    layout->addWidget(count_);
    if (stop == Stop::Offered) {
        cancel_ = new QPushButton(tr("Cancelar"), panel);
        cancel_->setObjectName(QStringLiteral("cancelarTarea"));
        cancel_->setAccessibleName(tr("Cancelar: %1").arg(label));
        layout->addWidget(cancel_);
        connect(cancel_, &QPushButton::clicked, this, &BackgroundTask::cancel);
        auto *escape = new QShortcut(QKeySequence(Qt::Key_Escape), panel);
        escape->setContext(Qt::WindowShortcut);
        connect(escape, &QShortcut::activated, this, &BackgroundTask::cancel);
        // With several tasks running, Escape stops them all.
        connect(escape, &QShortcut::activatedAmbiguously, this, &BackgroundTask::cancel);
    }
    bar.addPermanentWidget(panel);
    panel_ = panel;
    auto *timer = new QTimer(this);
    connect(timer, &QTimer::timeout, this, &BackgroundTask::refresh);
    timer->start(kRefreshMs);
}

BackgroundTask::~BackgroundTask()
{
    if (thread_ && thread_->isRunning()) {
        progress_.cancel();
        thread_->wait();
    }
    delete panel_;
}

void BackgroundTask::cancel()
{
    progress_.cancel();
    if (cancel_)
        cancel_->setEnabled(false);
}

void BackgroundTask::finish()
{
    thread_->wait();
    end();
}

void BackgroundTask::refresh()
{
    const qint64 total = progress_.total();
    if (!bar_ || total <= 0)
        return;
    const qint64 done = std::min(total, progress_.done());
    bar_->setRange(0, kSteps);
    bar_->setValue(static_cast<int>(done * kSteps / total));
    count_->setText(tr("%1 de %2 %3").arg(text::count(done), text::count(total), unit_));
}

void BackgroundTask::end()
{
    if (ended_)
        return;
    ended_ = true;
    thread_->wait(); // finished() is emitted just before the thread's very end
    delete panel_;
    cancel_ = nullptr;
    bar_ = nullptr;
    count_ = nullptr;
    const Done done = std::move(done_);
    deleteLater();
    // Cancelled is cancelled, even when the work had just ended.
    const bool cancelled = progress_.cancelled();
    if (cancelled && !failure_)
        failure_ = std::make_exception_ptr(Cancelled());
    if (done)
        done(failure_);
    if (!cancelled)
        emit ended();
}
