#pragma once

#include <QCoroTask>

#include <exception>
#include <optional>
#include <utility>

namespace corvanta {

// The outcome of a task that was allowed to fail: its value, or what it threw.
template <typename T>
struct Settled
{
    std::optional<T> value;
    std::exception_ptr error;
};

// Lets several requests run at once and be awaited one after the other: the wrapped task never
// throws, so awaiting the first cannot leave the second unawaited.
template <typename T>
QCoro::Task<Settled<T>> settled(QCoro::Task<T> task)
{
    Settled<T> outcome;
    try {
        outcome.value = co_await std::move(task);
    } catch (...) {
        outcome.error = std::current_exception();
    }
    co_return outcome;
}

} // namespace corvanta
