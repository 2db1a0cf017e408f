#pragma once

#include <QElapsedTimer>
#include <QTimer>

#include <algorithm>
#include <ctime>

namespace corvanta::bench {

// Measures how long the UI thread's event loop went without running: a 1 ms timer notes the
// time between its ticks. The longest gap beyond the interval is the longest stall as the user
// would see it; on a loaded machine it includes time the thread waited for a CPU, so the probe
// also reports the most CPU time the thread itself spent between two ticks (its own work).
class StallProbe
{
public:
    StallProbe()
    {
        _timer.setInterval(1);
        _timer.setTimerType(Qt::PreciseTimer);
        QObject::connect(&_timer, &QTimer::timeout, [this] { tick(); });
    }

    void start()
    {
        _longestGap = 0;
        _longestBusy = 0;
        _clock.start();
        _lastTick = 0;
        _lastCpu = threadCpuNanoseconds();
        _timer.start();
    }

    void stop()
    {
        _timer.stop();
        tick();
    }

    // Milliseconds.
    double longestStall() const { return std::max(0.0, double(_longestGap) / 1e6 - 1.0); }
    double longestBusy() const { return double(_longestBusy) / 1e6; }

private:
    static qint64 threadCpuNanoseconds()
    {
        timespec now{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
        return qint64(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
    }

    void tick()
    {
        const qint64 now = _clock.nsecsElapsed();
        const qint64 cpu = threadCpuNanoseconds();
        _longestGap = std::max(_longestGap, now - _lastTick);
        _longestBusy = std::max(_longestBusy, cpu - _lastCpu);
        _lastTick = now;
        _lastCpu = cpu;
    }

    QTimer _timer;
    QElapsedTimer _clock;
    qint64 _lastTick = 0;
    qint64 _lastCpu = 0;
    qint64 _longestGap = 0;
    qint64 _longestBusy = 0;
};

} // namespace corvanta::bench
