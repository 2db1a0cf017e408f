/*
 * Turns each customer operation into one HTTP call: build path and query or body, await the
 * client, then unwrap the named part of the answer and parse it. An instance holds nothing but a
 * client pointer, so copies are cheap and share that client, which must outlive the requests. Text
 * arguments are taken by value because a coroutine may still need them after its caller's strings
 * are gone.
 */
#include "features/customers/data/customers_api_service.h"

#include "core/network/api_client.h"
#include "core/network/url_encoding.h"
#include "core/services/book_figures_api.h"
#include "core/shop/money.h"
#include "domain/json_body.h"
#include "domain/read_each.h"

namespace corvanta {

namespace {

const QString kCustomers = QStringLiteral("/customers");

// Encodes the id but not `below`, which must start with its own slash: id "a/b" with "/ledger"
// gives "/customers/a%2Fb/ledger".
QString customerPath(const QString &id, const QString &below = {})
{
    return kCustomers + QLatin1Char('/') + encodePathSegment(id) + below;
}

JsonObject customerBody(const QString &name, const QString &phone, const QString &address)
{
    return {{QStringLiteral("name"), name},
            {QStringLiteral("phone"), phone},
            {QStringLiteral("address"), address}};
}

} // namespace

// Page 2 with the search "ali" asks for page=2, limit=10 and search=ali; an empty search leaves
// that parameter out.
QCoro::Task<Paginated<Customer>> CustomersApiService::getCustomerPage(int page,
                                                                      QString search) const
{
    ApiRequestOptions options;
    options.query = {{QStringLiteral("page"), QString::number(page)},
                     {QStringLiteral("limit"), QString::number(kPageSize)}};
    if (!search.isEmpty())
        options.query.append({QStringLiteral("search"), search});
    // A local in the coroutine's frame, so the path stays alive while the request is awaited.
    const QString path = kCustomers;
    const ApiResponse answer = co_await _client->get(path, std::move(options));
    co_return Paginated<Customer>::fromJson(objectBody(answer.data, "customers"),
                                            &Customer::fromJson);
}

QCoro::Task<QList<Customer>> CustomersApiService::getCustomers(QString search) const
{
    ApiRequestOptions options;
    if (!search.isEmpty())
        options.query.append({QStringLiteral("search"), search});
    // A single request without a page number: matches beyond this limit are not fetched, so a
    // longer list needs getCustomerPage().
    options.query.append({QStringLiteral("limit"), QString::number(kPickerLimit)});
    const QString path = kCustomers;
    const ApiResponse answer = co_await _client->get(path, std::move(options));
    co_return readEach<Customer>(objectListBody(answer.data, "customers"));
}

// Not a coroutine itself: it hands on the task of the shared helper, and errors surface when that
// task is awaited.
QCoro::Task<CustomerStats> CustomersApiService::getStats() const
{
    return getCustomerStats(*_client);
}

QCoro::Task<Customer> CustomersApiService::getCustomer(QString id) const
{
    const QString path = customerPath(id);
    const ApiResponse answer = co_await _client->get(path);
    co_return Customer::fromJson(objectBody(answer.data, "customer"));
}

QCoro::Task<QList<ledger::CustomerTransaction>> CustomersApiService::getLedger(QString id) const
{
    const QString path = customerPath(id, QStringLiteral("/ledger"));
    const ApiResponse answer = co_await _client->get(path);
    co_return readEach<ledger::CustomerTransaction>(objectListBody(answer.data, "ledger"));
}

QCoro::Task<QList<Sale>> CustomersApiService::getCustomerSales(QString id) const
{
    const QString path = customerPath(id, QStringLiteral("/sales"));
    const ApiResponse answer = co_await _client->get(path);
    // Sales arrive one level deeper than the ledger: "sales" is a page object and its "data" holds
    // the list. The rest of that page object is dropped.
    const JsonObject page = objectBody(answer.data, "sales");
    co_return readEach<Sale>(objectListBody(page.value(QStringLiteral("data")), "data"));
}

QCoro::Task<Customer> CustomersApiService::createCustomer(QString name, QString phone,
                                                          QString address) const
{
    ApiRequestOptions options{.body = JsonValue(customerBody(name, phone, address))};
    const QString path = kCustomers;
    const ApiResponse answer = co_await _client->post(path, std::move(options));
    co_return Customer::fromJson(objectBody(answer.data, "customer"));
}

// Sends all three fields whatever changed, so the caller has to pass the unchanged values too.
QCoro::Task<Customer> CustomersApiService::updateCustomer(QString id, QString name, QString phone,
                                                          QString address) const
{
    ApiRequestOptions options{.body = JsonValue(customerBody(name, phone, address))};
    const QString path = customerPath(id);
    const ApiResponse answer = co_await _client->put(path, std::move(options));
    co_return Customer::fromJson(objectBody(answer.data, "customer"));
}

// Completes without a value once the post succeeds; the answer's body is not read, so a caller
// that shows the balance has to load it again.
QCoro::Task<> CustomersApiService::recordPayment(QString id, QString offlineSyncId,
                                                 QString paymentMethod, double amount,
                                                 QString notes) const
{
    // The sync id comes from the caller because a retry is a new call here, and an id made in this
    // method would differ each time.
    const JsonObject body{{QStringLiteral("amount"), toMoney(amount)},
                          {QStringLiteral("paymentMethod"), paymentMethod},
                          {QStringLiteral("notes"), notes},
                          {QStringLiteral("offlineSyncId"), offlineSyncId}};
    ApiRequestOptions options{.body = JsonValue(body)};
    const QString path = customerPath(id, QStringLiteral("/payments"));
    co_await _client->post(path, std::move(options));
}

} // namespace corvanta
