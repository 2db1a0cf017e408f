#pragma once

#include <QObject>

#include <chrono>
#include <functional>

namespace corvanta {

// A repeating timer behind an interface, so that tests can make it tick by hand instead of
// waiting for real seconds.
class Ticker : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    // Restarts the ticking when it already runs.
    virtual void start(std::chrono::milliseconds interval) = 0;
    virtual void stop() = 0;
    virtual bool isActive() const = 0;

Q_SIGNALS:
    void ticked();
};

// Makes a ticker owned by `parent`.
using TickerFactory = std::function<Ticker *(QObject *parent)>;

// Tickers driven by the event loop's timers.
TickerFactory qtTickers();

} // namespace corvanta
