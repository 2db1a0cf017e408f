#pragma once

#include <QFuture>
#include <QTest>
#include <QTimer>

#include <QCoroTask>

#include <chrono>
#include <exception>
#include <optional>
#include <stdexcept>

namespace corvanta::test {

namespace detail {

inline void waitUntil(const bool &done)
{
    if (!QTest::qWaitFor([&done] { return done; }, 60'000))
        throw std::runtime_error("the operation did not complete");
}

template <typename T>
QCoro::Task<> settle(QCoro::Task<T> task, std::optional<T> *result, std::exception_ptr *error,
                     bool *done)
{
    try {
        *result = co_await task;
    } catch (...) {
        *error = std::current_exception();
    }
    *done = true;
}

inline QCoro::Task<> settle(QCoro::Task<> task, std::exception_ptr *error, bool *done)
{
    try {
        co_await task;
    } catch (...) {
        *error = std::current_exception();
    }
    *done = true;
}

} // namespace detail

// Runs the event loop until the future is finished; gives its result or throws its error.
template <typename T>
T await(QFuture<T> future)
{
    if (!QTest::qWaitFor([&future] { return future.isFinished(); }, 60'000))
        throw std::runtime_error("the operation did not complete");
    if constexpr (std::is_void_v<T>)
        future.waitForFinished();
    else
        return future.result();
}

// The same for a coroutine task. (QCoro::waitFor of QCoro 0.8 never returns when the task
// throws.)
template <typename T>
T await(QCoro::Task<T> task)
{
    bool done = false;
    std::exception_ptr error;
    if constexpr (std::is_void_v<T>) {
        detail::settle(std::move(task), &error, &done);
        detail::waitUntil(done);
        if (error)
            std::rethrow_exception(error);
    } else {
        std::optional<T> result;
        detail::settle(std::move(task), &result, &error, &done);
        detail::waitUntil(done);
        if (error)
            std::rethrow_exception(error);
        return *std::move(result);
    }
}

// Runs the event loop until a precise timer of `delay`, started now, has fired. Qt fires timers in
// the order they come due, so every timer of at most that delay that the code started before has
// fired by then (a coarse one may come 5% late, hence the margin): for code without a clock seam,
// what a stopped or cancelled timer would have done has shown by then.
inline void waitOutTimersOf(std::chrono::milliseconds delay)
{
    QTimer marker;
    marker.setSingleShot(true);
    marker.setTimerType(Qt::PreciseTimer);
    bool fired = false;
    QObject::connect(&marker, &QTimer::timeout, [&fired] { fired = true; });
    marker.start(delay + delay / 16 + std::chrono::milliseconds(2));
    if (!QTest::qWaitFor([&fired] { return fired; }, 60'000))
        throw std::runtime_error("the timer did not fire");
}

} // namespace corvanta::test
