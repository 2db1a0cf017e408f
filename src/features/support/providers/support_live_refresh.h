#pragma once

#include "core/platform/ticker.h"
#include "core/providers/load_status.h"

#include <QObject>

#include <QCoroTask>

#include <chrono>
#include <exception>
#include <optional>

namespace corvanta {

class AppLifecycle;
class Translator;

// What the support screens share: a silent reload on a steady beat while the program is in the
// foreground, a reload as soon as it comes back, and a manual refresh that cannot overlap itself.
// Only the newest load's answer is applied, so a slow reload never puts older data over newer.
class SupportLiveRefresh : public QObject
{
    Q_OBJECT
public:
    bool live() const { return _live; }
    bool refreshing() const { return _refreshing; }
    // A visible load is running.
    bool loading() const { return _status.loading(); }
    // Kept only while there is nothing to show.
    const std::optional<QString> &error() const { return _status.error(); }

    void startLive();
    void stopLive();
    // A silent reload with the refreshing flag shown; a second one while one runs does nothing.
    QCoro::Task<> refreshNow();

Q_SIGNALS:
    void changed();

protected:
    SupportLiveRefresh(const Translator &translator, AppLifecycle *lifecycle,
                       std::chrono::milliseconds period, const TickerFactory &tickers,
                       QObject *parent);

    const Translator &translator() const { return _translator; }

    // Never fails; a silent load shows no spinner.
    virtual QCoro::Task<> load(bool silent) = 0;

    // A load starts; a visible one shows at once.
    LoadStatus::Ticket beginLoad(bool silent);
    // No newer load has started since: this one's answer is to be applied.
    bool isLatest(LoadStatus::Ticket ticket) const { return _status.isLatest(ticket); }
    // The newest load came back, its answer applied, or with `failure`, which is worded only
    // while `showsData` is false.
    void endLoad(const std::exception_ptr &failure, bool showsData);

private:
    void schedule();
    void onResumed();
    void onPaused();

    const Translator &_translator;
    AppLifecycle *_lifecycle;
    std::chrono::milliseconds _period;
    Ticker *_ticker;
    bool _live = false;
    bool _refreshing = false;
    LoadStatus _status{LoadStatus::Start::loading};
};

} // namespace corvanta
