#include "core/platform/debouncer.h"

#include <utility>

namespace corvanta {

Debouncer::Debouncer(std::chrono::milliseconds delay)
    : _delay(delay)
{
    _timer.setSingleShot(true);
    _timer.setTimerType(Qt::PreciseTimer);
    QObject::connect(&_timer, &QTimer::timeout, &_timer, [this] {
        // Taken out first: the action may give the debouncer its next action.
        const std::function<void()> action = std::exchange(_action, nullptr);
        if (action)
            action();
    });
}

void Debouncer::run(std::function<void()> action)
{
    _action = std::move(action);
    _timer.start(_delay);
}

void Debouncer::cancel()
{
    _timer.stop();
    _action = nullptr;
}

} // namespace corvanta
