#pragma once

#include <QObject>

#include <QCoroSignal>
#include <QCoroTask>

#include <exception>
#include <memory>
#include <variant>

namespace corvanta {

class SettleNotifier : public QObject
{
    Q_OBJECT
Q_SIGNALS:
    void settled();
};

// One outcome that any number of coroutines wait for: a value or a failure, settled once (later
// settles are ignored). Waiters hold it by shared pointer, so it outlives whoever settles it.
template <typename T>
class SharedOutcome
{
public:
    bool isSettled() const { return !std::holds_alternative<std::monostate>(_state); }

    void settle(T value)
    {
        if (isSettled())
            return;
        _state = std::move(value);
        Q_EMIT _notifier.settled();
    }

    void fail(std::exception_ptr error)
    {
        if (isSettled())
            return;
        _state = std::move(error);
        Q_EMIT _notifier.settled();
    }

    SettleNotifier *notifier() { return &_notifier; }

    // The value once settled; a failure is rethrown.
    static QCoro::Task<T> wait(std::shared_ptr<SharedOutcome> outcome)
    {
        if (!outcome->isSettled())
            co_await qCoro(&outcome->_notifier, &SettleNotifier::settled);
        if (const auto *error = std::get_if<std::exception_ptr>(&outcome->_state))
            std::rethrow_exception(*error);
        // A copy: QCoro moves from whatever lvalue is returned, and other waiters share the state.
        T value = std::get<T>(outcome->_state);
        co_return value;
    }

private:
    SettleNotifier _notifier;
    std::variant<std::monostate, T, std::exception_ptr> _state;
};

} // namespace corvanta
