/*
 * The threads share one counter and take the next task index from it until none is left, so uneven
 * tasks spread themselves out.
 */
#include "data/parallel.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <thread>

void runInParallel(const std::vector<std::function<void()>> &tasks)
{
    std::atomic<size_t> next { 0 };
    std::exception_ptr failure;
    std::atomic_flag failed = ATOMIC_FLAG_INIT;
    const auto work = [&] {
        for (size_t i = next++; i < tasks.size(); i = next++) {
            try {
                tasks[i]();
            } catch (...) {
                // Only the first failure is stored, so failure has a single writer; the remaining
                // tasks still run, and the joins below make it visible here.
                if (!failed.test_and_set())
                    failure = std::current_exception();
            }
        }
    };
    const size_t helpers
        = std::min<size_t>(std::max(1u, std::thread::hardware_concurrency()), tasks.size());
    std::vector<std::thread> threads;
    for (size_t t = 1; t < helpers; ++t)
        threads.emplace_back(work);
    work();
    for (std::thread &t : threads)
        t.join();
    if (failure)
        std::rethrow_exception(failure);
}
