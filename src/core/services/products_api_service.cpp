/*
 * Sends the catalogue's requests and turns the answers into records. A method builds its path
 * through the helpers or from a fixed text, awaits the client and checks the shape of the answer
 * while reading it; deletions and the bulk price update ignore the answer's content. The methods
 * are coroutines that take their arguments by value, so a caller's own strings may go away while a
 * request is under way. The barcode lookup is the one request that is asked twice.
 */
#include "core/services/products_api_service.h"

#include "core/network/api_client.h"
#include "core/network/url_encoding.h"
#include "core/observability/error_reporter.h"
#include "domain/json_body.h"
#include "domain/json_reader.h"
#include "domain/read_each.h"

namespace corvanta {

namespace {

// The barcode and stock paths are built on this one, so the product id is encoded in a single
// place.
QString productPath(const QString &id)
{
    return QStringLiteral("/products/") + encodePathSegment(id);
}

QString barcodesPath(const QString &productId)
{
    return productPath(productId) + QStringLiteral("/barcodes");
}

QString barcodePath(const QString &productId, const QString &barcodeId)
{
    return barcodesPath(productId) + QLatin1Char('/') + encodePathSegment(barcodeId);
}

Product productOf(const ApiResponse &answer)
{
    return Product::fromJson(objectBody(answer.data, "product"));
}

} // namespace

bool BarcodeLookupResult::isLocalProduct() const
{
    // Both parts are needed: a local source without a product id names no product to work with.
    return source == QLatin1String("local_store") && productId.has_value();
}

BarcodeLookupResult BarcodeLookupResult::fromJson(const JsonObject &json)
{
    // The result is dropped on purpose: the call is made only for the check on the kind of
    // "found".
    JsonReader::flagOrNull(json, "found");
    // An absent or null "data" becomes an empty object, so the four fields below are simply empty
    // and the source is still read.
    const JsonObject data = JsonReader::objOrNull(json, "data").value_or(JsonObject());
    return {JsonReader::strOrNull(json, "source"), JsonReader::strOrNull(data, "productId"),
            JsonReader::strOrNull(data, "name"), JsonReader::strOrNull(data, "brand"),
            JsonReader::strOrNull(data, "category")};
}

QCoro::Task<Paginated<Product>> ProductsApiService::getProducts(int page, QString search,
                                                                QString stockStatus) const
{
    ApiRequestOptions options;
    if (!search.isEmpty())
        options.query.append({QStringLiteral("search"), search});
    // Stock status, page and limit go out on every call, even when the status is empty.
    options.query.append({QStringLiteral("stockStatus"), stockStatus});
    options.query.append({QStringLiteral("page"), QString::number(page)});
    options.query.append({QStringLiteral("limit"), QString::number(kPageSize)});
    const QString path = QStringLiteral("/products");
    const ApiResponse answer = co_await _client->get(path, std::move(options));
    // Only a null body goes on to objectBody here; a list, a text or a number is refused under the
    // name "products".
    if (!answer.data.isMap() && !answer.data.isNull())
        JsonReader::wrongType("products", answer.data, "Map");
    co_return Paginated<Product>::fromJson(objectBody(answer.data, "products"), &Product::fromJson);
}

QCoro::Task<Product> ProductsApiService::getProduct(QString id) const
{
    const QString path = productPath(id);
    const ApiResponse answer = co_await _client->get(path);
    co_return productOf(answer);
}

// The fields go out just as the caller built them; nothing is checked or added here.
QCoro::Task<Product> ProductsApiService::createProduct(JsonObject fields) const
{
    const QString path = QStringLiteral("/products");
    ApiRequestOptions options{.body = JsonValue(fields)};
    const ApiResponse answer = co_await _client->post(path, std::move(options));
    co_return productOf(answer);
}

QCoro::Task<Product> ProductsApiService::updateProduct(QString id, JsonObject fields) const
{
    const QString path = productPath(id);
    ApiRequestOptions options{.body = JsonValue(fields)};
    const ApiResponse answer = co_await _client->put(path, std::move(options));
    co_return productOf(answer);
}

QCoro::Task<> ProductsApiService::deleteProduct(QString id) const
{
    const QString path = productPath(id);
    co_await _client->del(path);
}

QCoro::Task<> ProductsApiService::bulkUpdatePrices(JsonArray updates) const
{
    JsonObject body;
    // The list is wrapped under "updates", and its entries are not looked at.
    body.insert(QStringLiteral("updates"), updates);
    const QString path = QStringLiteral("/products/bulk-update-prices");
    ApiRequestOptions options{.body = JsonValue(body)};
    co_await _client->put(path, std::move(options));
}

QCoro::Task<Product> ProductsApiService::adjustStock(QString productId, double delta, QString type,
                                                     std::optional<QString> reason) const
{
    JsonObject body;
    body.insert(QStringLiteral("delta"), delta);
    body.insert(QStringLiteral("type"), type);
    // An absent reason and an empty one are treated alike: the key is left out.
    if (reason && !reason->isEmpty())
        body.insert(QStringLiteral("reason"), *reason);
    const QString path = productPath(productId) + QStringLiteral("/stock-adjustment");
    ApiRequestOptions options{.body = JsonValue(body)};
    const ApiResponse answer = co_await _client->post(path, std::move(options));
    const JsonObject reply = objectBody(answer.data, "stock-adjustment");
    const JsonValue product = reply.value(QLatin1String("product"));
    // Here the product sits one level down, under "product". The adjustment has already been
    // answered at this point, so a failure to read it does not mean that the stock is unchanged.
    if (!product.isMap())
        JsonReader::wrongType("product", product, "Map");
    co_return Product::fromJson(product.toMap());
}

QCoro::Task<QList<ProductBarcode>> ProductsApiService::getBarcodes(QString productId) const
{
    const QString path = barcodesPath(productId);
    const ApiResponse answer = co_await _client->get(path);
    co_return readEach<ProductBarcode>(objectListBody(answer.data, "barcodes"));
}

QCoro::Task<ProductBarcode> ProductsApiService::addBarcode(QString productId,
                                                           NewBarcode barcode) const
{
    JsonObject body;
    // Just one of the two keys is sent. With autoGenerate set, a typed barcode in the same record
    // is ignored.
    if (barcode.autoGenerate)
        body.insert(QStringLiteral("autoGenerate"), true);
    else
        body.insert(QStringLiteral("barcode"), barcode.barcode);
    // Only an absent label is left out; one that is set but empty is still sent, unlike the reason
    // in adjustStock.
    if (barcode.label)
        body.insert(QStringLiteral("label"), *barcode.label);
    body.insert(QStringLiteral("isPrimary"), barcode.isPrimary);
    const QString path = barcodesPath(productId);
    ApiRequestOptions options{.body = JsonValue(body)};
    const ApiResponse answer = co_await _client->post(path, std::move(options));
    co_return ProductBarcode::fromJson(objectBody(answer.data, "barcode"));
}

QCoro::Task<ProductBarcode> ProductsApiService::updateBarcode(QString productId, QString barcodeId,
                                                              JsonObject fields) const
{
    const QString path = barcodePath(productId, barcodeId);
    ApiRequestOptions options{.body = JsonValue(fields)};
    const ApiResponse answer = co_await _client->patch(path, std::move(options));
    co_return ProductBarcode::fromJson(objectBody(answer.data, "barcode"));
}

QCoro::Task<> ProductsApiService::removeBarcode(QString productId, QString barcodeId) const
{
    const QString path = barcodePath(productId, barcodeId);
    co_await _client->del(path);
}

// Static, with the client passed in, so that it touches no member of the service. The path is a
// copy of its own, held until the request ends.
QCoro::Task<BarcodeLookupResult> ProductsApiService::lookupOnce(ApiClient *client, QString path)
{
    const ApiResponse answer = co_await client->get(path);
    co_return BarcodeLookupResult::fromJson(objectBody(answer.data, "lookup"));
}

QCoro::Task<BarcodeLookupResult> ProductsApiService::lookupBarcode(QString code) const
{
    // The service may be gone when the first attempt ends: the second needs only the client.
    ApiClient *client = _client;
    const QString path = QStringLiteral("/products/lookup/") + encodePathSegment(code);
    std::exception_ptr first;
    try {
        // The lookup has to be awaited inside the try, since that is where its failure is thrown;
        // a bare task handed on would fail outside it.
        co_return co_await lookupOnce(client, path);
    } catch (const ApiException &error) {
        // A request cancelled as the program closes is no failure to try again.
        if (error.kind() == ApiErrorKind::Cancelled)
            throw;
        // The failure is kept for later because a coroutine may not co_await inside a catch block;
        // the second attempt therefore runs after it.
        first = std::current_exception();
    } catch (...) {
        // Catches what is not an ApiException, such as an answer that could not be read, so that
        // it too leads to a second attempt.
        first = std::current_exception();
    }
    // The first failure is only reported. The second attempt has no try around it, so its failure
    // goes to the caller.
    ErrorReporter::report(first, QStringLiteral("barcode lookup, first attempt"));
    co_return co_await lookupOnce(client, path);
}

} // namespace corvanta
