/*
 * Implements the ticker with a QTimer whose timeout is forwarded as ticked(). Callers get it
 * through a factory, which hands each new ticker to the given parent, so they must not delete it
 * separately from a null check.
 */
#include "core/platform/ticker.h"

#include <QTimer>

namespace corvanta {

namespace {

class QtTicker final : public Ticker
{
public:
    explicit QtTicker(QObject *parent)
        : Ticker(parent)
    {
        connect(&_timer, &QTimer::timeout, this, &Ticker::ticked);
    }

    void start(std::chrono::milliseconds interval) override { _timer.start(interval); }
    void stop() override { _timer.stop(); }
    bool isActive() const override { return _timer.isActive(); }

private:
    QTimer _timer;
};

} // namespace

TickerFactory qtTickers()
{
    return [](QObject *parent) -> Ticker * { return new QtTicker(parent); };
}

} // namespace corvanta
