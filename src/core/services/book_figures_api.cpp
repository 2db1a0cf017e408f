/*
 * Each function sends one GET request, waits for the answer and parses the object in its body into
 * a domain type; no state is kept between calls.
 */
#include "core/services/book_figures_api.h"

#include "core/network/api_client.h"
#include "domain/json_body.h"

namespace corvanta {

QCoro::Task<CustomerStats> getCustomerStats(ApiClient &client)
{
    const QString path = QStringLiteral("/customers/stats");
    ApiRequestOptions options;
    const ApiResponse answer = co_await client.get(path, std::move(options));
    co_return CustomerStats::fromJson(objectBody(answer.data, "stats"));
}

// The bounds are taken by value, so the coroutine owns them across its wait. Each is optional by
// itself: with only `from` given, the query has one entry.
QCoro::Task<StockPurchaseSummary>
getStockPurchaseSummary(ApiClient &client, std::optional<QString> from, std::optional<QString> to)
{
    const QString path = QStringLiteral("/stock-purchases/summary");
    ApiRequestOptions options;
    if (from)
        options.query.append({QStringLiteral("from"), *from});
    if (to)
        options.query.append({QStringLiteral("to"), *to});
    const ApiResponse answer = co_await client.get(path, std::move(options));
    co_return StockPurchaseSummary::fromJson(objectBody(answer.data, "summary"));
}

} // namespace corvanta
