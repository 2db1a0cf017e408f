/*
 * Keeps the purchases list in step with its filters. A filter change stores the value, and `fetch`
 * then asks for the page and, where stats are allowed, the period's total under one ticket; an
 * answer whose ticket is no longer the latest is dropped. The today, month and overall figures run
 * under a separate ticket, so changing a filter does not disturb them. The bulk selection is
 * stored apart from the page and carries amounts owed. Coroutines hold a `QPointer` to the
 * provider, because it may be destroyed while they wait.
 */
#include "features/purchases/providers/purchases_provider.h"

#include "features/purchases/utils/pay_selection.h"

#include "core/db/app_database.h"
#include "core/i18n/translator.h"
#include "core/network/error_message.h"
#include "core/observability/error_reporter.h"
#include "core/shop/money.h"
#include "core/shop/shop_time.h"
#include "core/sync/sync_engine.h"

#include <QPointer>

#include <QCoroFuture>

namespace corvanta {

namespace {

// Zero-pads the date so the text has a fixed width: 2024, 3, 5 with midnight gives
// 2024-03-05T00:00:00.000Z.
QString isoText(qint64 year, int month, int day, const char *time)
{
    return QString::asprintf("%04lld-%02d-%02dT%s", static_cast<long long>(year), month, day, time);
}

} // namespace

PurchasesProvider::PurchasesProvider(ApiClient &client, const Translator &translator,
                                     const Clock &clock, QString timeZone, bool canSeeStats,
                                     QObject *parent)
    : QObject(parent)
    , _api(client)
    , _translator(translator)
    , _clock(clock)
    , _timeZone(std::move(timeZone))
    , _canSeeStats(canSeeStats)
{
    // Neither task is awaited. QCoro tasks start when called and run on after the returned object
    // is dropped.
    fetch();
    fetchStatic();
}

bool PurchasesProvider::isSelected(const QString &id) const
{
    return selectionHas(_selected, id);
}

// Looks at the loaded page alone, so payable purchases on other pages are not counted.
QList<StockPurchase> PurchasesProvider::payable() const
{
    QList<StockPurchase> found;
    for (const StockPurchase &purchase : _items) {
        if (purchase.outstanding() > 0)
            found.append(purchase);
    }
    return found;
}

bool PurchasesProvider::allPayableSelected() const
{
    const QList<StockPurchase> open = payable();
    // `all_of` is true for an empty list, so without the first test a page with nothing to pay
    // would count as fully selected.
    return !open.isEmpty() && std::all_of(open.begin(), open.end(), [this](const auto &purchase) {
        return isSelected(purchase.id);
    });
}

double PurchasesProvider::selectedTotal() const
{
    return selectionTotal(_selected);
}

bool PurchasesProvider::hasActiveFilters() const
{
    return _preset != u"month" || _statusFilter != u"ALL" || !_search.trimmed().isEmpty();
}

void PurchasesProvider::setPreset(const QString &preset)
{
    if (preset == _preset)
        return;
    _preset = preset;
    _page = 1;
    reload();
}

void PurchasesProvider::applyCustomRange(const QString &from, const QString &to)
{
    _preset = QStringLiteral("custom");
    setCustomRange(from, to);
}

void PurchasesProvider::setCustomRange(const QString &from, const QString &to)
{
    // When the preset is not custom, the dates are stored but `rangeForPreset` does not read them,
    // so the reload asks for the same period as before.
    _customFrom = from;
    _customTo = to;
    _page = 1;
    reload();
}

void PurchasesProvider::setStatusFilter(const QString &status)
{
    if (status == _statusFilter)
        return;
    _statusFilter = status;
    _page = 1;
    reload();
}

void PurchasesProvider::setSearch(const QString &text)
{
    if (text == _search)
        return;
    _search = text;
    _page = 1;
    reload();
}

void PurchasesProvider::setPage(int page)
{
    if (page == _page)
        return;
    _page = page;
    reload();
}

void PurchasesProvider::clearFilters()
{
    _preset = QStringLiteral("month");
    _customFrom.clear();
    _customTo.clear();
    _statusFilter = QStringLiteral("ALL");
    _search.clear();
    _page = 1;
    reload();
}

void PurchasesProvider::reload()
{
    fetch();
}

PurchaseRange PurchasesProvider::rangeForPreset(const QString &preset) const
{
    if (preset == u"custom") {
        // An empty date leaves that side of the period open.
        return {_customFrom.isEmpty() ? std::nullopt : std::optional(_customFrom),
                _customTo.isEmpty() ? std::nullopt : std::optional(_customTo)};
    }
    const CivilTime now = utcFields(localNow(_clock, _timeZone));
    const QString end = isoText(now.year, now.month, now.day, "23:59:59.999Z");
    const char *midnight = "00:00:00.000Z";
    if (preset == u"week") {
        // Seven days with today included: on 3 March 2024 the first day is 26 February. Counting
        // in day numbers carries the step across month and year ends.
        const CivilTime first = civilFromDays(daysFromCivil(now.year, now.month, now.day) - 6);
        return {isoText(first.year, first.month, first.day, midnight), end};
    }
    if (preset == u"month")
        return {isoText(now.year, now.month, 1, midnight), end};
    if (preset == u"year")
        return {isoText(now.year, 1, 1, midnight), end};
    // Today, and also the fallback for a preset name not matched above.
    return {isoText(now.year, now.month, now.day, midnight), end};
}

QCoro::Task<> PurchasesProvider::fetch()
{
    QPointer self(this);
    const LoadStatus::Ticket ticket = _status.begin();
    Q_EMIT changed();
    const PurchaseRange range = rangeForPreset(_preset);
    // The page and its period's total are asked for together.
    QCoro::Task<std::optional<QString>> list = loadPage(range, ticket);
    if (_canSeeStats) {
        QCoro::Task<> summary = loadRangeSummary(range, ticket);
        co_await summary;
        if (!self)
            co_return;
    }
    const std::optional<QString> problem = co_await list;
    // A newer fetch has taken over, and it will settle the status and announce the change.
    if (!self || !_status.isLatest(ticket))
        co_return;
    // A failure with a page on show keeps the page, and what was said before.
    if (!problem)
        _status.succeed();
    else
        _status.fail(_items.isEmpty() ? problem : std::nullopt);
    Q_EMIT changed();
}

QCoro::Task<std::optional<QString>> PurchasesProvider::loadPage(PurchaseRange range,
                                                                LoadStatus::Ticket ticket)
{
    QPointer self(this);
    // Filled in before the first wait, so the request matches the filters its ticket was drawn
    // for, even if they change meanwhile.
    PurchaseQuery query;
    query.page = _page;
    query.limit = kPageSize;
    query.from = range.from;
    query.to = range.to;
    if (_statusFilter != u"ALL")
        query.paymentStatus = _statusFilter;
    if (const QString trimmed = _search.trimmed(); !trimmed.isEmpty())
        query.search = trimmed;
    try {
        Paginated<StockPurchase> answer = co_await _api.getPurchases(query);
        if (self && _status.isLatest(ticket)) {
            _items = std::move(answer.items);
            _total = int(answer.total);
            _totalPages = int(answer.totalPages);
            // Has to follow the replacement of `_items`, since it reads the new page.
            refreshSelection(_selected, _items);
        }
        co_return std::nullopt;
    } catch (...) {
        const std::exception_ptr failure = std::current_exception();
        ErrorReporter::report(failure, QStringLiteral("purchases: load"));
        if (!self)
            co_return std::nullopt;
        co_return writeErrorMessage(_translator, failure,
                                    _translator.tr(QStringLiteral("common.error")));
    }
}

QCoro::Task<> PurchasesProvider::loadRangeSummary(PurchaseRange range, LoadStatus::Ticket ticket)
{
    QPointer self(this);
    try {
        StockPurchaseSummary summary = co_await _api.getSummary(range.from, range.to);
        // Does not announce the change itself; `fetch` does so once the list has come too.
        if (self && _status.isLatest(ticket))
            _range = summary;
    } catch (...) {
        // The last figures stay; the list says what failed.
    }
}

QCoro::Task<> PurchasesProvider::loadSummary(QString preset, LoadStatus::Ticket ticket)
{
    QPointer self(this);
    // An empty preset means the overall figure, asked for without bounds. Of the named ones,
    // anything but today is stored as the month.
    const PurchaseRange range = preset.isEmpty() ? PurchaseRange{} : rangeForPreset(preset);
    try {
        StockPurchaseSummary summary = co_await _api.getSummary(range.from, range.to);
        if (!self || !_staticStatus.isLatest(ticket))
            co_return;
        (preset.isEmpty() ? _overall : preset == u"today" ? _today : _month) = summary;
    } catch (...) {
        // The exception ends here, so one failed figure keeps its old value and does not stop the
        // other two.
        ErrorReporter::report(std::current_exception(), QStringLiteral("purchases: summary"));
    }
}

QCoro::Task<> PurchasesProvider::fetchStatic()
{
    if (!_canSeeStats)
        co_return;
    QPointer self(this);
    const LoadStatus::Ticket ticket = _staticStatus.begin(true);
    // The three figures are asked for together.
    QCoro::Task<> today = loadSummary(QStringLiteral("today"), ticket);
    QCoro::Task<> month = loadSummary(QStringLiteral("month"), ticket);
    QCoro::Task<> overall = loadSummary(QString(), ticket);
    co_await today;
    if (!self)
        co_return;
    co_await month;
    if (!self)
        co_return;
    co_await overall;
    // One signal covers all three figures, after the last of them has finished.
    if (self && _staticStatus.isLatest(ticket))
        Q_EMIT changed();
}

QCoro::Task<> PurchasesProvider::refresh()
{
    QPointer self(this);
    // Both loads are started before either is awaited, so they overlap.
    QCoro::Task<> list = fetch();
    QCoro::Task<> figures = fetchStatic();
    co_await list;
    if (self)
        co_await figures;
}

void PurchasesProvider::resetForStoreSwitch()
{
    // The old store's data goes first, because `clearFilters` starts a fetch that emits `changed`
    // at once, and listeners must not see it then. The empty list also lets a failed load show its
    // error. The new tickets make answers still on their way for the old store stale.
    _items.clear();
    _today.reset();
    _month.reset();
    _overall.reset();
    _range.reset();
    _status.forgetLoaded();
    _selecting = false;
    _selected.clear();
    clearFilters();
    fetchStatic();
}

void PurchasesProvider::select(const StockPurchase &purchase)
{
    // Skips purchases already chosen or fully paid, so an id is held once and with an amount above
    // zero when added.
    if (!isSelected(purchase.id) && purchase.outstanding() > 0)
        _selected.append({purchase.id, purchase.outstanding()});
}

void PurchasesProvider::startSelecting(const std::optional<QString> &id)
{
    _selecting = true;
    for (const StockPurchase &purchase : _items) {
        // Without an id, or with one that is not on the loaded page, selecting starts with nothing
        // added.
        if (id && purchase.id == *id)
            select(purchase);
    }
    Q_EMIT changed();
}

void PurchasesProvider::cancelSelecting()
{
    _selecting = false;
    _selected.clear();
    Q_EMIT changed();
}

void PurchasesProvider::toggleSelected(const QString &id)
{
    if (isSelected(id)) {
        // Removal works for a purchase chosen on another page, while adding needs it on the loaded
        // page, where its amount is read.
        _selected.removeIf([&id](const auto &entry) { return entry.first == id; });
    } else {
        for (const StockPurchase &purchase : _items) {
            if (purchase.id == id)
                select(purchase);
        }
    }
    Q_EMIT changed();
}

void PurchasesProvider::toggleSelectAll()
{
    if (allPayableSelected()) {
        // Empties the whole selection, including purchases chosen on other pages: with A and B
        // payable here and C chosen elsewhere, all three go.
        _selected.clear();
    } else {
        for (const StockPurchase &purchase : payable())
            select(purchase);
    }
    Q_EMIT changed();
}

QCoro::Task<BulkPayResult> PurchasesProvider::paySelected(QString paymentMethod)
{
    QPointer self(this);
    // The ids are copied before the wait, so later changes to the selection do not alter what is
    // sent.
    const QStringList ids = selectionIds(_selected);
    _paying = true;
    Q_EMIT changed();
    BulkPayResult result;
    try {
        result = co_await _api.bulkPay(paymentMethod, ids);
    } catch (...) {
        if (self) {
            _paying = false;
            Q_EMIT changed();
        }
        throw;
    }
    if (!self)
        co_return result;
    // Cleared before the reload, so the fresh page is not matched against purchases just paid.
    // `_paying` stays set until the list and the figures are both back.
    _selecting = false;
    _selected.clear();
    co_await fetch();
    if (!self)
        co_return result;
    co_await fetchStatic();
    if (!self)
        co_return result;
    _paying = false;
    Q_EMIT changed();
    co_return result;
}

void PurchasesProvider::setOutbox(AppDatabase *database, SyncEngine *sync)
{
    _database = database;
    _sync = sync;
}

QCoro::Task<> PurchasesProvider::retryFailed(qint64 rowId)
{
    if (!_database)
        co_return;
    QPointer self(this);
    // Without a sync engine the row is still put back to waiting, but no drain is requested.
    SyncEngine *sync = _sync;
    try {
        const bool waiting = co_await _database->retryFailed(rowId);
        if (self && waiting && sync)
            sync->requestDrain();
    } catch (...) {
        ErrorReporter::report(std::current_exception(), QStringLiteral("purchases: retry outbox"));
    }
}

QCoro::Task<bool> PurchasesProvider::discardFailed(qint64 rowId)
{
    if (!_database)
        co_return false;
    // No catch here, unlike in `retryFailed`: a database failure reaches the caller.
    const bool discarded = co_await _database->discardFailed(rowId);
    co_return discarded;
}

} // namespace corvanta
