#pragma once

#include "core/platform/ticker.h"

#include <QObject>

#include <QCoroTask>

#include <chrono>

namespace corvanta {

class AppLifecycle;

// What the support screens share: a silent reload on a steady beat while the program is in the
// foreground, a reload as soon as it comes back, and a manual refresh that cannot overlap itself.
// Each load takes a number; an answer older than the newest one applied is dropped, so a slow
// reload never puts older data over newer.
class SupportLiveRefresh : public QObject
{
    Q_OBJECT
public:
    bool live() const { return _live; }
    bool refreshing() const { return _refreshing; }

    void startLive();
    void stopLive();
    // A silent reload with the refreshing flag shown; a second one while one runs does nothing.
    QCoro::Task<> refreshNow();

Q_SIGNALS:
    void changed();

protected:
    SupportLiveRefresh(AppLifecycle *lifecycle, std::chrono::milliseconds period,
                       const TickerFactory &tickers, QObject *parent);

    // Never fails; a silent load shows no spinner.
    virtual QCoro::Task<> load(bool silent) = 0;

    quint64 takeLoadNumber() { return ++_requested; }
    // True when no newer answer was applied yet; the answer then counts as the newest.
    bool acceptAnswer(quint64 number);

private:
    void schedule();
    void onResumed();
    void onPaused();

    AppLifecycle *_lifecycle;
    std::chrono::milliseconds _period;
    Ticker *_ticker;
    bool _live = false;
    bool _refreshing = false;
    quint64 _requested = 0;
    quint64 _applied = 0;
};

} // namespace corvanta
