#pragma once

#include "core/offline/catalog_pools.h"
#include "core/offline/catalog_query.h"
#include "core/offline/catalog_refresh.h"

#include <QFuture>
#include <QHash>
#include <QObject>

#include <QCoroTask>

#include <functional>
#include <memory>
#include <optional>

namespace corvanta {

class ApiClient;
class AppDatabase;
class CatalogWatch;

// The offline catalogue of the active store: answers from the copy on the device first and asks
// the backend only when the copy cannot answer; keeps the copy current from the backend's change
// feed; writes single changes through to it after a screen changed a product on the server. Every
// operation works on the store that is active at the time of the call; without a database or an
// active store the copy is empty. One object for the whole run, shared by every screen.
class CachedProducts : public QObject
{
    Q_OBJECT
public:
    // `database` may be null. `activeStore` is read at every call.
    CachedProducts(AppDatabase *database, ApiClient &client, ActiveStoreSource activeStore,
                   QObject *parent = nullptr);
    ~CachedProducts() override;

    // The local page, unless the copy is empty or has nothing for a search text: then the
    // backend's page. A failed backend request is reported; it reaches the caller only when there
    // is no local copy to answer from.
    QCoro::Task<CatalogPage> find(CatalogQuery query = {});
    // Up to six local matches, by name.
    QCoro::Task<QList<Product>> search(QString text);
    QCoro::Task<std::optional<Product>> byId(QString id);
    QCoro::Task<std::optional<Product>> byBarcode(QString code);
    // Whether a failed backend look-up (a 404 for an unknown code included) goes to the error
    // reporter; it gives none either way.
    enum class FailedLookup { unreported, reported };
    // The local product, else the backend's (which also starts a refresh), else none.
    QCoro::Task<std::optional<Product>> resolveId(QString id,
                                                  FailedLookup failure = FailedLookup::unreported);
    QCoro::Task<std::optional<Product>>
    resolveBarcode(QString code, FailedLookup failure = FailedLookup::unreported);
    // The active store's decoded copy, for the suggestion lists of barcode linking.
    QCoro::Task<CatalogPoolPtr> pool();

    // Write-through after the backend accepted a change. Without a database or an active store
    // nothing happens; a failure is reported, never thrown.
    QCoro::Task<> upsert(Product product);
    QCoro::Task<> remove(QString id);
    QCoro::Task<> patchFields(QHash<QString, JsonObject> fieldsById);

    // Joins the running refresh or starts one; true when some pass wrote a delta. Never fails.
    QCoro::Task<bool> refresh();
    // Starts a refresh without waiting for it.
    void startRefresh();
    // Why the last finished refresh could not bring the copy up to date; null when it could.
    std::exception_ptr lastRefreshFailure() const;

    // Calls back, debounced, after writes of the product cache; cancelled when destroyed.
    std::unique_ptr<CatalogWatch> watch(std::function<void()> callback);

private:
    // GET of the path prefix and the value as one segment: the product when the answer is one,
    // else none (failures included).
    QCoro::Task<std::optional<Product>> fetchOne(QString pathPrefix, QString segment,
                                                 FailedLookup failure);
    QCoro::Task<CatalogPage> findOnServer(CatalogQuery query);
    // The active store, when there is a database to write to.
    std::optional<QString> writableStore() const;

    AppDatabase *_database;
    ApiClient &_client;
    ActiveStoreSource _activeStore;
    std::unique_ptr<CatalogPools> _pools;
    std::unique_ptr<CatalogRefresh> _refresh;
};

} // namespace corvanta
