#pragma once

#include "core/platform/ticker.h"

#include <QList>
#include <QPointer>

namespace corvanta::test {

// A ticker that ticks only when the test says so.
class ManualTicker final : public Ticker
{
public:
    using Ticker::Ticker;

    void start(std::chrono::milliseconds interval) override
    {
        _interval = interval;
        _active = true;
    }
    void stop() override { _active = false; }
    bool isActive() const override { return _active; }
    std::chrono::milliseconds interval() const { return _interval; }

    // One tick, when running.
    void tick()
    {
        if (_active)
            Q_EMIT ticked();
    }

private:
    bool _active = false;
    std::chrono::milliseconds _interval{0};
};

// Hands out manual tickers and keeps track of them.
class ManualTickers
{
public:
    TickerFactory factory()
    {
        return [this](QObject *parent) -> Ticker * {
            auto *ticker = new ManualTicker(parent);
            made.append(ticker);
            return ticker;
        };
    }

    // Ticks every living ticker `times` times.
    void tick(int times = 1)
    {
        for (int i = 0; i < times; ++i)
            for (const QPointer<ManualTicker> &ticker : made)
                if (ticker)
                    ticker->tick();
    }

    QList<QPointer<ManualTicker>> made;
};

} // namespace corvanta::test
