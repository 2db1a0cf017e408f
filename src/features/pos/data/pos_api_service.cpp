/*
 * Builds the till's requests, awaits the client's answer and turns the JSON into domain objects.
 * The outer shape of an answer is checked by objectList or objectBody before its records are read,
 * so a wrong body ends in an exception and not in an empty result. Text parameters are taken by
 * value because a coroutine keeps its own copies while it waits, whereas a reference could dangle.
 * The client and clock are held as pointers and must outlive the service and its running requests.
 */
#include "features/pos/data/pos_api_service.h"

#include "core/network/api_client.h"
#include "core/network/url_encoding.h"
#include "core/platform/clock.h"
#include "domain/json_reader.h"
#include "domain/read_each.h"

#include <QDateTime>
#include <QLocale>

namespace corvanta {

namespace {

// The objects of a body that must be a list of objects.
QList<JsonObject> objectList(const JsonValue &body, const char *what)
{
    // wrongType has to leave by exception, since the code after it relies on the checked type. One
    // element of the wrong kind fails the whole list.
    if (!body.isArray())
        JsonReader::wrongType(what, body, "List");
    QList<JsonObject> objects;
    for (const JsonValue &element : body.toArray()) {
        if (!element.isMap())
            JsonReader::wrongType(what, element, "Map");
        objects.append(element.toMap());
    }
    return objects;
}

JsonObject objectBody(const JsonValue &body, const char *what)
{
    if (!body.isMap())
        JsonReader::wrongType(what, body, "Map");
    return body.toMap();
}

} // namespace

QCoro::Task<QList<Product>> PosApiService::getProducts(QString search, bool looseOnly) const
{
    ApiRequestOptions options{.query = {{QStringLiteral("sortBy"), QStringLiteral("popular")},
                                        {QStringLiteral("limit"), QString::number(kSearchLimit)},
                                        {QStringLiteral("page"), QStringLiteral("1")}}};
    if (!search.isEmpty())
        options.query.append({QStringLiteral("search"), search});
    // The filter is sent only when wanted; otherwise the query has no isLooseGood entry at all.
    if (looseOnly)
        options.query.append({QStringLiteral("isLooseGood"), QStringLiteral("true")});
    const QString path = QStringLiteral("/products");
    const ApiResponse answer = co_await _client->get(path, std::move(options));
    const JsonObject page = objectBody(answer.data, "products");
    if (!page.value(QLatin1String("data")).isArray())
        JsonReader::wrongType("data", page.value(QLatin1String("data")), "List");
    const JsonValue totalPages = page.value(QLatin1String("totalPages"));
    // The page count is not used for the result, only checked: it may be absent or null, but text
    // or a fraction such as 2.5 makes the answer malformed.
    if (!totalPages.isUndefined() && !totalPages.isNull() && !totalPages.isInteger())
        JsonReader::wrongType("totalPages", totalPages, "int");
    co_return readEach<Product>(JsonReader::objects(page, "data"));
}

QCoro::Task<QList<SmartSuggestion>> PosApiService::getSmartSuggestions(QString code) const
{
    ApiRequestOptions options{.query = {{QStringLiteral("barcode"), code}}};
    const QString path = QStringLiteral("/products/smart-suggestions");
    const ApiResponse answer = co_await _client->get(path, std::move(options));
    co_return readEach<SmartSuggestion>(objectList(answer.data, "suggestions"));
}

QCoro::Task<> PosApiService::linkBarcode(QString code, QString productId) const
{
    JsonObject body;
    body.insert(QStringLiteral("barcode"), code);
    body.insert(QStringLiteral("isPrimary"), true);
    body.insert(QStringLiteral("label"), lotLabel(_clock->now()));
    // The id is encoded as one path segment, so a slash in it cannot split the path and reach
    // another endpoint.
    const QString path =
        QStringLiteral("/products/") + encodePathSegment(productId) + QStringLiteral("/barcodes");
    ApiRequestOptions options{.body = JsonValue(body)};
    // The answer's body is not read; finishing without an exception is the sign of success.
    co_await _client->post(path, std::move(options));
}

QCoro::Task<QList<Customer>> PosApiService::searchCustomers(QString search) const
{
    ApiRequestOptions options;
    // An empty text leaves the search entry out, while the limit is sent either way.
    if (!search.isEmpty())
        options.query.append({QStringLiteral("search"), search});
    options.query.append({QStringLiteral("limit"), QString::number(kCustomerLimit)});
    const QString path = QStringLiteral("/customers");
    const ApiResponse answer = co_await _client->get(path, std::move(options));
    co_return readEach<Customer>(objectList(answer.data, "customers"));
}

QCoro::Task<Customer> PosApiService::createCustomer(JsonObject customer) const
{
    const QString path = QStringLiteral("/customers");
    ApiRequestOptions options{.body = JsonValue(customer)};
    const ApiResponse answer = co_await _client->post(path, std::move(options));
    // The caller gets the customer as the server returned it, not the object it sent.
    co_return Customer::fromJson(objectBody(answer.data, "customer"));
}

QString PosApiService::lotLabel(Instant now)
{
    const qint64 ms =
        std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count();
    // The local month counts: 31 March 2025, 20:00 UTC is already 1 April at UTC+6 and gives "Lot
    // Apr 2025".
    const QDateTime local = QDateTime::fromMSecsSinceEpoch(ms).toLocalTime();
    return QStringLiteral("Lot ") +
           QLocale(QLocale::English, QLocale::UnitedStates).toString(local, u"MMM yyyy");
}

} // namespace corvanta
