/*
 * Serves products from a decoded pool of the active store, sends some look-ups on to the backend
 * when the pool has no answer, and hands single changes to the database. Each read goes through
 * pool(), which asks for the active store anew. findOnServer and fetchOne make the requests; what
 * they bring back goes to the caller and is not written to the copy, but can start a refresh that
 * updates it. A coroutine that needs a member after a wait checks its QPointer first, since the
 * object may be gone by then.
 */
#include "core/offline/cached_products.h"

#include "core/db/app_database.h"
#include "core/network/answer_limits.h"
#include "core/network/api_client.h"
#include "core/network/url_encoding.h"
#include "core/observability/error_reporter.h"
#include "core/offline/catalog_page_json.h"
#include "core/offline/catalog_watch.h"

#include <QPointer>

#include <QCoroFuture>

namespace corvanta {

namespace {

// Filters at their default are left out, while page and limit go with every request. A search for
// "  milk " on page 2 with limit 20 and no filter gives search=milk, page=2 and limit=20.
QList<std::pair<QString, QString>> pageQuery(const CatalogQuery &query)
{
    QList<std::pair<QString, QString>> items;
    if (const QString search = query.search.trimmed(); !search.isEmpty())
        items.append({QStringLiteral("search"), search});
    if (query.stockStatus != StockStatusFilter::all)
        items.append({QStringLiteral("stockStatus"), stockStatusName(query.stockStatus)});
    if (query.isLooseGood)
        items.append({QStringLiteral("isLooseGood"), QStringLiteral("true")});
    if (query.hasPromo)
        items.append({QStringLiteral("hasPromo"), QStringLiteral("true")});
    items.append({QStringLiteral("page"), QString::number(query.page)});
    items.append({QStringLiteral("limit"), QString::number(query.limit)});
    return items;
}

// Waits for a write of the cache; its failure is reported, not thrown.
QCoro::Task<> reportingFailure(QFuture<void> write, const char *context)
{
    try {
        co_await write;
    } catch (...) {
        ErrorReporter::report(std::current_exception(), QString::fromLatin1(context));
    }
}

} // namespace

CachedProducts::CachedProducts(AppDatabase *database, ApiClient &client,
                               ActiveStoreSource activeStore, QObject *parent)
    : QObject(parent)
    , _database(database)
    , _client(client)
    , _activeStore(std::move(activeStore))
{
    // Without a database both stay null; pool() then answers with the empty pool and refresh()
    // with false.
    if (_database) {
        _pools = std::make_unique<CatalogPools>(*_database);
        _refresh = std::make_unique<CatalogRefresh>(*_database, _client, _activeStore);
    }
}

CachedProducts::~CachedProducts() = default;

QCoro::Task<CatalogPoolPtr> CachedProducts::pool()
{
    const std::optional<QString> storeId = _activeStore();
    // The empty pool stands in for a missing one, so callers query the result without a null
    // check.
    if (!_pools || !storeId || storeId->isEmpty())
        co_return CatalogPool::empty();
    CatalogPoolPtr loaded = co_await _pools->pool(*storeId);
    co_return loaded;
}

QCoro::Task<CatalogPage> CachedProducts::find(CatalogQuery query)
{
    QPointer self(this);
    const CatalogPoolPtr local = co_await pool();
    CatalogPage page = local->query(query);
    const bool searching = !query.search.trimmed().isEmpty();
    // The local page is final when the copy holds products and either no text is searched or
    // something matched. A stock filter that matches nothing therefore gives an empty page without
    // a request, while a search with total 0 or an empty copy goes on to the backend.
    if (!self || (!local->isEmpty() && (!searching || page.total > 0)))
        co_return page;

    std::optional<CatalogPage> server;
    try {
        server = co_await findOnServer(query);
    } catch (...) {
        ErrorReporter::report(std::current_exception(), QStringLiteral("CachedProducts.find"));
        // With products in the copy, `server` stays unset and the caller gets the local page. With
        // an empty copy the failure is passed on, since an empty page would look like a shop
        // without products.
        if (local->isEmpty())
            throw;
    }
    if (!server)
        co_return page;
    // The server knows a product that the copy lacks: the copy is behind.
    if (self && searching && !local->isEmpty() && !server->items.isEmpty())
        startRefresh();
    CatalogPage answer = *std::move(server);
    co_return answer;
}

QCoro::Task<CatalogPage> CachedProducts::findOnServer(CatalogQuery query)
{
    // The raw bytes are kept because catalogPageFromJson parses the JSON text itself.
    ApiRequestOptions options{.query = pageQuery(query),
                              .keepJsonBytes = true,
                              .maxBodySize = answer_limits::kCataloguePageBody};
    const QString path = QStringLiteral("/products");
    const ApiResponse answer = co_await _client.get(path, std::move(options));
    co_return catalogPageFromJson(answer.jsonBytes);
}

QCoro::Task<QList<Product>> CachedProducts::search(QString text)
{
    const CatalogPoolPtr local = co_await pool();
    co_return local->search(text);
}

QCoro::Task<std::optional<Product>> CachedProducts::byId(QString id)
{
    const CatalogPoolPtr local = co_await pool();
    co_return local->byId(id);
}

QCoro::Task<std::optional<Product>> CachedProducts::byBarcode(QString code)
{
    const CatalogPoolPtr local = co_await pool();
    co_return local->byBarcode(code);
}

QCoro::Task<std::optional<Product>> CachedProducts::resolveId(QString id, FailedLookup failure)
{
    QPointer self(this);
    std::optional<Product> local = co_await byId(id);
    if (local || !self)
        co_return local;
    const QString prefix = QStringLiteral("/products/");
    std::optional<Product> fetched = co_await fetchOne(prefix, id, failure);
    co_return fetched;
}

QCoro::Task<std::optional<Product>> CachedProducts::resolveBarcode(QString code,
                                                                   FailedLookup failure)
{
    QPointer self(this);
    std::optional<Product> local = co_await byBarcode(code);
    if (local || !self)
        co_return local;
    const QString prefix = QStringLiteral("/products/by-barcode/");
    std::optional<Product> fetched = co_await fetchOne(prefix, code, failure);
    co_return fetched;
}

QCoro::Task<std::optional<Product>> CachedProducts::fetchOne(QString pathPrefix, QString segment,
                                                             FailedLookup failure)
{
    QPointer self(this);
    std::optional<Product> product;
    try {
        const QString path = pathPrefix + encodePathSegment(segment);
        const ApiResponse answer = co_await _client.get(path);
        const JsonObject body = answer.data.toMap();
        const JsonValue id = body.value(QLatin1String("id"));
        // Only an object with a non-empty text id counts as a product. Another body that arrives
        // without an exception gives none and is not reported, even with FailedLookup::reported.
        if (answer.data.isMap() && id.isString() && !id.toString().isEmpty()) {
            // The copy lacked this product, so it is behind. The refresh starts before the
            // decoding: if fromJson throws, the caller gets none but the refresh is already under
            // way.
            if (self)
                startRefresh();
            product = Product::fromJson(body);
        }
    } catch (...) {
        // Not found, offline or unreadable: the caller treats all of them as unknown.
        if (failure == FailedLookup::reported)
            ErrorReporter::report(std::current_exception(), QStringLiteral("product look-up"));
    }
    co_return product;
}

QCoro::Task<> CachedProducts::upsert(Product product)
{
    const std::optional<QString> storeId = writableStore();
    if (!storeId)
        co_return;
    // The store id was read before the wait, so a store switch during the write does not redirect
    // it.
    const QFuture<void> write = _database->patchProductCache(*storeId, product.toJson());
    const char *context = "CachedProducts.upsert";
    co_await reportingFailure(write, context);
}

QCoro::Task<> CachedProducts::remove(QString id)
{
    const std::optional<QString> storeId = writableStore();
    if (!storeId)
        co_return;
    const QFuture<void> write = _database->removeFromProductCache(*storeId, id);
    const char *context = "CachedProducts.remove";
    co_await reportingFailure(write, context);
}

// Passes on only the given fields of each product, where upsert hands over the whole product.
QCoro::Task<> CachedProducts::patchFields(QHash<QString, JsonObject> fieldsById)
{
    const std::optional<QString> storeId = writableStore();
    if (!storeId)
        co_return;
    const QFuture<void> write = _database->patchProductFields(*storeId, fieldsById);
    const char *context = "CachedProducts.patchFields";
    co_await reportingFailure(write, context);
}

// The common gate of the three writes: an id returned from here also means that _database is not
// null.
std::optional<QString> CachedProducts::writableStore() const
{
    const std::optional<QString> storeId = _activeStore();
    if (!_database || !storeId || storeId->isEmpty())
        return std::nullopt;
    return storeId;
}

QCoro::Task<bool> CachedProducts::refresh()
{
    if (!_refresh)
        co_return false;
    auto running = _refresh->start();
    const bool applied = co_await SharedOutcome<bool>::wait(running);
    co_return applied;
}

void CachedProducts::startRefresh()
{
    if (_refresh)
        _refresh->start();
}

std::exception_ptr CachedProducts::lastRefreshFailure() const
{
    // Null also when there is no database and so no refresh, so null alone does not prove that the
    // copy is current.
    return _refresh ? _refresh->lastFailure() : nullptr;
}

std::unique_ptr<CatalogWatch> CachedProducts::watch(std::function<void()> callback)
{
    return std::make_unique<CatalogWatch>(_database, std::move(callback));
}

} // namespace corvanta
