/*
 * Turns calls about purchases, their payments and suppliers into HTTP requests and reads the
 * answers into domain types. Each request builds a path, and a query or body where needed, and
 * goes through the small helpers around the API client. Answers then pass through objectBody or
 * listBody, which settle what an empty or wrongly shaped body means before a fromJson sees it; the
 * duplicate search has its own rule, and calls without a result drop the answer. The service
 * methods are const and keep no results between calls.
 */
#include "features/purchases/data/purchases_api_service.h"

#include "core/network/api_client.h"
#include "core/network/url_encoding.h"
#include "core/services/book_figures_api.h"
#include "core/shop/money.h"
#include "domain/json_reader.h"
#include "domain/read_each.h"

namespace corvanta {

namespace {

const QString kPurchases = QStringLiteral("/stock-purchases");
const QString kSuppliers = QStringLiteral("/suppliers");

// Only the id is encoded; the root is joined as it stands. A path built here can therefore serve
// as the root of a deeper one, as deletePayment does.
QString below(const QString &root, const QString &id)
{
    return root + QLatin1Char('/') + encodePathSegment(id);
}

// An empty answer stands for an empty object; an answer of another kind is malformed.
JsonObject objectBody(const JsonValue &body, const char *what)
{
    if (body.isNull() || body.isUndefined())
        return {};
    if (!body.isMap())
        JsonReader::wrongType(what, body, "Map");
    return body.toMap();
}

// The same rule as objectBody, for lists: null or undefined gives an empty list, and any other
// kind that is not an array is reported as the wrong type under the given name.
JsonArray listBody(const JsonValue &body, const char *what)
{
    if (body.isNull() || body.isUndefined())
        return {};
    if (!body.isArray())
        JsonReader::wrongType(what, body, "List");
    return body.toArray();
}

// The elements that are objects, in order; anything else in the list is passed over.
QList<JsonObject> objectsIn(const JsonArray &list)
{
    QList<JsonObject> objects;
    for (const JsonValue &element : list) {
        if (element.isMap())
            objects.append(element.toMap());
    }
    return objects;
}

// Turns a scalar into text: 12 becomes its number text and true becomes "true". Null, lists and
// objects all end up as the word "null", so a caller gets a string for every element.
QString textOf(const JsonValue &value)
{
    if (value.isString())
        return value.toString();
    if (value.isInteger())
        return numberText(value.toInteger());
    if (value.isDouble())
        return numberText(value.toDouble());
    if (value.isBool())
        return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    return QStringLiteral("null");
}

// Any JSON number; absent or null is 0; anything else is malformed.
double numberOrZero(const JsonObject &json, const char *key)
{
    const JsonValue value = json.value(QLatin1String(key));
    if (value.isNull() || value.isUndefined())
        return 0;
    // Whole numbers are accepted beside fractions, so a total sent as 12 reads as 12.0. A number
    // inside a string is reported as the wrong type.
    if (!value.isInteger() && !value.isDouble())
        JsonReader::wrongType(key, value, "num");
    return value.toDouble();
}

// Path and body are taken by value so that they live in the coroutine's frame while the request is
// suspended. The client is a plain pointer and must outlive the request.
QCoro::Task<ApiResponse> send(ApiClient *client, HttpMethod method, QString path, JsonObject body)
{
    ApiRequestOptions options{.body = JsonValue(body)};
    co_return co_await client->send(method, path, std::move(options));
}

QCoro::Task<ApiResponse> get(ApiClient *client, QString path,
                             QList<std::pair<QString, QString>> query)
{
    ApiRequestOptions options{.query = std::move(query)};
    co_return co_await client->get(path, std::move(options));
}

// Waits for the deletion to finish and drops the answer, as the callers have no result to return.
QCoro::Task<> remove(ApiClient *client, QString path)
{
    co_await client->del(path);
}

} // namespace

DuplicateInvoice DuplicateInvoice::fromJson(const JsonObject &json)
{
    using namespace JsonReader;
    // The invoice number may be missing and the total falls back to 0.0, while the id and the date
    // are read without a fallback.
    DuplicateInvoice duplicate;
    duplicate.id = str(json, "id");
    duplicate.invoiceNumber = strOrNull(json, "invoiceNumber");
    duplicate.purchaseDate = str(json, "purchaseDate");
    duplicate.totalAmount = dbl(json, "totalAmount", 0.0);
    return duplicate;
}

QCoro::Task<Paginated<StockPurchase>> PurchasesApiService::getPurchases(PurchaseQuery query) const
{
    QList<std::pair<QString, QString>> params{
        {QStringLiteral("page"), QString::number(query.page)},
        {QStringLiteral("limit"), QString::number(query.limit)}};
    // Leaves out absent values but sends an empty string as it is. That is why the search text
    // gets its own test for emptiness below.
    const auto add = [&params](const char *key, const std::optional<QString> &value) {
        if (value)
            params.append({QLatin1String(key), *value});
    };
    add("from", query.from);
    add("to", query.to);
    add("paymentStatus", query.paymentStatus);
    if (query.search && !query.search->isEmpty())
        add("search", query.search);
    add("supplierId", query.supplierId);
    // Sent only when set; a false value leaves the parameter out instead of sending "false".
    if (query.due)
        params.append({QStringLiteral("due"), QStringLiteral("true")});
    const ApiResponse answer = co_await get(_client, kPurchases, std::move(params));
    // An empty answer reaches the page reader as an empty object, so what an empty page looks like
    // is decided there.
    co_return Paginated<StockPurchase>::fromJson(objectBody(answer.data, "purchases"),
                                                 &StockPurchase::fromJson);
}

QCoro::Task<StockPurchaseSummary> PurchasesApiService::getSummary(std::optional<QString> from,
                                                                  std::optional<QString> to) const
{
    // Not a coroutine itself: it hands on the task of the shared summary call, with both dates
    // moved into it.
    return getStockPurchaseSummary(*_client, std::move(from), std::move(to));
}

QCoro::Task<StockPurchaseDetail> PurchasesApiService::getPurchaseDetail(QString id) const
{
    const QString path = below(kPurchases, id);
    const QList<std::pair<QString, QString>> none;
    const ApiResponse answer = co_await get(_client, path, none);
    co_return StockPurchaseDetail::fromJson(objectBody(answer.data, "purchase"));
}

QCoro::Task<> PurchasesApiService::createPurchase(JsonObject body) const
{
    co_await send(_client, HttpMethod::Post, kPurchases, body);
}

QCoro::Task<> PurchasesApiService::updatePurchase(QString id, JsonObject body) const
{
    const QString path = below(kPurchases, id);
    co_await send(_client, HttpMethod::Put, path, body);
}

QCoro::Task<> PurchasesApiService::deletePurchase(QString id) const
{
    const QString path = below(kPurchases, id);
    co_await remove(_client, path);
}

// Builds the body without sending it. The total and the allocated amounts both pass through
// toMoney, so they are put into the same form.
JsonObject PurchasesApiService::paymentBody(const PaymentRequest &payment)
{
    JsonObject body;
    body.insert(QStringLiteral("amount"), toMoney(payment.amount));
    body.insert(QStringLiteral("paymentMethod"), payment.paymentMethod);
    // Empty notes are left out of the body altogether, as is an empty list of allocations below.
    if (!payment.notes.isEmpty())
        body.insert(QStringLiteral("notes"), payment.notes);
    // Each entry assigns an amount to one item of the purchase. Whether the entries add up to the
    // payment's amount is not checked here.
    if (!payment.allocations.isEmpty()) {
        JsonArray allocations;
        for (const PaymentAllocation &allocation : payment.allocations)
            allocations.append(
                JsonObject{{QStringLiteral("purchaseItemId"), allocation.purchaseItemId},
                           {QStringLiteral("amount"), toMoney(allocation.amount)}});
        body.insert(QStringLiteral("allocations"), allocations);
    }
    // Sent with every payment, even when the text is empty, unlike the notes and allocations.
    body.insert(QStringLiteral("offlineSyncId"), payment.offlineSyncId);
    return body;
}

QCoro::Task<> PurchasesApiService::recordPayment(QString purchaseId, PaymentRequest payment) const
{
    const QString path = below(kPurchases, purchaseId) + QStringLiteral("/payments");
    JsonObject body = paymentBody(payment);
    co_await send(_client, HttpMethod::Post, path, body);
}

QCoro::Task<> PurchasesApiService::deletePayment(QString purchaseId, QString paymentId) const
{
    // The inner call encodes the purchase's id and the outer one the payment's, with the fixed
    // part between them left alone: purchase 42 and payment 7 give /stock-purchases/42/payments/7.
    const QString path =
        below(below(kPurchases, purchaseId) + QStringLiteral("/payments"), paymentId);
    co_await remove(_client, path);
}

QCoro::Task<BulkPayResult> PurchasesApiService::bulkPay(QString paymentMethod,
                                                        QStringList purchaseIds) const
{
    // The request names purchases and a payment method but no amounts, so the sum paid is known
    // only from the answer.
    JsonArray ids;
    for (const QString &id : purchaseIds)
        ids.append(id);
    JsonObject body;
    body.insert(QStringLiteral("purchaseIds"), ids);
    body.insert(QStringLiteral("paymentMethod"), paymentMethod);
    const QString path = kPurchases + QStringLiteral("/payments/bulk");
    const ApiResponse answer = co_await send(_client, HttpMethod::Post, path, body);
    const JsonObject result = objectBody(answer.data, "bulkPayment");
    // The count is read as a number and cut to an integer, so both 3 and 3.0 give 3. A missing
    // field, or an empty answer, counts as zero.
    co_return BulkPayResult{.paidCount = int(numberOrZero(result, "paidCount")),
                            .totalPaid = numberOrZero(result, "totalPaid")};
}

QCoro::Task<QStringList> PurchasesApiService::getVendorNames() const
{
    const QString path = kPurchases + QStringLiteral("/vendors");
    const QList<std::pair<QString, QString>> none;
    const ApiResponse answer = co_await get(_client, path, none);
    co_return vendorNamesOf(listBody(answer.data, "vendors"));
}

QStringList PurchasesApiService::vendorNamesOf(const JsonArray &list)
{
    // Keeps the order, the duplicates and the length of the list: an element that is not text is
    // converted by textOf and not dropped.
    QStringList names;
    for (const JsonValue &name : list)
        names.append(textOf(name));
    return names;
}

QCoro::Task<std::optional<DuplicateInvoice>>
PurchasesApiService::findDuplicateInvoice(QString invoiceNumber, QString vendorName) const
{
    // The invoice number is always sent, even when empty; the vendor name is added only if there
    // is one.
    QList<std::pair<QString, QString>> params{{QStringLiteral("invoiceNumber"), invoiceNumber}};
    if (!vendorName.isEmpty())
        params.append({QStringLiteral("vendorName"), vendorName});
    const QString path = kPurchases + QStringLiteral("/duplicate-invoice");
    const ApiResponse answer = co_await get(_client, path, std::move(params));
    // Differs from objectBody on purpose of the result: any answer that is not an object, null
    // included, means that no duplicate was found and is not treated as malformed.
    if (!answer.data.isMap())
        co_return std::nullopt;
    co_return DuplicateInvoice::fromJson(answer.data.toMap());
}

QCoro::Task<QList<Supplier>> PurchasesApiService::getSuppliers() const
{
    const QList<std::pair<QString, QString>> none;
    const ApiResponse answer = co_await get(_client, kSuppliers, none);
    // The body must be a list, but its elements are filtered: of an object, a number and another
    // object, the two objects are read in that order.
    co_return readEach<Supplier>(objectsIn(listBody(answer.data, "suppliers")));
}

QCoro::Task<Supplier> PurchasesApiService::getSupplier(QString id) const
{
    const QString path = below(kSuppliers, id);
    const QList<std::pair<QString, QString>> none;
    const ApiResponse answer = co_await get(_client, path, none);
    co_return Supplier::fromJson(objectBody(answer.data, "supplier"));
}

// The notes come before the phone here and in updateSupplier. All are strings, so swapped
// arguments would still compile.
QCoro::Task<Supplier> PurchasesApiService::createSupplier(QString name, QString notes,
                                                          QString phone) const
{
    JsonObject body{{QStringLiteral("name"), name}};
    // A new supplier's empty phone or notes are left out of the body, whereas updateSupplier sends
    // them as null.
    if (!phone.isEmpty())
        body.insert(QStringLiteral("phone"), phone);
    if (!notes.isEmpty())
        body.insert(QStringLiteral("notes"), notes);
    const ApiResponse answer = co_await send(_client, HttpMethod::Post, kSuppliers, body);
    co_return Supplier::fromJson(objectBody(answer.data, "supplier"));
}

QCoro::Task<Supplier> PurchasesApiService::updateSupplier(QString id, QString name, QString notes,
                                                          QString phone) const
{
    // An emptied field goes out as an explicit null, so the body always names both phone and notes
    // and a cleared text is not mistaken for one left unmentioned.
    const auto textOrNull = [](const QString &text) {
        return text.isEmpty() ? JsonValue(QCborValue::Null) : JsonValue(text);
    };
    JsonObject body;
    body.insert(QStringLiteral("name"), name);
    body.insert(QStringLiteral("phone"), textOrNull(phone));
    body.insert(QStringLiteral("notes"), textOrNull(notes));
    const QString path = below(kSuppliers, id);
    const ApiResponse answer = co_await send(_client, HttpMethod::Put, path, body);
    co_return Supplier::fromJson(objectBody(answer.data, "supplier"));
}

QCoro::Task<QList<SupplierProduct>>
PurchasesApiService::getSupplierProducts(QString supplierId) const
{
    const QString path = below(kSuppliers, supplierId) + QStringLiteral("/products");
    const QList<std::pair<QString, QString>> none;
    const ApiResponse answer = co_await get(_client, path, none);
    // Reads the list as getSuppliers does: an empty answer gives no products, and elements that
    // are not objects are skipped.
    co_return readEach<SupplierProduct>(objectsIn(listBody(answer.data, "supplierProducts")));
}

} // namespace corvanta
