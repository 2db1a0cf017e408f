/*
 * Holds the state of the activity screen: five tabs with their rows and pages, shared search, date
 * and type filters, and today's figures. Each setter changes the state, puts the affected tabs
 * back on page 1 and calls fetch, which loads only the active tab. A ticket from the load status
 * marks the newest load, so a slow older answer cannot overwrite newer rows. The figures load
 * separately under their own status. Listeners learn of all this through the one changed signal.
 */
#include "features/activity/providers/activity_provider.h"

#include "core/i18n/translator.h"
#include "core/network/error_message.h"
#include "core/observability/error_reporter.h"
#include "core/shop/period_filter.h"
#include "core/shop/shop_time.h"

#include <QPointer>

namespace corvanta {

namespace activity_filters {

// Sales know only completed and voided, so the stock words are translated: "SALE" becomes
// "COMPLETED" and "RETURN" becomes "VOIDED". Any other type leaves sales unfiltered.
std::optional<QString> salesStatus(const QString &type)
{
    if (type == u"SALE" || type == u"COMPLETED")
        return QStringLiteral("COMPLETED");
    if (type == u"RETURN" || type == u"VOIDED")
        return QStringLiteral("VOIDED");
    return std::nullopt;
}

// The opposite translation, from sales words to stock words. Customer types and "all" give no
// filter, and every remaining type is passed on unchanged as a stock type.
std::optional<QString> stockType(const QString &type)
{
    if (type == u"COMPLETED")
        return QStringLiteral("SALE");
    if (type == u"VOIDED")
        return QStringLiteral("RETURN");
    if (type == u"all" || type == u"CREDIT" || type == u"PAYMENT")
        return std::nullopt;
    return type;
}

std::optional<QString> customerType(const QString &type)
{
    if (type == u"CREDIT" || type == u"PAYMENT")
        return type;
    return std::nullopt;
}

// Picks the record kinds that can match the type. "all" gives "sales,adjustments,customers",
// "SALE" gives "sales", "RETURN" gives "sales,adjustments" and "PAYMENT" gives "customers".
QString feedSources(const QString &type)
{
    QStringList sources;
    if (type == u"all" || type == u"SALE" || type == u"RETURN")
        sources.append(QStringLiteral("sales"));
    if (type != u"CREDIT" && type != u"PAYMENT" && type != u"SALE")
        sources.append(QStringLiteral("adjustments"));
    if (type == u"all" || type == u"CREDIT" || type == u"PAYMENT")
        sources.append(QStringLiteral("customers"));
    return sources.join(u',');
}

// For "SALE", "CREDIT" and "PAYMENT" the feed does not ask for adjustments, so there is nothing to
// filter. "RETURN" does ask for them and passes through stockType as "RETURN".
std::optional<QString> feedAdjustmentType(const QString &type)
{
    if (type == u"all" || type == u"SALE" || type == u"CREDIT" || type == u"PAYMENT")
        return std::nullopt;
    return stockType(type);
}

} // namespace activity_filters

namespace {

// These names are the keys of _tabs and are compared as text in loadTab, clearRows and
// activeTabIsEmpty. A new tab needs a branch in each of them.
const QStringList kTabs{QStringLiteral("all"), QStringLiteral("sales"), QStringLiteral("stock"),
                        QStringLiteral("customers"), QStringLiteral("discounts")};

} // namespace

ActivityProvider::ActivityProvider(ApiClient &client, const Translator &translator,
                                   const Clock &clock, QString timeZone, QObject *parent)
    : QObject(parent)
    , _activity(client)
    , _salesApi(client)
    , _translator(translator)
    , _clock(clock)
    , _timeZone(std::move(timeZone))
{
    // The entries must exist before the first fetch, which reads the active tab's page, and
    // setPage refuses a tab that has none.
    for (const QString &tab : kTabs)
        _tabs.insert(tab, Tab{});
    fetch();
    fetchInsights();
}

// Counts the date and type filters only; a search text does not make this true.
bool ActivityProvider::hasActiveFilters() const
{
    return _dateFilter != u"all" || _typeFilter != u"all";
}

bool ActivityProvider::activeTabIsEmpty() const
{
    if (_activeTab == u"all")
        return _feed.isEmpty();
    if (_activeTab == u"sales")
        return _sales.isEmpty();
    if (_activeTab == u"stock")
        return _stock.isEmpty();
    if (_activeTab == u"customers")
        return _customers.isEmpty();
    if (_activeTab == u"discounts")
        return _events.isEmpty();
    return true;
}

// Identifies what the active tab's rows answer to. The unit separator keeps neighbouring texts
// from running together: page 2, search "tea", date "all" and type "SALE" stay four distinct
// parts. The tab's name is left out because _shownKeys already stores one key for each tab.
QString ActivityProvider::queryKey() const
{
    return QStringList{QString::number(_tabs.value(_activeTab).page), _search, _dateFilter,
                       _typeFilter}
        .join(QChar(0x1F));
}

QCoro::Task<> ActivityProvider::loadTab(QString tab, ActivityApiService::Period period,
                                        LoadStatus::Ticket ticket)
{
    using namespace activity_filters;
    // Copied before the first wait, so one request uses one set of filters even if a setter runs
    // meanwhile.
    const QString search = _search;
    const QString type = _typeFilter;
    // The provider may be destroyed while a request is under way. The pointer then turns null, and
    // no member may be touched after the wait until it has been tested.
    QPointer<ActivityProvider> self(this);
    // Each branch writes its rows only while its load is still the newest.
    if (tab == u"all") {
        ActivityApiService::FeedQuery query{.period = period,
                                            .search = search,
                                            .sources = feedSources(type),
                                            .salesStatus = salesStatus(type),
                                            .adjustmentType = feedAdjustmentType(type),
                                            .customerTxType = customerType(type)};
        auto page = co_await _activity.getFeed(std::move(query));
        if (self && _status.isLatest(ticket)) {
            _feed = page.items;
            _tabs[tab].totalPages = int(page.totalPages);
        }
    } else if (tab == u"sales") {
        // This query takes its status as plain text, so "no filter" becomes an empty text instead
        // of an empty optional.
        SalesApiService::PageQuery query{.limit = ActivityApiService::kPageSize,
                                         .page = period.page,
                                         .search = search,
                                         .status = salesStatus(type).value_or(QString()),
                                         .from = period.from,
                                         .to = period.to};
        auto page = co_await _salesApi.getSales(std::move(query));
        if (self && _status.isLatest(ticket)) {
            _sales = page.items;
            _tabs[tab].totalPages = int(page.totalPages);
        }
    } else if (tab == u"stock") {
        const std::optional<QString> kind = stockType(type);
        auto page = co_await _activity.getStockAdjustments(period, search, kind);
        if (self && _status.isLatest(ticket)) {
            _stock = page.items;
            _tabs[tab].totalPages = int(page.totalPages);
        }
    } else if (tab == u"customers") {
        const std::optional<QString> kind = customerType(type);
        auto page = co_await _activity.getCustomerTransactions(period, search, kind);
        if (self && _status.isLatest(ticket)) {
            _customers = page.items;
            _tabs[tab].totalPages = int(page.totalPages);
        }
    } else if (tab == u"discounts") {
        // Sale events take neither search nor type, which is why setSearch and setTypeFilter leave
        // this tab's page alone.
        auto page = co_await _activity.getSaleEvents(period);
        if (self && _status.isLatest(ticket)) {
            _events = page.items;
            _tabs[tab].totalPages = int(page.totalPages);
        }
    }
}

QCoro::Task<> ActivityProvider::fetch()
{
    QPointer<ActivityProvider> self(this);
    // Makes every earlier load outdated. The tab and the key are noted right after it, so that
    // they describe this request and not a later state.
    const LoadStatus::Ticket ticket = _status.begin();
    const QString tab = _activeTab;
    const QString key = queryKey();
    // Sent before the request goes out, so that listeners can show the load as begun.
    Q_EMIT changed();

    // The date filter is resolved against the shop's local time at each load, so a period such as
    // a day moves on with the clock.
    const PeriodBounds bounds = periodBounds(_dateFilter, localNow(_clock, _timeZone));
    const ActivityApiService::Period period{
        .page = _tabs.value(tab).page, .from = bounds.from, .to = bounds.to};
    std::exception_ptr failure;
    try {
        co_await loadTab(tab, period, ticket);
    } catch (...) {
        // Kept instead of handled on the spot, so that the checks below for a destroyed provider
        // and a newer load cover success and failure alike.
        failure = std::current_exception();
    }
    if (!self)
        co_return;
    // Stands before the newest-load check, so the failure of an overtaken load is still reported
    // although the screen ignores it.
    if (failure)
        ErrorReporter::report(failure, QStringLiteral("activity: fetch"));
    if (!_status.isLatest(ticket))
        co_return;
    // From here on this load is the newest. The setters that change the tab, a filter or the page
    // start a new fetch, so _activeTab is still the tab that was loaded, and the helpers that use
    // it act on the right rows.
    if (!failure) {
        _status.succeed();
        _shownKeys.insert(tab, key);
    } else if (activeTabIsEmpty() || _shownKeys.value(tab) != key) {
        // Rows of another period, type, search or page never stand under the new ones.
        clearRows();
        // Without a key the tab counts as showing nothing, so a later failure cannot pass for a
        // failed reload of known rows.
        _shownKeys.remove(tab);
        const QString fallback = _translator.tr(QStringLiteral("common.error"));
        _status.fail(writeErrorMessage(_translator, failure, fallback));
    } else {
        // The rows on screen answer this same query, as after a failed refresh, so they stay and
        // no message is set.
        _status.fail(std::nullopt);
    }
    Q_EMIT changed();
}

void ActivityProvider::clearRows()
{
    if (_activeTab == u"all")
        _feed.clear();
    else if (_activeTab == u"sales")
        _sales.clear();
    else if (_activeTab == u"stock")
        _stock.clear();
    else if (_activeTab == u"customers")
        _customers.clear();
    else if (_activeTab == u"discounts")
        _events.clear();
}

// Unlike fetch, a failure here is only reported: the figures keep their last values and no signal
// is sent. An outdated answer is dropped before any figure is written.
QCoro::Task<> ActivityProvider::fetchInsights()
{
    QPointer<ActivityProvider> self(this);
    const LoadStatus::Ticket ticket = _insightsStatus.begin(true);
    try {
        const ActivityInsightsData data = co_await _activity.getInsights();
        if (!self || !_insightsStatus.isLatest(ticket))
            co_return;
        _totalSalesToday = data.totalSalesToday;
        _movementsToday = data.movementsToday;
        _alertsToday = data.alertsToday;
        Q_EMIT changed();
    } catch (...) {
        ErrorReporter::report(std::current_exception(), QStringLiteral("activity: insights"));
    }
}

QCoro::Task<> ActivityProvider::refresh()
{
    // Both tasks start running when called, so the two requests are under way together, and the
    // waits below only join them.
    auto rows = fetch();
    auto figures = fetchInsights();
    co_await std::move(rows);
    co_await std::move(figures);
}

// Only the page goes back to 1; totalPages keeps its old value until the next load succeeds.
void ActivityProvider::resetPages(const QStringList &tabs)
{
    for (const QString &tab : tabs)
        _tabs[tab].page = 1;
}

void ActivityProvider::setActiveTab(const QString &tab)
{
    if (tab == _activeTab)
        return;
    _activeTab = tab;
    // "all" is left out, so the merged feed keeps its place. Someone on its page 3 who opens the
    // sales tab and comes back gets page 3 again, while sales starts at page 1.
    resetPages({QStringLiteral("sales"), QStringLiteral("stock"), QStringLiteral("customers"),
                QStringLiteral("discounts")});
    fetch();
}

void ActivityProvider::setSearch(const QString &text)
{
    if (text == _search)
        return;
    _search = text;
    resetPages({QStringLiteral("all"), QStringLiteral("sales"), QStringLiteral("stock"),
                QStringLiteral("customers")});
    fetch();
}

void ActivityProvider::setDateFilter(const QString &value)
{
    if (value == _dateFilter)
        return;
    _dateFilter = value;
    // Every tab's request carries the period, so all five start over, sale events included.
    resetPages(kTabs);
    fetch();
}

void ActivityProvider::setTypeFilter(const QString &value)
{
    if (value == _typeFilter)
        return;
    _typeFilter = value;
    resetPages({QStringLiteral("all"), QStringLiteral("sales"), QStringLiteral("stock"),
                QStringLiteral("customers")});
    fetch();
}

void ActivityProvider::setPage(const QString &tab, int page)
{
    // The unknown tab is refused first because _tabs[tab] below would otherwise create an entry
    // for it.
    if (!_tabs.contains(tab) || _tabs.value(tab).page == page)
        return;
    _tabs[tab].page = page;
    fetch();
}

void ActivityProvider::clearFilters()
{
    // All three are set directly, followed by one fetch; going through the setters could start a
    // load for each. The fetch runs even when nothing was filtered.
    _search.clear();
    _typeFilter = QStringLiteral("all");
    _dateFilter = QStringLiteral("all");
    resetPages(kTabs);
    fetch();
}

void ActivityProvider::resetForStoreSwitch()
{
    // The old store's rows and keys go before the reload, so a failed load finds an empty tab and
    // shows its message instead of keeping another store's rows. The tab, its page and the filters
    // stay as they were.
    _feed.clear();
    _sales.clear();
    _stock.clear();
    _customers.clear();
    _events.clear();
    _shownKeys.clear();
    _status.forgetLoaded();
    // Starts both loads with new tickets, so late answers for the previous store are dropped.
    refresh();
}

} // namespace corvanta
