/*
 * Sends the activity feed's GET requests and turns each answer into typed rows or figures. The
 * list requests start from the same page, limit and date parameters, add their own filters, wait
 * for the client and then hand the answer's object to the row type's fromJson. The insights
 * request takes no parameters. Nothing is caught or stored here, so each call stands alone and an
 * exception ends up with whoever awaits the task.
 */
#include "features/activity/data/activity_api_service.h"

#include "core/network/api_client.h"
#include "domain/json_body.h"

namespace corvanta {

namespace {

using Query = QList<std::pair<QString, QString>>;

// The page and limit are sent on every call, the dates only when set. Page 2 with only a start
// date gives page=2, limit=20 and from.
Query pageQuery(const ActivityApiService::Period &period)
{
    Query query{{QStringLiteral("page"), QString::number(period.page)},
                {QStringLiteral("limit"), QString::number(ActivityApiService::kPageSize)}};
    if (period.from)
        query.append({QStringLiteral("from"), *period.from});
    if (period.to)
        query.append({QStringLiteral("to"), *period.to});
    return query;
}

// "all" is the screen's word for no filter, so it is dropped instead of being sent as a type. An
// empty optional has the same effect.
void addTypeAndSearch(Query &query, const std::optional<QString> &type, const QString &search)
{
    if (type && *type != u"all")
        query.append({QStringLiteral("type"), *type});
    if (!search.isEmpty())
        query.append({QStringLiteral("search"), search});
}

// Only an absent value is left out; one that is present but empty is still sent.
void addWhenGiven(Query &query, const char *key, const std::optional<QString> &value)
{
    if (value)
        query.append({QLatin1String(key), *value});
}

} // namespace

QCoro::Task<ActivityInsightsData> ActivityApiService::getInsights() const
{
    const QString path = QStringLiteral("/activity/insights");
    ApiRequestOptions options;
    // No date goes along, so the backend decides what counts as today.
    const ApiResponse answer = co_await _client->get(path, std::move(options));
    co_return ActivityInsightsData::fromJson(objectBody(answer.data, "insights"));
}

// The query is taken by value because the coroutine can outlive the caller's full expression; a
// reference could dangle once the task is suspended.
QCoro::Task<Paginated<ActivityFeedItem>> ActivityApiService::getFeed(FeedQuery query) const
{
    ApiRequestOptions options;
    options.query = pageQuery(query.period);
    // The search is added here and not by addTypeAndSearch, because the feed has no single type:
    // it has one filter for each kind of source.
    if (!query.search.isEmpty())
        options.query.append({QStringLiteral("search"), query.search});
    // Sent on every call, as the comma-separated list of record kinds to merge. The three filters
    // below each narrow one of those kinds.
    options.query.append({QStringLiteral("sources"), query.sources});
    addWhenGiven(options.query, "salesStatus", query.salesStatus);
    addWhenGiven(options.query, "adjustmentType", query.adjustmentType);
    addWhenGiven(options.query, "customerTxType", query.customerTxType);
    const QString path = QStringLiteral("/activity/feed");
    const ApiResponse answer = co_await _client->get(path, std::move(options));
    co_return Paginated<ActivityFeedItem>::fromJson(objectBody(answer.data, "feed"),
                                                    &ActivityFeedItem::fromJson);
}

// Takes a period alone, so sale events can be narrowed by date but not by search or type.
QCoro::Task<Paginated<SaleEvent>> ActivityApiService::getSaleEvents(Period period) const
{
    ApiRequestOptions options;
    options.query = pageQuery(period);
    const QString path = QStringLiteral("/activity/sale-events");
    const ApiResponse answer = co_await _client->get(path, std::move(options));
    co_return Paginated<SaleEvent>::fromJson(objectBody(answer.data, "sale events"),
                                             &SaleEvent::fromJson);
}

QCoro::Task<Paginated<activity::CustomerTransaction>>
ActivityApiService::getCustomerTransactions(Period period, QString search,
                                            std::optional<QString> type) const
{
    ApiRequestOptions options;
    options.query = pageQuery(period);
    // Applied after the paging parameters. With type "CREDIT" and no search, only type=CREDIT is
    // added.
    addTypeAndSearch(options.query, type, search);
    const QString path = QStringLiteral("/activity/customer-transactions");
    const ApiResponse answer = co_await _client->get(path, std::move(options));
    co_return Paginated<activity::CustomerTransaction>::fromJson(
        objectBody(answer.data, "customer transactions"), &activity::CustomerTransaction::fromJson);
}

QCoro::Task<Paginated<StockAdjustment>>
ActivityApiService::getStockAdjustments(Period period, QString search,
                                        std::optional<QString> type) const
{
    ApiRequestOptions options;
    options.query = pageQuery(period);
    // The same two filters as for customer transactions, but the type here names a kind of stock
    // movement.
    addTypeAndSearch(options.query, type, search);
    const QString path = QStringLiteral("/activity/stock-adjustments");
    const ApiResponse answer = co_await _client->get(path, std::move(options));
    co_return Paginated<StockAdjustment>::fromJson(objectBody(answer.data, "stock movements"),
                                                   &StockAdjustment::fromJson);
}

} // namespace corvanta
