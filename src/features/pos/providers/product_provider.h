#pragma once

#include "core/network/shared_outcome.h"
#include "core/offline/catalog_pools.h"
#include "core/sync/stock_delta.h"
#include "features/pos/data/pos_api_service.h"
#include "features/pos/providers/product_results.h"
#include "features/pos/utils/product_scores.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QStringList>
#include <QTimer>

#include <QCoroTask>

#include <memory>
#include <optional>
#include <stop_token>

namespace corvanta {

class AppDatabase;
class CachedProducts;
class CatalogEvents;
class Translator;

// The till's product source: the active store's offline catalogue, brought up to date from the
// backend, searched locally (the server is asked only when nothing local matches), shown in the
// browse order of the popularity scores when nothing is searched, and corrected at once by the
// stock changes of writes recorded on this device. Notifies with `changed`.
class ProductProvider : public QObject
{
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds kSearchDelay{1000};
    static constexpr int kMinServerSearch = 2;
    // A search lists its first matches at once and the rest as a worker thread finds them, so
    // that a key press never waits for the whole catalogue.
    static constexpr qsizetype kFirstPage = FirstMatches::kPage;
    // Where the browse order of the last catalogue shown is kept per store (the ids of its
    // products), so that a till that opens shows it before the whole catalogue is read.
    static inline const QString kBrowsePageKey = QStringLiteral("pos_browse_page");

    // `database` may be null. Starts loading the catalogue at once.
    ProductProvider(CachedProducts &catalog, AppDatabase *database, ApiClient &client,
                    Preferences &preferences, const Clock &clock, const Translator &translator,
                    QObject *parent = nullptr);
    ~ProductProvider() override;

    // Shows the stored catalogue while it is empty, then brings it up to date. One sync runs at a
    // time: calls meanwhile join it and cause exactly one more, silent, sync after it. A silent
    // sync shows no loading state.
    QCoro::Task<> fetchProducts(bool silent = false);

    // The grid: the server's answer while it is the only match for the search, else the local
    // result (search matches in the catalogue's own order, or the browse order). A search's result
    // lists the catalogue's products where they are, so it costs no copy whatever its length.
    const ProductResults &products() const;
    bool isLoading() const;
    // The local search has gone through the whole catalogue.
    bool isSearchComplete() const { return !_searchingRest && !_poolPending; }
    // The catalogue as the till knows it has products.
    bool hasCatalog() const { return !_pool->isEmpty(); }
    qsizetype catalogSize() const { return _pool->size(); }
    qsizetype looseCount() const { return _pool->looseCount(); }
    // Products passing the loose-goods filter.
    qsizetype baseCount() const { return _looseOnly ? looseCount() : _pool->size(); }
    // The user text of the last failed sync, kept only while the catalogue is empty.
    const std::optional<QString> &error() const { return _error; }
    const QString &query() const { return _query; }
    bool looseOnly() const { return _looseOnly; }

    void setSearchQuery(const QString &text);
    void setLooseOnly(bool looseOnly);

    // The catalogue's own change events, for when no application-wide coordinator runs them:
    // every event runs a silent sync.
    void startLive();
    void stopLive();

    // Empties the catalogue and loads the now active store; a running sync of the old store
    // applies nothing.
    QCoro::Task<> reloadForStoreSwitch();

    // Applies the stock change of a write recorded on this device. False when there is no delta
    // (then a full sync is due); a delta of another store is ignored.
    bool applyStockDelta(const std::optional<StockDelta> &delta,
                         const std::optional<QString> &activeStoreId);

    // The current stock of those products that the catalogue knows.
    QHash<QString, double> stockFor(const QStringList &productIds) const;
    // The product as the loaded catalogue holds it, whatever the grid shows; none when it is not
    // loaded.
    std::optional<Product> loadedProduct(const QString &id) const;
    // The local product, else the backend's; none for anything the backend does not deliver.
    QCoro::Task<std::optional<Product>> getProductById(QString id);
    // Local barcodes match whatever their letter case.
    QCoro::Task<std::optional<Product>> getProductByBarcode(QString code);

Q_SIGNALS:
    void changed();
    // The local search found more products; they follow the `listed` ones, which are unchanged.
    void grew(qsizetype listed);

private:
    QCoro::Task<> runSyncs(std::shared_ptr<SharedOutcome<bool>> outcome, bool silent);
    QCoro::Task<> syncOnce(bool silent);
    // Takes a catalogue read when `writes` cache writes had been issued; stock corrections older
    // than that are in it. Its browse order follows from a worker thread.
    QCoro::Task<> adopt(CatalogPoolPtr pool, quint64 writes);
    quint64 cacheWrites() const;
    // Shows the browse order kept from the last catalogue shown, read from its stored products,
    // while the whole catalogue is read.
    QCoro::Task<> showStoredBrowsePage(QString storeId, int generation);
    QCoro::Task<> rankBrowse();
    void rememberBrowsePage();
    void applyLocalFilter();
    void correctStock(ProductResults &results) const;
    void correctStock(ProductResults &results, const QSet<QString> &productIds) const;
    // The matches after the first page, found on a worker thread; a newer search stops it.
    QCoro::Task<> searchRest(int round);
    void stopSearch();
    void startServerSearchIfDue();
    bool shouldSearchServer() const;
    QCoro::Task<> searchServer(int sequence);
    Product withCurrentStock(Product product) const;
    std::optional<Product> local(std::optional<Product> product) const;

    CachedProducts &_catalog;
    AppDatabase *_database;
    ApiClient &_client;
    PosApiService _api;
    Preferences &_preferences;
    const Clock &_clock;
    const Translator &_translator;

    CatalogPoolPtr _pool;
    // The browse order of all products and of loose goods alone.
    struct BrowseLists
    {
        QList<Product> all;
        QList<Product> loose;
    };
    BrowseLists _browse;
    QStringList _rememberedBrowseIds;
    // Stock changes recorded on this device that the catalogue read may not hold yet: the stock
    // now, and the count of cache writes once its cache patch was issued.
    struct StockCorrection
    {
        double stock = 0;
        quint64 writes = 0;
    };
    QHash<QString, StockCorrection> _corrections;
    ProductResults _visible;
    ProductResults _serverResults;
    ScoreMap _scores;
    std::optional<QString> _scoresStoreId;
    bool _scoresLoaded = false;
    bool _loading = false;
    bool _searchingServer = false;
    std::optional<QString> _error;
    QString _query;
    bool _looseOnly = false;
    QTimer _searchTimer;
    // The first catalogue of the store is being read: a search waits for it.
    bool _poolPending = false;
    // The search's matches after its first page are being found.
    bool _searchingRest = false;
    std::stop_source _searchStop;
    // Numbers the local searches: the rest of an older one is dropped.
    int _searchRound = 0;
    // A changed search text decides on asking the server once the local search is complete.
    bool _serverDecisionDue = false;
    int _searchSeq = 0;
    std::unique_ptr<CatalogEvents> _live;
    std::shared_ptr<SharedOutcome<bool>> _inFlight;
    bool _rerun = false;
    int _storeGeneration = 0;
};

} // namespace corvanta
