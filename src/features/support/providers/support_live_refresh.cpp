/*
 * Reloads a subclass's data on a ticker by calling its load(). While live, a tick and a return to
 * the foreground both call load(true); a pause stops the ticker and a resume starts it again. A
 * subclass's load() takes a ticket from beginLoad(), and calls endLoad() only if isLatest() still
 * accepts that ticket, because _status is shared by loads that overlap.
 */
#include "features/support/providers/support_live_refresh.h"

#include "core/i18n/translator.h"
#include "core/network/error_message.h"
#include "core/platform/app_lifecycle.h"

#include <QPointer>

namespace corvanta {

SupportLiveRefresh::SupportLiveRefresh(const Translator &translator, AppLifecycle *lifecycle,
                                       std::chrono::milliseconds period,
                                       const TickerFactory &tickers, QObject *parent)
    : QObject(parent)
    , _translator(translator)
    , _lifecycle(lifecycle)
    , _period(period)
    , _ticker(tickers(this))
{
    connect(_ticker, &Ticker::ticked, this, [this] { load(true); });
}

void SupportLiveRefresh::startLive()
{
    // Going on here a second time would connect the lifecycle signals twice, and one resume would
    // then load twice.
    if (_live)
        return;
    _live = true;
    if (_lifecycle) {
        connect(_lifecycle, &AppLifecycle::resumed, this, &SupportLiveRefresh::onResumed);
        connect(_lifecycle, &AppLifecycle::paused, this, &SupportLiveRefresh::onPaused);
    }
    schedule();
}

void SupportLiveRefresh::stopLive()
{
    if (!_live)
        return;
    _live = false;
    _ticker->stop();
    if (_lifecycle)
        disconnect(_lifecycle, nullptr, this, nullptr);
}

void SupportLiveRefresh::schedule()
{
    _ticker->start(_period);
}

void SupportLiveRefresh::onResumed()
{
    if (!_live)
        return;
    // Loads at once, then restarts the ticker, so the next tick comes a full period after the
    // resume.
    load(true);
    schedule();
}

void SupportLiveRefresh::onPaused()
{
    if (_live)
        _ticker->stop();
}

QCoro::Task<> SupportLiveRefresh::refreshNow()
{
    if (_refreshing)
        co_return;
    // This object may be destroyed while load() is suspended; self is then null and no member may
    // be touched.
    QPointer self(this);
    _refreshing = true;
    Q_EMIT changed();
    co_await load(true);
    if (!self)
        co_return;
    _refreshing = false;
    Q_EMIT changed();
}

LoadStatus::Ticket SupportLiveRefresh::beginLoad(bool silent)
{
    const LoadStatus::Ticket ticket = _status.begin(silent);
    if (!silent)
        Q_EMIT changed();
    return ticket;
}

void SupportLiveRefresh::endLoad(const std::exception_ptr &failure, bool showsData)
{
    if (!failure) {
        _status.succeed();
    } else if (showsData) {
        // Data from an earlier load is still there, so the failure is recorded without a text.
        _status.fail(std::nullopt);
    } else {
        _status.fail(writeErrorMessage(_translator, failure,
                                       _translator.tr(QStringLiteral("common.error"))));
    }
    Q_EMIT changed();
}

} // namespace corvanta
