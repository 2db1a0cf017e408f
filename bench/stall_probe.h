#pragma once

#include <QElapsedTimer>
#include <QTimer>

#include <algorithm>

namespace corvanta::bench {

// Measures how long the UI thread's event loop went without running: a 1 ms timer notes the
// time between its ticks; the longest gap beyond the interval is the longest stall.
class StallProbe
{
public:
    StallProbe()
    {
        _timer.setInterval(1);
        _timer.setTimerType(Qt::PreciseTimer);
        QObject::connect(&_timer, &QTimer::timeout, [this] {
            const qint64 now = _clock.nsecsElapsed();
            _longestGap = std::max(_longestGap, now - _lastTick);
            _lastTick = now;
        });
    }

    void start()
    {
        _longestGap = 0;
        _clock.start();
        _lastTick = 0;
        _timer.start();
    }

    // The longest stall in milliseconds since start().
    double stop()
    {
        _timer.stop();
        _longestGap = std::max(_longestGap, _clock.nsecsElapsed() - _lastTick);
        return std::max(0.0, double(_longestGap) / 1e6 - 1.0);
    }

private:
    QTimer _timer;
    QElapsedTimer _clock;
    qint64 _lastTick = 0;
    qint64 _longestGap = 0;
};

} // namespace corvanta::bench
