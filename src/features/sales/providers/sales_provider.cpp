/*
 * Holds one page of the sales list and asks for it anew when the search, a filter or the page
 * changes. The setters record the new value, go back to page 1 (except setPage()) and start
 * fetch(), which builds the query from the fields, waits and publishes through changed(). Loads
 * may overlap: the ticket lets only the latest one write its result, and _shownKey remembers which
 * query the rows belong to.
 */
#include "features/sales/providers/sales_provider.h"

#include "core/i18n/translator.h"
#include "core/network/error_message.h"
#include "core/observability/error_reporter.h"
#include "core/shop/period_filter.h"
#include "core/shop/shop_time.h"

#include <QPointer>

namespace corvanta {

namespace {

// Screens the date given to the constructor; an unknown value leaves _dateFilter at "all".
bool isKnownPeriod(const QString &value)
{
    return value == u"today" || value == u"yesterday" || value == u"thisWeek" ||
           value == u"thisMonth";
}

} // namespace

SalesProvider::SalesProvider(ApiClient &client, const Translator &translator, const Clock &clock,
                             QString timeZone, const QString &date, QObject *parent)
    : QObject(parent)
    , _api(client)
    , _translator(translator)
    , _clock(clock)
    , _timeZone(std::move(timeZone))
{
    if (isKnownPeriod(date))
        _dateFilter = date;
    startFetch();
}

// The search text does not count here, although clearFilters() empties it too.
bool SalesProvider::hasActiveFilters() const
{
    return _statusFilter != u"all" || _dateFilter != u"all";
}

// Page 2 of the search "tea" for today gives "2", "tea", "all" and "today", joined by the control
// character 0x1F to keep the parts apart.
QString SalesProvider::queryKey() const
{
    return QStringList{QString::number(_page), _search, _statusFilter, _dateFilter}.join(
        QChar(0x1F));
}

void SalesProvider::startFetch()
{
    // fetch() catches everything itself.
    fetch();
}

QCoro::Task<> SalesProvider::fetch()
{
    QPointer<SalesProvider> self(this);
    const LoadStatus::Ticket ticket = _status.begin();
    // Taken before the wait, because the fields may change while the request is out.
    const QString key = queryKey();
    Q_EMIT changed();

    const PeriodBounds bounds = periodBounds(_dateFilter, localNow(_clock, _timeZone));
    // "all" is sent as an empty status, and other values in upper case: "voided" becomes "VOIDED".
    SalesApiService::PageQuery query{.limit = kPageSize,
                                     .page = _page,
                                     .search = _search,
                                     .status = _statusFilter == u"all" ? QString()
                                                                       : _statusFilter.toUpper(),
                                     .from = bounds.from,
                                     .to = bounds.to};
    std::exception_ptr failure;
    std::optional<Paginated<Sale>> answer;
    try {
        answer = co_await _api.getSales(std::move(query));
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self)
        co_return;
    if (failure)
        ErrorReporter::report(failure, QStringLiteral("sales: fetch"));
    if (!_status.isLatest(ticket))
        co_return;
    if (answer) {
        _sales = answer->items;
        _totalPages = int(answer->totalPages);
        _shownKey = key;
        _status.succeed();
    } else if (_sales.isEmpty() || _shownKey != key) {
        // Rows of another search, filter or page never stand under the new ones: the failure
        // shows instead. Only a reload of the same query keeps what it had.
        _sales.clear();
        _shownKey.clear();
        const QString fallback = _translator.tr(QStringLiteral("common.error"));
        _status.fail(writeErrorMessage(_translator, failure, fallback));
    } else {
        // The rows still belong to this query, so they stay and the failure carries no text.
        _status.fail(std::nullopt);
    }
    Q_EMIT changed();
}

void SalesProvider::setSearch(const QString &text)
{
    if (text == _search)
        return;
    _search = text;
    _page = 1;
    startFetch();
}

void SalesProvider::setStatusFilter(const QString &value)
{
    if (value == _statusFilter)
        return;
    _statusFilter = value;
    _page = 1;
    startFetch();
}

void SalesProvider::setDateFilter(const QString &value)
{
    if (value == _dateFilter)
        return;
    _dateFilter = value;
    _page = 1;
    startFetch();
}

void SalesProvider::setPage(int page)
{
    if (page == _page)
        return;
    _page = page;
    startFetch();
}

void SalesProvider::clearFilters()
{
    _search.clear();
    _statusFilter = QStringLiteral("all");
    _dateFilter = QStringLiteral("all");
    _page = 1;
    startFetch();
}

void SalesProvider::resetForStoreSwitch()
{
    // With the rows gone first, a failing load for the new store takes the error branch in fetch()
    // and cannot keep the old store's rows. clearFilters() starts that load.
    _sales.clear();
    _status.forgetLoaded();
    _shownKey.clear();
    clearFilters();
}

} // namespace corvanta
