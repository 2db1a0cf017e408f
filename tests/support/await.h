#pragma once

#include <QFuture>
#include <QTest>

#include <QCoroTask>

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

} // namespace corvanta::test
