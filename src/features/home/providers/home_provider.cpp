/*
 * Gathers the figures of the home dashboard and combines them with sales still waiting in the
 * outbox. fetchAll() starts the requests the access rights allow, awaits them in turn and keeps an
 * outcome only while its ticket is the newest, so an overtaken load cannot overwrite a later one.
 * The day-close check, error slots, queued takings and closing timer follow in that order. Outbox
 * watches feed onQueued() and onPendingCount(), and a shrinking queue triggers another load.
 * Listeners learn of new state through changed().
 */
#include "features/home/providers/home_provider.h"

#include "core/db/app_database.h"
#include "core/observability/error_reporter.h"
#include "core/offline/cached_products.h"
#include "core/providers/settled.h"
#include "core/services/book_figures_api.h"
#include "core/services/day_summary_prefs.h"
#include "core/shop/shop_time.h"

#include <QPointer>
#include <QTimer>

#include <utility>

namespace corvanta {

namespace {

// An empty optional means the request was not made. A settled task carries its failure as a value
// instead of throwing, so one failed request does not stop the others from being read.
template <typename T>
using Pending = std::optional<QCoro::Task<Settled<T>>>;

// The week of the top sellers: the last seven shop days, today's start moved back six days.
QString weekStartOf(const QString &todayStart)
{
    // Six days back plus today makes seven. A start that cannot be parsed is returned unchanged,
    // which narrows the range to today.
    const std::optional<Instant> start = parseIsoInstant(todayStart);
    return start ? isoUtcString(*start - std::chrono::days(6)) : todayStart;
}

// Reports a failure and hands it on, so that it can fill an error slot.
std::exception_ptr reported(const std::exception_ptr &error, const char *what)
{
    // A null error passes through unreported, so callers can assign the result whether or not the
    // request failed.
    if (error)
        ErrorReporter::report(error, QStringLiteral("home: ") + QLatin1String(what));
    return error;
}

} // namespace

// The catalog and the preferences may be null; the client and the clock are kept by reference and
// must outlive the provider. Nothing is loaded until fetchAll() is called.
HomeProvider::HomeProvider(ApiClient &client, CachedProducts *catalog, const DaySummaryPrefs *prefs,
                           const Clock &clock, QString shopTimeZone, Access access, QObject *parent)
    : QObject(parent)
    , _client(client)
    , _catalog(catalog)
    , _prefs(prefs)
    , _clock(clock)
    , _shopTimeZone(std::move(shopTimeZone))
    , _access(access)
    , _reports(client)
    , _sales(client)
    , _dayCloseApi(client)
    , _closingTimer(new QTimer(this))
{
    // Fires once at closing time; the reload then finds pastClosing() true and asks for the day
    // close. Each finished load arms it again.
    _closingTimer->setSingleShot(true);
    connect(_closingTimer, &QTimer::timeout, this, [this] { fetchAll(); });
}

bool HomeProvider::hasAnyError() const
{
    return _summaryError || _recentError || _stockError || _topError;
}

std::optional<std::chrono::milliseconds> HomeProvider::closingTimerInterval() const
{
    if (!_closingTimer->isActive())
        return std::nullopt;
    // The full length the timer was started with, not the time that remains.
    return std::chrono::milliseconds(_closingTimer->interval());
}

Instant HomeProvider::shopNow() const
{
    return localNow(_clock, _shopTimeZone);
}

bool HomeProvider::pastClosing() const
{
    return isPastClosingTime(shopNow(), _closingTime);
}

bool HomeProvider::hasSalesToday() const
{
    // Queued sales count too: 0 on the server and 2 in the queue make a day with sales. Without a
    // loaded summary the answer is false.
    return _summary && _summary->saleCount + _queuedShown.count > 0;
}

bool HomeProvider::dayNotClosed() const
{
    // Needs a loaded day-close state with no close in it; while the state is unknown, no warning
    // appears.
    return _access.isManager && pastClosing() && hasSalesToday() && _dayClose && !_dayClose->close;
}

QList<AttentionRow> HomeProvider::attentionRows() const
{
    AttentionInput input;
    input.pendingCount = _pendingCount;
    input.dayNotClosed = dayNotClosed();
    // Each part is filled only when the user has the right to it and its figures have loaded;
    // otherwise it stays unset rather than zero.
    if (_access.canSell && _customerStats) {
        input.dues = AttentionInput::Dues{_customerStats->customersWithDue,
                                          _customerStats->totalDue + _queuedShown.creditDue};
    }
    if (_access.canManageProducts && _lowStockCount)
        input.stock = AttentionInput::Stock{*_lowStockCount, _outOfStockCount.value_or(0)};
    if (_access.canManageProducts && _purchaseSummary)
        input.supplierOutstanding = _purchaseSummary->outstandingTotal;
    return buildAttention(input);
}

QCoro::Task<> HomeProvider::fetchAll()
{
    QPointer<HomeProvider> self(this);
    // Starting a newer load makes this ticket outdated, which the isLatest() checks below rely on.
    const LoadStatus::Ticket ticket = _status.begin();
    Q_EMIT changed();
    // Remembers the queue as it was before any request, for the comparison at the end of the load.
    const QueuedTakings startSnapshot = _queuedLatest;
    const DayRange today = todayRange(_clock, _shopTimeZone);
    const QString shopDate = shopDateKey(shopNow());
    // Recent sales, customer, stock and purchase figures are not dropped here, since their
    // requests carry no day range.
    if (_figuresDate != shopDate) {
        // Yesterday's figures never stand under today's date, not even when today's load fails.
        _summary.reset();
        _todaySaleCount.reset();
        _trend.reset();
        _topProducts.reset();
        _dayClose.reset();
        _figuresDate = shopDate;
    }
    const std::optional<QString> from = today.from;
    const std::optional<QString> to = today.to;
    const std::optional<QString> weekStart = weekStartOf(today.from);
    // Read at each load, so a changed closing time takes effect with the next one.
    _closingTime = _prefs ? _prefs->closingTime() : DaySummaryPrefs::kDefaultClosingTime;

    // Every request starts now; they are awaited one after the other.
    Pending<ReportSummary> summaryTask;
    Pending<QList<DailyTrendDay>> trendTask;
    Pending<QList<TopProduct>> topTask;
    if (_access.isManager) {
        summaryTask.emplace(settled(_reports.getSummary(from, to)));
        trendTask.emplace(settled(_reports.getDailyTrend()));
        topTask.emplace(settled(_reports.getTopProducts(weekStart, to)));
    }
    Pending<CustomerStats> statsTask;
    Pending<Paginated<Sale>> recentTask;
    Pending<Paginated<Sale>> countTask;
    if (_access.canSell) {
        statsTask.emplace(settled(getCustomerStats(_client)));
        SalesApiService::PageQuery newest;
        newest.limit = kRecentRows;
        recentTask.emplace(settled(_sales.getSales(newest)));
        // Managers get today's count from the summary. For others the total of today's sales page
        // supplies it, and one row is enough because the rows themselves are not used.
        if (!_access.isManager) {
            SalesApiService::PageQuery todays;
            todays.limit = 1;
            todays.from = from;
            todays.to = to;
            countTask.emplace(settled(_sales.getSales(todays)));
        }
    }
    Pending<CatalogPage> stockTask;
    Pending<StockPurchaseSummary> purchasesTask;
    if (_access.canManageProducts) {
        if (_catalog)
            stockTask.emplace(settled(
                _catalog->find({.stockStatus = StockStatusFilter::alerts, .limit = kStockRows})));
        purchasesTask.emplace(
            settled(getStockPurchaseSummary(_client, std::nullopt, std::nullopt)));
    }

    std::exception_ptr summarySlot;
    std::exception_ptr recentSlot;
    std::exception_ptr stockSlot;
    std::exception_ptr topSlot;
    // Each outcome is kept only while this load is the newest; a failure never clears a field.
    if (summaryTask) {
        // The provider can be destroyed during any of these waits, so each one is followed by a
        // check of self before a member is read or written.
        Settled<ReportSummary> outcome = co_await std::move(*summaryTask);
        if (!self)
            co_return;
        summarySlot = reported(outcome.error, "summary");
        if (outcome.value && _status.isLatest(ticket))
            _summary = outcome.value;
    }
    if (trendTask) {
        Settled<QList<DailyTrendDay>> outcome = co_await std::move(*trendTask);
        if (!self)
            co_return;
        // Trend, customer statistics and purchase summary have no error slot; their failures are
        // only reported.
        reported(outcome.error, "trend");
        if (outcome.value && _status.isLatest(ticket))
            _trend = outcome.value;
    }
    if (topTask) {
        Settled<QList<TopProduct>> outcome = co_await std::move(*topTask);
        if (!self)
            co_return;
        topSlot = reported(outcome.error, "top products");
        if (outcome.value && _status.isLatest(ticket))
            _topProducts = outcome.value;
    }
    if (statsTask) {
        Settled<CustomerStats> outcome = co_await std::move(*statsTask);
        if (!self)
            co_return;
        reported(outcome.error, "customer stats");
        if (outcome.value && _status.isLatest(ticket))
            _customerStats = outcome.value;
    }
    if (recentTask) {
        Settled<Paginated<Sale>> outcome = co_await std::move(*recentTask);
        if (!self)
            co_return;
        recentSlot = reported(outcome.error, "recent sales");
        if (outcome.value && _status.isLatest(ticket))
            _recentSales = outcome.value->items;
    }
    if (countTask) {
        Settled<Paginated<Sale>> outcome = co_await std::move(*countTask);
        if (!self)
            co_return;
        // Shares the slot with the summary without conflict, because one request is made for
        // managers only and the other for everyone else who can sell.
        if (outcome.error)
            summarySlot = reported(outcome.error, "today's count");
        if (outcome.value && _status.isLatest(ticket))
            _todaySaleCount = outcome.value->total;
    }
    if (stockTask) {
        Settled<CatalogPage> outcome = co_await std::move(*stockTask);
        if (!self)
            co_return;
        stockSlot = reported(outcome.error, "low stock");
        if (outcome.value && _status.isLatest(ticket))
            applyStockPage(outcome.value->items, outcome.value->meta.lowStockCount,
                           outcome.value->meta.outOfStockCount);
    }
    if (purchasesTask) {
        Settled<StockPurchaseSummary> outcome = co_await std::move(*purchasesTask);
        if (!self)
            co_return;
        reported(outcome.error, "purchase summary");
        if (outcome.value && _status.isLatest(ticket))
            _purchaseSummary = outcome.value;
    }
    // An overtaken load ends here without touching errors, timer or listeners; the newer load
    // takes care of them.
    if (!_status.isLatest(ticket))
        co_return;

    // Comes after the other figures because hasSalesToday() needs the summary just loaded.
    co_await fetchDayClose(ticket);
    if (!self || !_status.isLatest(ticket))
        co_return;

    // An error is shown only where no figure stands, so a failed refresh over earlier figures
    // leaves those in place.
    _summaryError = _summary || _todaySaleCount ? nullptr : summarySlot;
    _recentError = _recentSales ? nullptr : recentSlot;
    _stockError = _lowStockItems ? nullptr : stockSlot;
    _topError = _topProducts ? nullptr : topSlot;
    // Ends the load even when single requests failed; those failures live in the error slots.
    _status.succeed();
    if (!summarySlot) {
        // A sale sent while this load ran stays counted until a load that started after it.
        const QueuedTakings settledTakings =
            startSnapshot.count > _queuedLatest.count ? startSnapshot : _queuedLatest;
        _queuedShown = settledTakings;
    }
    armClosingTimer();
    Q_EMIT changed();
    // The flag is cleared before the new load starts, so one request for a reload leads to one
    // further load.
    if (std::exchange(_reloadAfterLoad, false))
        fetchAll();
}

QCoro::Task<> HomeProvider::fetchDayClose(LoadStatus::Ticket ticket)
{
    QPointer<HomeProvider> self(this);
    // Outside these conditions no request is made, and an earlier answer is dropped so that it
    // cannot raise the warning.
    if (!(_access.isManager && pastClosing() && hasSalesToday())) {
        _dayClose.reset();
        co_return;
    }
    const DayRange today = todayRange(_clock, _shopTimeZone);
    const QString businessDate = shopDateKey(shopNow());
    const std::optional<QString> from = today.from;
    const std::optional<QString> to = today.to;
    try {
        DayCloseState state = co_await _dayCloseApi.getDayClose(businessDate, from, to);
        if (self && _status.isLatest(ticket))
            _dayClose = std::move(state);
    } catch (...) {
        // A failure leaves the previous state as it is. Nothing here touches a member, so self
        // needs no check.
        ErrorReporter::report(std::current_exception(), QStringLiteral("home: day close"));
    }
}

void HomeProvider::armClosingTimer()
{
    // Stopped first, so the early returns below leave no timer from an earlier load running.
    _closingTimer->stop();
    if (!_access.isManager)
        return;
    const std::optional<ClockTime> closing = parseClockTime(_closingTime);
    if (!closing)
        return;
    // Closing at 22:00 is minute 1320; at 21:30, minute 1290, 30 minutes are left and the timer
    // runs 30 * 60 + 1 = 1801 seconds. The extra second puts the reload past the closing minute.
    const int minutesLeft = closing->hour * 60 + closing->minute - minutesIntoShopDay(shopNow());
    if (minutesLeft <= 0)
        return;
    _closingTimer->start(std::chrono::seconds(minutesLeft * 60 + 1));
}

void HomeProvider::applyStockPage(const QList<Product> &items, qint64 low, qint64 out)
{
    // The counts come from the page's meta and not from the list, whose length is limited by
    // kStockRows.
    _lowStockItems = items;
    _lowStockCount = low;
    _outOfStockCount = out;
}

QCoro::Task<> HomeProvider::refreshStock()
{
    // Reloads the stock alone, outside the load status, so no loading state is shown. Success
    // clears the stock error; failure keeps the rows already there.
    if (!_access.canManageProducts || !_catalog)
        co_return;
    QPointer<HomeProvider> self(this);
    try {
        const CatalogQuery query{.stockStatus = StockStatusFilter::alerts, .limit = kStockRows};
        const CatalogPage page = co_await _catalog->find(query);
        if (!self)
            co_return;
        applyStockPage(page.items, page.meta.lowStockCount, page.meta.outOfStockCount);
        _stockError = nullptr;
        Q_EMIT changed();
    } catch (...) {
        ErrorReporter::report(std::current_exception(), QStringLiteral("home: refresh stock"));
    }
}

void HomeProvider::onQueued(const QueuedTakings &takings)
{
    _queuedLatest = takings;
    // With 3 shown, a queue of 2 keeps the 3 and asks for a load, while a queue of 4 is shown at
    // once.
    if (_queuedLatest.count < _queuedShown.count) {
        // Sent sales leave the queue: the server's figures have them only from a load that
        // started after that, so the queue's count stays shown until such a load ends.
        if (_status.loading())
            _reloadAfterLoad = true;
        else
            fetchAll();
        return;
    }
    _queuedShown = _queuedLatest;
    Q_EMIT changed();
}

void HomeProvider::watchOutbox(AppDatabase &database, const std::optional<QString> &storeId)
{
    auto *pending = database.watchPendingCount(this);
    connect(pending, &DbWatchBase::changed, this,
            [this, pending] { onPendingCount(pending->value().value_or(0)); });
    // Without a store only the pending count is watched, and the queued takings receive no
    // updates.
    if (!storeId)
        return;
    // The day's start is taken at every run: after midnight yesterday's sales drop out.
    auto *queued = database.watchQueuedSalesSince(
        *storeId, [this] { return shopDayStartedAt(_clock, _shopTimeZone); }, this);
    connect(queued, &DbWatchBase::changed, this,
            [this, queued] { onQueued(queued->value().value_or(QueuedTakings())); });
}

void HomeProvider::onPendingCount(int count)
{
    // Listeners are not notified when the watch reports the same count again.
    if (count == _pendingCount)
        return;
    _pendingCount = count;
    Q_EMIT changed();
}

} // namespace corvanta
