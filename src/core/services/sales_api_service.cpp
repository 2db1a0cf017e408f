/*
 * Reads and voids recorded sales over the injected ApiClient. Each method first builds its path
 * and options as locals, then awaits the request, and the two reading methods turn the answer's
 * object into domain types through their fromJson readers. Addresses of a single sale go through
 * salePath, which checks the id before the client is called.
 */
#include "core/services/sales_api_service.h"

#include "core/network/api_client.h"
#include "core/network/url_encoding.h"
#include "domain/json_body.h"

#include <stdexcept>

namespace corvanta {

namespace {

const QString kSales = QStringLiteral("/sales");

// Gives "/sales/42/void" for id "42" and below "/void". An empty id would leave just "/sales/",
// which names no sale, so it throws; inside a coroutine the caller meets that exception on
// awaiting the task.
QString salePath(const QString &id, const QString &below = {})
{
    if (id.isEmpty())
        throw std::invalid_argument("sale id: empty");
    return kSales + QLatin1Char('/') + encodePathSegment(id) + below;
}

} // namespace

QCoro::Task<Paginated<Sale>> SalesApiService::getSales(PageQuery query) const
{
    ApiRequestOptions options;
    options.query = {{QStringLiteral("page"), QString::number(query.page)},
                     {QStringLiteral("limit"), QString::number(query.limit)}};
    // Optional filters are added only when they carry something, so an unfiltered query holds just
    // page and limit.
    if (!query.search.isEmpty())
        options.query.append({QStringLiteral("search"), query.search});
    // The match is exact and case-sensitive: "voided" is dropped without an error and the page
    // comes back unfiltered by status.
    if (query.status == u"COMPLETED" || query.status == u"VOIDED")
        options.query.append({QStringLiteral("status"), query.status});
    // Presence decides here, not content: a bound that is set but empty is still sent.
    if (query.from)
        options.query.append({QStringLiteral("from"), *query.from});
    if (query.to)
        options.query.append({QStringLiteral("to"), *query.to});
    const QString path = kSales;
    const ApiResponse answer = co_await _client->get(path, std::move(options));
    co_return Paginated<Sale>::fromJson(objectBody(answer.data, "sales"), &Sale::fromJson);
}

QCoro::Task<Sale> SalesApiService::getSale(QString id) const
{
    const QString path = salePath(id);
    ApiRequestOptions options;
    const ApiResponse answer = co_await _client->get(path, std::move(options));
    co_return Sale::fromJson(objectBody(answer.data, "sale"));
}

// The answer is not read, so completion without an exception is the only sign of success; a caller
// that needs the changed sale has to fetch it again.
QCoro::Task<> SalesApiService::voidSale(QString id) const
{
    const QString path = salePath(id, QStringLiteral("/void"));
    ApiRequestOptions options;
    co_await _client->patch(path, std::move(options));
}

} // namespace corvanta
