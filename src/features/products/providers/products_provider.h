#pragma once

#include "core/offline/catalog_pools.h"
#include "core/services/products_api_service.h"
#include "domain/paginated.h"
#include "domain/product.h"

#include <QObject>
#include <QPointer>

#include <QCoroTask>

#include <memory>
#include <optional>
#include <stop_token>

namespace corvanta {

class ApiCacheManager;
class CachedProducts;
class CatalogWatch;
class Translator;

// A page of products answered from the offline catalogue.
struct LocalProductPage
{
    QList<Product> products;
    qint64 totalPages = 1;
    // Matching the search, before the stock filter.
    qint64 matches = 0;
    // Stock times selling price over those matches.
    double stockValue = 0;

    static constexpr int kPageSize = ProductsApiService::kPageSize;
    // The requested page is held to the pages there are. Every match is read: off the UI thread
    // for a large catalogue. Once `stop` is requested it ends early with a part of the answer.
    static LocalProductPage from(const CatalogPool &pool, const QString &lowerSearch, int page,
                                 const QString &status, std::stop_token stop = {});
};

// The products screen's list: one page of 20 with a search and a stock filter, and the totals of
// its figure cards. A search is answered from the offline catalogue when it has a match there;
// everything else comes from the backend. Loads are numbered and only the newest one's answer is
// shown; a failed reload keeps the list on screen.
class ProductsProvider : public QObject
{
    Q_OBJECT
public:
    ProductsProvider(ApiClient &client, CachedProducts *catalog, const Translator &translator,
                     QString status, QObject *parent = nullptr);
    ~ProductsProvider() override;

    QList<Product> products() const;
    std::optional<qint64> totalPages() const;
    qint64 totalCount() const;
    double totalStockValue() const;
    bool isLoading() const { return _loading; }
    const std::optional<QString> &error() const { return _error; }
    int page() const { return _page; }
    const QString &search() const { return _search; }
    const QString &status() const { return _status; }

    void setSearch(const QString &text);
    void setPage(int page);
    void clearStatusFilter();
    void resetForStoreSwitch();
    // Always asks the backend, also while a search is set.
    QCoro::Task<> refresh();
    QCoro::Task<> load(bool silent = false);
    // Fails when the backend refuses; the caller shows it.
    QCoro::Task<> deleteProduct(QString id);

Q_SIGNALS:
    void changed();

private:
    QCoro::Task<> fetch(quint64 sequence, bool silent);
    QCoro::Task<CatalogPoolPtr> ensurePool();
    void startLoad(bool silent = false);
    void forgetLocal();

    ProductsApiService _api;
    ApiCacheManager &_cache;
    QPointer<CachedProducts> _catalog;
    const Translator &_translator;
    // Stops the reading of the catalogue for a page that a newer load replaces.
    std::stop_source _localStop;
    std::optional<Paginated<Product>> _remote;
    std::optional<LocalProductPage> _local;
    CatalogPoolPtr _pool;
    bool _loading = true;
    std::optional<QString> _error;
    int _page = 1;
    QString _search;
    QString _status;
    quint64 _sequence = 0;
    std::unique_ptr<CatalogWatch> _watch;
};

} // namespace corvanta
