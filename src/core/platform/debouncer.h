#pragma once

#include <QTimer>

#include <chrono>
#include <functional>

namespace corvanta {

// Runs only the last of a burst of actions, once the burst has been quiet for the delay. Lives on
// the UI thread; the pending action dies with the debouncer.
class Debouncer
{
public:
    explicit Debouncer(std::chrono::milliseconds delay);

    // Forgets any pending action and waits the full delay again before running this one.
    void run(std::function<void()> action);
    // Forgets the pending action, if any; it never runs.
    void cancel();

    std::chrono::milliseconds delay() const { return _delay; }

private:
    const std::chrono::milliseconds _delay;
    QTimer _timer;
    std::function<void()> _action;
};

} // namespace corvanta
