#pragma once

#include "data/error.h"

#include <QtGlobal>

#include <atomic>

// Work abandoned because the user asked it to stop ("Cancelar", Escape).
class Cancelled : public Error {
public:
    Cancelled()
        : Error(QStringLiteral("cancelado"))
    {
    }
};

// How far a piece of work running on a worker thread has come, and whether it was asked to
// stop: the worker sets the total and advances, the user-interface thread reads both and may
// cancel. The worker stops at its next advance() after a cancel().
class Progress {
public:
    void setTotal(qint64 total) { total_.store(total, std::memory_order_relaxed); }
    // done units are finished; throws Cancelled once the work was asked to stop.
    void advance(qint64 done)
    {
        done_.store(done, std::memory_order_relaxed);
        if (cancelled())
            throw Cancelled();
    }
    // The same, for work that stops by itself: answers false once the work was asked to stop.
    bool report(qint64 done, qint64 total)
    {
        setTotal(total);
        done_.store(done, std::memory_order_relaxed);
        return !cancelled();
    }
    qint64 total() const { return total_.load(std::memory_order_relaxed); }
    qint64 done() const { return done_.load(std::memory_order_relaxed); }

    void cancel() { cancelled_.store(true); }
    bool cancelled() const { return cancelled_.load(); }

private:
    std::atomic<qint64> total_ { 0 };
    std::atomic<qint64> done_ { 0 };
    std::atomic<bool> cancelled_ { false };
};
