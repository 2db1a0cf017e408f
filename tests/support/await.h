#pragma once

#include <QCoroTask>

#include <exception>
#include <optional>
#include <utility>

namespace corvanta::test {

namespace detail {

template <typename T>
struct Outcome
{
    std::optional<T> value;
    std::exception_ptr error;
};

template <typename T>
QCoro::Task<Outcome<T>> capture(QCoro::Task<T> task)
{
    Outcome<T> outcome;
    try {
        // Not inside a braced initialiser: GCC 12 destroys such temporaries twice.
        outcome.value = co_await task;
    } catch (...) {
        outcome.error = std::current_exception();
    }
    co_return outcome;
}

} // namespace detail

// Runs the event loop until the task ends and returns its value or rethrows its exception.
// QCoro::waitFor of QCoro 0.8 never returns when the task throws.
template <typename T>
T await(QCoro::Task<T> task)
{
    detail::Outcome<T> outcome = QCoro::waitFor(detail::capture(std::move(task)));
    if (outcome.error)
        std::rethrow_exception(outcome.error);
    return *std::move(outcome.value);
}

} // namespace corvanta::test
