/*
 * Decides when the day summary opens at the till. Start-up, a store change, a return to the
 * foreground and a single-shot timer all lead to evaluate(), which first checks the user's role
 * and the preferences. If no summary is due it arms the timer for the next closing time; if one is
 * due it loads the takings, shows the sheet, waits for it to close and marks the day as seen.
 * _busy covers the load and the open sheet, so a trigger that comes meanwhile returns at once.
 */
#include "features/pos/widgets/day_summary_watcher.h"

#include "core/app_context.h"
#include "core/observability/error_reporter.h"
#include "core/platform/app_lifecycle.h"
#include "core/providers/auth_provider.h"
#include "core/services/day_summary_prefs.h"
#include "core/shop/day_summary.h"
#include "core/shop/shop_time.h"
#include "core/shop/time_zones.h"
#include "features/pos/providers/day_takings.h"
#include "features/pos/widgets/day_summary_sheet.h"

#include <QPointer>
#include <QTimer>

namespace corvanta {

namespace {

constexpr int kMinutesPerDay = 24 * 60;

// The active store's name comes first; with no active store, no match or an empty name, the user's
// name stands in. Without a user either, the result is empty.
QString storeNameOf(const AuthProvider &auth)
{
    QString name;
    for (const StoreInfo &store : auth.stores()) {
        if (auth.activeStoreId() && store.id == *auth.activeStoreId())
            name = store.name;
    }
    if (name.isEmpty() && auth.user())
        name = auth.user()->name;
    return name;
}

// Starts an evaluation from a signal; it catches everything itself.
void startEvaluation(QPointer<DaySummaryWatcher> watcher)
{
    if (watcher)
        watcher->evaluate();
}

} // namespace

DaySummaryWatcher::DaySummaryWatcher(AppContext &app, Router *router, QWidget *parent)
    : QWidget(parent)
    , _app(app)
    , _router(router)
    , _timer(new QTimer(this))
    , _storeId(app.auth->activeStoreId())
{
    setObjectName(QStringLiteral("daySummaryWatcher"));
    // Takes no room in the till: the widget is there to own the timer and to be the context of the
    // sheet.
    setFixedSize(0, 0);
    _timer->setSingleShot(true);
    connect(_timer, &QTimer::timeout, this, [this] { startEvaluation(this); });
    connect(app.auth, &AuthProvider::changed, this, &DaySummaryWatcher::followSession);
    if (app.lifecycle)
        connect(app.lifecycle, &AppLifecycle::resumed, this, [this] { startEvaluation(this); });
    // Queued, so the first look runs from the event loop once the code creating the till has
    // returned. The call is dropped if the watcher is destroyed before that.
    QMetaObject::invokeMethod(
        this, [this] { startEvaluation(this); }, Qt::QueuedConnection);
}

std::optional<std::chrono::milliseconds> DaySummaryWatcher::timerInterval() const
{
    if (!_timer->isActive())
        return std::nullopt;
    return std::chrono::milliseconds(_timer->interval());
}

// The provider's signal does not say what changed, so the store id is compared with the last one;
// without this, any session change would start an evaluation.
void DaySummaryWatcher::followSession()
{
    const std::optional<QString> storeId = _app.auth->activeStoreId();
    if (storeId == _storeId)
        return;
    _storeId = storeId;
    QMetaObject::invokeMethod(
        this, [this] { startEvaluation(this); }, Qt::QueuedConnection);
}

// Minutes are counted from the shop's midnight. With closing at 21:00 (1260), 20:30 (1230) leaves
// 30 minutes, armed as 1801 seconds; 21:10 gives -10, which nextDay turns into 1430. An earlier
// timer is stopped first, so an unreadable closing time leaves none armed.
void DaySummaryWatcher::armClosingTimer(Instant shopNow, const QString &closingTime, bool nextDay)
{
    _timer->stop();
    const std::optional<ClockTime> closing = parseClockTime(closingTime);
    if (!closing)
        return;
    int minutesLeft = closing->hour * 60 + closing->minute - minutesIntoShopDay(shopNow);
    if (minutesLeft <= 0 && nextDay)
        minutesLeft += kMinutesPerDay;
    if (minutesLeft <= 0)
        return;
    // The extra second keeps the timer from firing just short of closing, when the day would not
    // be due yet.
    _timer->start(std::chrono::seconds(minutesLeft * 60 + 1));
}

QCoro::Task<> DaySummaryWatcher::evaluate()
{
    // Everything up to here is synchronous, so no second evaluation can slip in before the flag.
    if (_busy)
        co_return;
    // A copy, since the session can change during the waits below and the country is read after
    // the first of them.
    const std::optional<UserInfo> user = _app.auth->user();
    if (!user || !user->hasAnyRole({Role::owner, Role::admin}) || !_app.daySummaryPrefs)
        co_return;
    const DaySummaryPrefs &prefs = *_app.daySummaryPrefs;
    if (!prefs.isEnabled())
        co_return;
    const QString closingTime = prefs.closingTime();
    // Fixed before the waits, so the day is marked as seen for the store that was checked, even if
    // another is active by then.
    const std::optional<QString> storeId = _app.auth->activeStoreId();
    const QString zone = shopTimeZone(user->organizationTimezone, user->country);
    const Instant shopNow = localNow(*_app.clock, zone);
    if (!shouldShowDaySummary(closingTime, prefs.seenDate(storeId), shopNow)) {
        // Before closing, the closing time wakes the till; after a summary already seen, the next
        // day's closing time does, so that a till left open overnight still shows it.
        armClosingTimer(shopNow, closingTime, true);
        co_return;
    }

    // The watcher can be destroyed during either wait; members may be touched afterwards only once
    // self has been checked.
    QPointer<DaySummaryWatcher> self(this);
    _busy = true;
    bool shown = false;
    try {
        DayRange today = todayRange(*_app.clock, zone);
        ApiClient &client = *_app.api;
        const std::optional<DayTakings> takings =
            co_await loadDayTakings(client, std::move(today.from), std::move(today.to));
        if (!self)
            co_return;
        if (takings) {
            const ReportSummary &summary = takings->summary;
            // Net profit is used when the report has it, otherwise the total profit.
            DaySummaryData figures{.storeName = storeNameOf(*_app.auth),
                                   .date = shopNow,
                                   .revenue = summary.totalRevenue,
                                   .saleCount = summary.saleCount,
                                   .profit = summary.netProfit.value_or(summary.totalProfit),
                                   .untrackedRevenue = summary.untrackedRevenue,
                                   .due = takings->due,
                                   .country = user->country};
            QWidget *context = this;
            // Held apart from the till: the day is marked seen even if the till has gone since,
            // but not once the program itself has been torn down.
            const QPointer<DaySummaryPrefs> seen(_app.daySummaryPrefs);
            co_await showDaySummarySheet(context, _app, _router, std::move(figures));
            // Uses the shop time from before the wait: a sheet left open past midnight marks the
            // day it showed, not the new one.
            if (seen)
                seen->markSeen(shopDateKey(shopNow), storeId);
            shown = true;
        }
    } catch (...) {
        // Nothing shown and nothing marked: the next trigger asks again.
        ErrorReporter::report(std::current_exception(), QStringLiteral("DaySummaryWatcher.check"));
    }
    if (!self)
        co_return;
    _busy = false;
    // Reads the clock again because the sheet may have been open for hours. Closed at 08:00 with
    // closing at 21:00, it arms 780 minutes for the same day.
    if (shown)
        armClosingTimer(localNow(*_app.clock, zone), closingTime, true);
}

} // namespace corvanta
