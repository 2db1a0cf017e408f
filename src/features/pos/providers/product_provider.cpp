#include "features/pos/providers/product_provider.h"

#include "core/db/app_database.h"
#include "core/i18n/translator.h"
#include "core/network/error_message.h"
#include "core/observability/error_reporter.h"
#include "core/offline/cached_products.h"
#include "core/offline/catalog_events.h"
#include "core/platform/clock.h"
#include "core/services/active_store.h"
#include "features/pos/utils/browse_rank.h"

#include <QElapsedTimer>
#include <QPointer>

#include <QCoroFuture>

namespace corvanta {

namespace {

// Waits for a stock patch of the cache; its failure is reported, not thrown.
QCoro::Task<> patchCache(QFuture<void> write)
{
    try {
        co_await write;
    } catch (...) {
        ErrorReporter::report(std::current_exception(), QStringLiteral("ProductProvider.patch"));
    }
}

QString failureText(const Translator &translator, const std::exception_ptr &failure)
{
    const QString fallback = translator.tr(QStringLiteral("common.error"));
    try {
        std::rethrow_exception(failure);
    } catch (const std::exception &error) {
        return writeErrorMessage(translator, error, fallback);
    } catch (...) {
        // Only the wording falls back here: the refresh that kept the failure has reported it.
    }
    return fallback;
}

} // namespace

ProductProvider::ProductProvider(CachedProducts &catalog, AppDatabase *database, ApiClient &client,
                                 Preferences &preferences, const Clock &clock,
                                 const Translator &translator, QObject *parent)
    : QObject(parent)
    , _catalog(catalog)
    , _database(database)
    , _client(client)
    , _api(client, clock)
    , _preferences(preferences)
    , _clock(clock)
    , _translator(translator)
    , _pool(CatalogPool::empty())
{
    _searchTimer.setSingleShot(true);
    _searchTimer.setInterval(kSearchDelay);
    connect(&_searchTimer, &QTimer::timeout, this, [this] { searchServer(_searchSeq); });
    _sliceTimer.setSingleShot(true);
    _sliceTimer.setInterval(0);
    connect(&_sliceTimer, &QTimer::timeout, this, &ProductProvider::searchNextSlice);
    fetchProducts();
}

ProductProvider::~ProductProvider() = default;

const ProductResults &ProductProvider::products() const
{
    return shouldSearchServer() && !_serverResults.isEmpty() ? _serverResults : _visible;
}

bool ProductProvider::isLoading() const
{
    // A search that has found nothing yet is not an empty result.
    return _loading || (_searchingServer && shouldSearchServer()) ||
           (!isSearchComplete() && _visible.isEmpty());
}

// --- sync

QCoro::Task<> ProductProvider::fetchProducts(bool silent)
{
    if (_inFlight) {
        _rerun = true;
    } else {
        _inFlight = std::make_shared<SharedOutcome<bool>>();
        runSyncs(_inFlight, silent);
    }
    // Held by this frame: the provider may go while it waits.
    const std::shared_ptr<SharedOutcome<bool>> outcome = _inFlight;
    if (outcome)
        co_await SharedOutcome<bool>::wait(outcome);
}

QCoro::Task<> ProductProvider::runSyncs(std::shared_ptr<SharedOutcome<bool>> outcome, bool silent)
{
    QPointer self(this);
    do {
        _rerun = false;
        co_await syncOnce(silent);
        if (!self)
            break;
        silent = true;
    } while (_rerun);
    if (self)
        _inFlight.reset();
    outcome->settle(true);
}

QCoro::Task<> ProductProvider::syncOnce(bool silent)
{
    QPointer self(this);
    const int generation = _storeGeneration;
    if (!silent) {
        _loading = true;
        _error.reset();
        Q_EMIT changed();
    }
    const std::optional<QString> storeId = activeStoreId(_preferences);
    // Scores as they were when this provider first saw the store: the order stays put while the
    // till is open.
    if (!_scoresLoaded || _scoresStoreId != storeId) {
        _scores = ProductScores::read(_preferences, storeId, _clock.now());
        _scoresStoreId = storeId;
        _scoresLoaded = true;
        applyLocalFilter();
    }
    if (_pool->isEmpty() && storeId) {
        const quint64 writes = cacheWrites();
        const CatalogPoolPtr stored = co_await _catalog.pool();
        if (!self)
            co_return;
        if (generation == _storeGeneration && !stored->isEmpty()) {
            adopt(stored, writes);
            _loading = false;
            applyLocalFilter();
        }
    }
    Q_EMIT changed();

    co_await _catalog.refresh();
    if (!self)
        co_return;
    if (generation == _storeGeneration) {
        if (const std::exception_ptr failure = _catalog.lastRefreshFailure()) {
            // With a catalogue shown, the old list stays and the failure stays quiet.
            if (_pool->isEmpty())
                _error = failureText(_translator, failure);
        } else {
            _error.reset();
            const quint64 writes = cacheWrites();
            const CatalogPoolPtr current = co_await _catalog.pool();
            if (!self)
                co_return;
            // The same pool may come back changed in place: adopted again all the same.
            if (generation == _storeGeneration) {
                adopt(current, writes);
                applyLocalFilter();
            }
        }
    }
    _loading = false;
    Q_EMIT changed();
}

void ProductProvider::adopt(CatalogPoolPtr pool, quint64 writes)
{
    _pool = std::move(pool);
    _looseCount = int(_pool->query({.isLooseGood = true, .limit = 1}).total);
    _corrections.removeIf([writes](QHash<QString, StockCorrection>::iterator entry) {
        return entry->writes <= writes;
    });
}

quint64 ProductProvider::cacheWrites() const
{
    return _database ? _database->productCacheWrites() : 0;
}

QCoro::Task<> ProductProvider::reloadForStoreSwitch()
{
    ++_storeGeneration;
    _pool = CatalogPool::empty();
    _looseCount = 0;
    _corrections.clear();
    _serverResults = {};
    applyLocalFilter();
    co_await fetchProducts();
}

// --- live events

void ProductProvider::startLive()
{
    if (!_live)
        _live = std::make_unique<CatalogEvents>(_client, [this] { fetchProducts(true); });
    _live->start();
}

void ProductProvider::stopLive()
{
    if (_live)
        _live->stop();
}

// --- local list and server search

void ProductProvider::applyLocalFilter()
{
    _sliceTimer.stop();
    _scanFrom = -1;
    if (_query.isEmpty()) {
        const CatalogPool &pool = *_pool;
        _visible = ProductResults(
            rankBrowseProducts(pool.products(), _scores, _clock.now(), _looseOnly,
                               [&pool](const QString &id) { return pool.positionOf(id); }));
        if (!_corrections.isEmpty())
            correctStock(_visible, QSet<QString>(_corrections.keyBegin(), _corrections.keyEnd()));
        return;
    }
    _visible = ProductResults(_pool, {});
    _scanFrom = 0;
    searchOn(kSearchSlice);
}

void ProductProvider::searchOn(std::chrono::milliseconds budget)
{
    // Slices of the catalogue small enough to keep within the budget on slow machines.
    constexpr qsizetype kSlice = 4096;
    QElapsedTimer clock;
    clock.start();
    QList<qsizetype> found;
    const qsizetype size = _pool->size();
    while (_scanFrom < size) {
        const qsizetype to = std::min(size, _scanFrom + kSlice);
        found.append(_pool->matchingPositions(_query, _looseOnly, _scanFrom, to));
        _scanFrom = to;
        if (std::chrono::milliseconds(clock.elapsed()) >= budget)
            break;
    }
    if (_scanFrom >= size)
        _scanFrom = -1;
    else
        _sliceTimer.start();
    _visible.append(found);
    if (!_corrections.isEmpty())
        correctStock(_visible, QSet<QString>(_corrections.keyBegin(), _corrections.keyEnd()));
}

void ProductProvider::searchNextSlice()
{
    const qsizetype listed = _visible.size();
    searchOn(kSearchSlice);
    if (_visible.size() > listed)
        Q_EMIT grew(listed);
    startServerSearchIfDue();
    Q_EMIT changed();
}

void ProductProvider::startServerSearchIfDue()
{
    if (!_serverDecisionDue || !isSearchComplete())
        return;
    _serverDecisionDue = false;
    _searchingServer = shouldSearchServer();
    if (_searchingServer)
        _searchTimer.start();
}

void ProductProvider::correctStock(ProductResults &results, const QSet<QString> &productIds) const
{
    results.updateProducts(
        productIds, [this](Product product) { return withCurrentStock(std::move(product)); });
}

bool ProductProvider::shouldSearchServer() const
{
    return _query.size() >= kMinServerSearch && isSearchComplete() && _visible.isEmpty();
}

void ProductProvider::setSearchQuery(const QString &text)
{
    if (text == _query)
        return;
    _query = text;
    applyLocalFilter();
    _searchTimer.stop();
    _serverResults = {};
    // Every change outdates the answer of a search still under way.
    ++_searchSeq;
    _searchingServer = false;
    _serverDecisionDue = true;
    startServerSearchIfDue();
    Q_EMIT changed();
}

QCoro::Task<> ProductProvider::searchServer(int sequence)
{
    QPointer self(this);
    QList<Product> found;
    try {
        found = co_await _api.getProducts(_query, _looseOnly);
    } catch (...) {
        ErrorReporter::report(std::current_exception(), QStringLiteral("ProductProvider.search"));
    }
    if (!self || sequence != _searchSeq)
        co_return;
    _serverResults = ProductResults(std::move(found));
    _searchingServer = false;
    Q_EMIT changed();
}

void ProductProvider::setLooseOnly(bool looseOnly)
{
    if (looseOnly == _looseOnly)
        return;
    _looseOnly = looseOnly;
    applyLocalFilter();
    Q_EMIT changed();
}

// --- stock

bool ProductProvider::applyStockDelta(const std::optional<StockDelta> &delta,
                                      const std::optional<QString> &activeStoreId)
{
    if (!delta)
        return false;
    if ((activeStoreId && delta->storeId != *activeStoreId) || delta->changes.isEmpty())
        return true;
    if (_database)
        patchCache(_database->patchProductStock(delta->storeId, delta->changes));
    const quint64 writes = cacheWrites();
    bool changedAny = false;
    for (auto it = delta->changes.cbegin(); it != delta->changes.cend(); ++it) {
        const std::optional<Product> product = local(_pool->byId(it.key()));
        if (!product)
            continue;
        _corrections.insert(it.key(), {std::max(0.0, product->stock + it.value()), writes});
        changedAny = true;
    }
    if (!changedAny)
        return true;
    const QSet<QString> changedIds(delta->changes.keyBegin(), delta->changes.keyEnd());
    correctStock(_visible, changedIds);
    correctStock(_serverResults, changedIds);
    Q_EMIT changed();
    return true;
}

Product ProductProvider::withCurrentStock(Product product) const
{
    const auto correction = _corrections.constFind(product.id);
    if (correction == _corrections.cend() || correction->stock == product.stock)
        return product;
    return product.withStock(correction->stock);
}

std::optional<Product> ProductProvider::local(std::optional<Product> product) const
{
    if (!product)
        return product;
    return withCurrentStock(*std::move(product));
}

QHash<QString, double> ProductProvider::stockFor(const QStringList &productIds) const
{
    QHash<QString, double> stock;
    for (const QString &id : productIds) {
        if (const std::optional<Product> product = local(_pool->byId(id)))
            stock.insert(id, product->stock);
    }
    return stock;
}

QCoro::Task<std::optional<Product>> ProductProvider::getProductById(QString id)
{
    if (std::optional<Product> product = local(_pool->byId(id)))
        co_return product;
    std::optional<Product> fetched =
        co_await _catalog.resolveId(id, CachedProducts::FailedLookup::reported);
    co_return fetched;
}

QCoro::Task<std::optional<Product>> ProductProvider::getProductByBarcode(QString code)
{
    if (std::optional<Product> product = local(_pool->byBarcode(code)))
        co_return product;
    std::optional<Product> fetched =
        co_await _catalog.resolveBarcode(code, CachedProducts::FailedLookup::reported);
    co_return fetched;
}

} // namespace corvanta
