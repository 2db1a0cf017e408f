/*
 * Answers the requests about a demo shop's customers from one in-memory CustomerBook, which holds
 * each customer's running due beside the ledger rows of credit and payments. install() gives the
 * request handlers a share of the book, cash() gives one to the day's cash count, and the till
 * enters through recordSale(). A credit sale raises totalDue and adds a CREDIT row, a payment
 * lowers it and adds a PAYMENT row, each under one lock so that due and ledger move together.
 * state() and restore() carry the book, apart from its clock, out to JSON and back.
 */
#include "demo_customers.h"

#include "demo_catalog_json.h"
#include "demo_shop_file.h"
#include "demo_values.h"

#include "fake_backend/fake_backend.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QMutex>
#include <QSet>
#include <QUuid>

#include <algorithm>
#include <cmath>

namespace corvanta::fake {

struct CustomerBook
{
    // Held for the whole of a read or change, the building of the reply included, since the
    // handlers work through pointers into these lists. The helpers findCustomer() and
    // matchingCustomers() expect it to be held; QMutex is not recursive, so a second lock on the
    // same thread would hang.
    QMutex mutex;
    QList<QJsonObject> customers;
    // By customer id, oldest first.
    QHash<QString, QList<QJsonObject>> ledgers;
    QHash<QString, QList<QJsonObject>> sales;
    QSet<QString> paymentIds;
    DemoClock clock;
};

namespace {

constexpr int kPickerLimit = 40;

// The store must match as well as the id, so another store's customer is reported as not found.
// The pointer leads into the list itself, which lets callers edit in place, and holds only until
// the list next grows or is replaced.
QJsonObject *findCustomer(CustomerBook &book, const QString &storeId, const QString &id)
{
    for (QJsonObject &customer : book.customers) {
        if (customer[QLatin1String("id")].toString() == id &&
            customer[QLatin1String("storeId")].toString() == storeId)
            return &customer;
    }
    return nullptr;
}

FakeResponse customerNotFound()
{
    return FakeResponse::error(404, QStringLiteral("CUSTOMER_NOT_FOUND"),
                               QStringLiteral("No such customer."));
}

// The store's customers whose name or phone holds the search, largest due first.
QList<QJsonObject> matchingCustomers(CustomerBook &book, const RecordedRequest &request)
{
    const QString search = request.queryValue(QStringLiteral("search")).value_or(QString());
    const QString needle = search.trimmed().toLower();
    QList<QJsonObject> found;
    for (const QJsonObject &customer : std::as_const(book.customers)) {
        if (customer[QLatin1String("storeId")].toString() != storeIdOf(request))
            continue;
        // The name is compared in lower case on both sides and the phone as stored, so "RAHIM"
        // finds Rahim Uddin and "01711000003" finds +8801711000003. A blank search keeps every
        // customer of the store.
        if (needle.isEmpty() ||
            customer[QLatin1String("name")].toString().toLower().contains(needle) ||
            customer[QLatin1String("phone")].toString().contains(needle))
            found.append(customer);
    }
    std::stable_sort(found.begin(), found.end(), [](const QJsonObject &a, const QJsonObject &b) {
        return a[QLatin1String("name")].toString() < b[QLatin1String("name")].toString();
    });
    return found;
}

// With "page" the paged book; without it the picker's plain list.
FakeResponse listCustomers(CustomerBook &book, const RecordedRequest &request)
{
    QMutexLocker lock(&book.mutex);
    const QList<QJsonObject> found = matchingCustomers(book, request);
    const std::optional<QString> pageText = request.queryValue(QStringLiteral("page"));
    const int limit =
        request.queryValue(QStringLiteral("limit")).value_or(QString::number(kPickerLimit)).toInt();
    QJsonArray data;
    if (!pageText) {
        for (const QJsonObject &customer : found.mid(0, limit))
            data.append(customer);
        return FakeResponse::json(jsonBytesOf(data));
    }
    const int page = std::max(1, pageText->toInt());
    // Rounds up: five customers with a limit of 2 give (5 + 2 - 1) / 2 = 3 pages. The divisor is
    // kept at one or more to avoid a division by zero.
    const int pages = int((found.size() + limit - 1) / std::max(1, limit));
    // Page 2 with a limit of 2 starts at index 2. The widening comes before the multiplication, so
    // on a 64-bit platform a high page number does not overflow an int; a start past the end gives
    // an empty page.
    for (const QJsonObject &customer : found.mid(qsizetype(page - 1) * limit, limit))
        data.append(customer);
    return FakeResponse::json(jsonBytesOf(QJsonObject{{"data", data},
                                                      {"total", int(found.size())},
                                                      {"page", page},
                                                      {"limit", limit},
                                                      {"totalPages", pages}}));
}

FakeResponse stats(CustomerBook &book, const RecordedRequest &request)
{
    QMutexLocker lock(&book.mutex);
    int total = 0;
    int withDue = 0;
    double due = 0;
    for (const QJsonObject &customer : std::as_const(book.customers)) {
        if (customer[QLatin1String("storeId")].toString() != storeIdOf(request))
            continue;
        ++total;
        const double owed = customer[QLatin1String("totalDue")].toDouble();
        // Only positive dues count; a negative balance, such as the seed at -120, does not lower
        // the sum. Straight after seeding, store-main gives 5 customers, 3 with a due, and 250 +
        // 1280.5 + 75 = 1605.5.
        if (owed > 0) {
            ++withDue;
            due += owed;
        }
    }
    return FakeResponse::json(jsonBytesOf(QJsonObject{
        {"totalCustomers", total}, {"customersWithDue", withDue}, {"totalDue", cents(due)}}));
}

FakeResponse oneCustomer(CustomerBook &book, const RecordedRequest &request)
{
    QMutexLocker lock(&book.mutex);
    const QJsonObject *customer =
        findCustomer(book, storeIdOf(request), request.pathParams.value(QStringLiteral("id")));
    return customer ? FakeResponse::json(jsonBytesOf(*customer)) : customerNotFound();
}

FakeResponse ledger(CustomerBook &book, const RecordedRequest &request)
{
    QMutexLocker lock(&book.mutex);
    const QString id = request.pathParams.value(QStringLiteral("id"));
    if (!findCustomer(book, storeIdOf(request), id))
        return customerNotFound();
    QJsonArray rows;
    // value() gives an empty list for a customer with no rows and, unlike operator[], adds no key
    // to the book. The rows are stored in the order they were recorded, so walking backwards sends
    // the latest first.
    const QList<QJsonObject> entries = book.ledgers.value(id);
    for (auto row = entries.crbegin(); row != entries.crend(); ++row)
        rows.append(*row);
    return FakeResponse::json(jsonBytesOf(rows));
}

FakeResponse sales(CustomerBook &book, const RecordedRequest &request)
{
    QMutexLocker lock(&book.mutex);
    const QString id = request.pathParams.value(QStringLiteral("id"));
    if (!findCustomer(book, storeIdOf(request), id))
        return customerNotFound();
    QJsonArray rows;
    const QList<QJsonObject> entries = book.sales.value(id);
    for (auto row = entries.crbegin(); row != entries.crend(); ++row)
        rows.append(*row);
    return FakeResponse::json(jsonBytesOf(QJsonObject{{"data", rows}}));
}

FakeResponse createCustomer(CustomerBook &book, const RecordedRequest &request)
{
    const QJsonObject body = bodyObjectOf(request);
    const QString name = body[QLatin1String("name")].toString().trimmed();
    if (name.isEmpty())
        return FakeResponse::error(400, QStringLiteral("VALIDATION"),
                                   QStringLiteral("A name is required."));
    const QString now = book.clock.shopNowText();
    // The store comes from the request header, not from the body, and the due starts at 0 whatever
    // the body says. A phone or address that the body leaves out stays out of the record, because
    // QJsonObject drops a key whose value is undefined.
    const QJsonObject customer{{"id", QUuid::createUuid().toString(QUuid::WithoutBraces)},
                               {"storeId", storeIdOf(request)},
                               {"name", name},
                               {"phone", body[QLatin1String("phone")]},
                               {"address", body[QLatin1String("address")]},
                               {"totalDue", 0},
                               {"createdAt", now},
                               {"updatedAt", now}};
    QMutexLocker lock(&book.mutex);
    book.customers.append(customer);
    return FakeResponse::json(jsonBytesOf(customer), 201);
}

FakeResponse updateCustomer(CustomerBook &book, const RecordedRequest &request)
{
    const QJsonObject body = bodyObjectOf(request);
    const QString name = body[QLatin1String("name")].toString().trimmed();
    if (name.isEmpty())
        return FakeResponse::error(400, QStringLiteral("VALIDATION"),
                                   QStringLiteral("A name is required."));
    QMutexLocker lock(&book.mutex);
    QJsonObject *customer =
        findCustomer(book, storeIdOf(request), request.pathParams.value(QStringLiteral("id")));
    if (!customer)
        return customerNotFound();
    customer->insert(QLatin1String("name"), name);
    // An undefined value removes the key, so a body without a phone or address clears the stored
    // one; the client must send both to keep them.
    customer->insert(QLatin1String("phone"), body[QLatin1String("phone")]);
    customer->insert(QLatin1String("address"), body[QLatin1String("address")]);
    customer->insert(QLatin1String("updatedAt"), book.clock.shopNowText());
    return FakeResponse::json(jsonBytesOf(*customer));
}

FakeResponse payCustomer(CustomerBook &book, const RecordedRequest &request)
{
    const QJsonObject body = bodyObjectOf(request);
    const QString syncId = body[QLatin1String("offlineSyncId")].toString();
    const double amount = body[QLatin1String("amount")].toDouble();
    if (syncId.isEmpty() || !(amount > 0))
        return FakeResponse::error(400, QStringLiteral("VALIDATION"),
                                   QStringLiteral("An amount and an offline sync id are needed."));
    QMutexLocker lock(&book.mutex);
    const QString id = request.pathParams.value(QStringLiteral("id"));
    QJsonObject *customer = findCustomer(book, storeIdOf(request), id);
    if (!customer)
        return customerNotFound();
    // A repeat is answered as a success before the due is looked at. With 250 due, a payment of
    // 200 leaves 50; sent again, it would otherwise be refused as more than the due, though it had
    // gone through.
    if (book.paymentIds.contains(syncId))
        return FakeResponse::json(jsonBytesOf(*customer), 201);
    const double due = customer->value(QLatin1String("totalDue")).toDouble();
    // Compared in whole hundredths, so that the last binary digits of a double do not refuse a
    // payment of the exact due. For a due of 1280.5, a payment of 1280.50 gives 128050 on both
    // sides and passes, while 1280.51 gives 128051 and is refused.
    if (std::llround(amount * 100) > std::llround(due * 100))
        return FakeResponse::error(400, QStringLiteral("OVERPAYMENT"),
                                   QStringLiteral("The payment is more than the due."));
    // Marked only now: a refused payment leaves its id unused, and the client can send it again
    // with another amount.
    book.paymentIds.insert(syncId);
    customer->insert(QLatin1String("totalDue"), cents(due - amount));
    book.ledgers[id].append(QJsonObject{{"id", syncId},
                                        {"type", "PAYMENT"},
                                        {"amount", amount},
                                        {"paymentMethod", body[QLatin1String("paymentMethod")]},
                                        {"notes", body[QLatin1String("notes")]},
                                        {"createdAt", book.clock.shopNowText()},
                                        {"user", QJsonObject{{"name", "Demo Owner"}}}});
    return FakeResponse::json(jsonBytesOf(*customer), 201);
}

// Two at 50 and one at 30 with a discount of 10 come to 120. A missing discount, price or quantity
// reads as 0.
double saleTotal(const QJsonObject &sale)
{
    double total = 0;
    for (const QJsonValue &line : sale[QLatin1String("items")].toArray())
        total += line[QLatin1String("unitPrice")].toDouble() *
                 line[QLatin1String("quantity")].toDouble();
    return cents(total - sale[QLatin1String("discount")].toDouble());
}

} // namespace

DemoCustomers::DemoCustomers(DemoClock clock)
    : _book(std::make_shared<CustomerBook>())
{
    _book->clock = std::move(clock);
    const QString created = QStringLiteral("2024-01-15T09:00:00.000Z");
    const struct
    {
        const char *id;
        const char *name;
        const char *phone;
        double due;
    } seeds[] = {
        {"cust-rahim", "Rahim Uddin", "01711000001", 250},
        {"cust-karima", "Karima Begum", "01711000002", 1280.5},
        {"cust-joy", "Joy Das", "+8801711000003", 0},
        {"cust-nasrin", "Nasrin Akter", "", -120},
        {"cust-tanvir", "Tanvir Hasan", "01711000005", 75},
    };
    for (const auto &seed : seeds) {
        _book->customers.append(QJsonObject{{"id", seed.id},
                                            {"storeId", "store-main"},
                                            {"name", seed.name},
                                            {"phone", seed.phone},
                                            {"address", QJsonValue()},
                                            {"totalDue", seed.due},
                                            {"createdAt", created},
                                            {"updatedAt", created}});
        // The opening CREDIT row accounts for the seeded due. Customers who owe nothing or have a
        // negative balance start with an empty ledger.
        if (seed.due > 0) {
            _book->ledgers[seed.id].append(
                QJsonObject{{"id", QString::fromLatin1(seed.id) + "-1"},
                            {"type", "CREDIT"},
                            {"amount", seed.due},
                            {"paymentMethod", "CREDIT"},
                            {"createdAt", created},
                            {"user", QJsonObject{{"name", "Demo Owner"}}}});
        }
    }
}

DemoCustomers::~DemoCustomers() = default;

void DemoCustomers::install(FakeBackend &backend) const
{
    // Each handler keeps its own shared_ptr, so the book outlives this DemoCustomers for as long
    // as the backend holds the handlers.
    const std::shared_ptr<CustomerBook> book = _book;
    backend.on("GET", "/customers",
               [book](const RecordedRequest &request) { return listCustomers(*book, request); });
    backend.on("POST", "/customers",
               [book](const RecordedRequest &request) { return createCustomer(*book, request); });
    // The path "/customers/stats" also fits the pattern "/customers/:id" below. It is registered
    // first; keep it so unless the backend is known to prefer exact paths.
    backend.on("GET", "/customers/stats",
               [book](const RecordedRequest &request) { return stats(*book, request); });
    backend.on("GET", "/customers/:id",
               [book](const RecordedRequest &request) { return oneCustomer(*book, request); });
    backend.on("PUT", "/customers/:id",
               [book](const RecordedRequest &request) { return updateCustomer(*book, request); });
    backend.on("GET", "/customers/:id/ledger",
               [book](const RecordedRequest &request) { return ledger(*book, request); });
    backend.on("GET", "/customers/:id/sales",
               [book](const RecordedRequest &request) { return sales(*book, request); });
    backend.on("POST", "/customers/:id/payments",
               [book](const RecordedRequest &request) { return payCustomer(*book, request); });
}

QJsonObject DemoCustomers::state() const
{
    // One lock over all four parts, so that a payment cannot land between them and leave a
    // snapshot whose ledger has a row that the due does not show.
    QMutexLocker lock(&_book->mutex);
    return {{"customers", arrayOf(_book->customers)},
            {"ledgers", objectOf(_book->ledgers)},
            {"sales", objectOf(_book->sales)},
            {"paymentIds", arrayOf(_book->paymentIds)}};
}

// Replaces the seeded or current content rather than adding to it. The payment ids come back too,
// so a payment repeated after a restore is still applied once.
void DemoCustomers::restore(const QJsonObject &saved) const
{
    QMutexLocker lock(&_book->mutex);
    _book->customers = objectsOf(saved.value(QLatin1String("customers")));
    _book->ledgers = listsOf(saved.value(QLatin1String("ledgers")));
    _book->sales = listsOf(saved.value(QLatin1String("sales")));
    _book->paymentIds = textsOf(saved.value(QLatin1String("paymentIds")));
}

CashSource DemoCustomers::cash() const
{
    return [book = _book](const QString &storeId, QDate day, CashTally &tally) {
        QMutexLocker lock(&book->mutex);
        for (const QJsonObject &customer : std::as_const(book->customers)) {
            if (customer[QLatin1String("storeId")].toString() != storeId)
                continue;
            // Ledger rows carry no store id, so the store is settled on the customer and the rows
            // are reached from there.
            for (const QJsonObject &entry :
                 book->ledgers.value(customer[QLatin1String("id")].toString())) {
                // A CREDIT row records money still owed, and a payment by another method brings no
                // cash, so neither counts. The day is read from the row's own text, which makes it
                // the shop's day.
                if (entry[QLatin1String("type")].toString() == QLatin1String("PAYMENT") &&
                    entry[QLatin1String("paymentMethod")].toString() == QLatin1String("CASH") &&
                    DemoClock::dayOf(entry[QLatin1String("createdAt")].toString()) == day)
                    tally.add(CashFlow::collections, entry[QLatin1String("amount")].toDouble());
            }
        }
    };
}

// Each sale must come here once: the sync id names the rows but is not checked for repeats. A sale
// without a customer, or with one unknown to this store, leaves the book as it was.
void DemoCustomers::recordSale(const QString &storeId, const QJsonObject &sale,
                               const QString &receiptNumber, const QString &syncId) const
{
    const QString customerId = sale[QLatin1String("customerId")].toString();
    if (customerId.isEmpty())
        return;
    QMutexLocker lock(&_book->mutex);
    QJsonObject *customer = findCustomer(*_book, storeId, customerId);
    if (!customer)
        return;
    const double total = saleTotal(sale);
    const QString method = sale[QLatin1String("paymentMethod")].toString();
    const QString now = _book->clock.madeAtText(sale);
    _book->sales[customerId].append(QJsonObject{{"id", syncId},
                                                {"receiptNumber", receiptNumber},
                                                {"total", total},
                                                {"paymentMethod", method},
                                                {"createdAt", now},
                                                {"userName", "Demo Owner"}});
    if (method != QLatin1String("CREDIT"))
        return;
    const double paidNow =
        sale[QLatin1String("paymentDetails")][QLatin1String("cashReceived")].toDouble();
    // A total of 500 with 200 received leaves 300 owed. Cash above the total is capped, so with
    // 600 received the sale owes 0 and the customer's due does not fall. Without payment details
    // the whole total is owed.
    const double owed = cents(total - std::min(paidNow, total));
    // A negative balance is used up first: -120 with 300 owed becomes 180.
    customer->insert(QLatin1String("totalDue"),
                     cents(customer->value(QLatin1String("totalDue")).toDouble() + owed));
    // The suffix keeps this row's id apart from that of a payment row, which is the bare sync id.
    _book->ledgers[customerId].append(QJsonObject{{"id", syncId + "-credit"},
                                                  {"type", "CREDIT"},
                                                  {"amount", owed},
                                                  {"paymentMethod", "CREDIT"},
                                                  {"saleId", syncId},
                                                  {"createdAt", now},
                                                  {"user", QJsonObject{{"name", "Demo Owner"}}}});
}

} // namespace corvanta::fake
