/*
 * Supplies the till's product grid by reading the stored catalogue, refreshing it, then searching
 * or ranking it and laying local stock changes over it. A sync goes from fetchProducts() through
 * runSyncs() and syncOnce() to adopt(), which swaps in a new shared pool and has rankBrowse()
 * order it on a worker thread. applyLocalFilter() rebuilds _visible from that pool or from the
 * browse lists; searchRest() and the delayed server search carry on where it leaves off. Members
 * can change during an await, so resumed coroutines check a QPointer and, where newer work may
 * have overtaken them, a generation, round, sequence number or pool before writing.
 */
#include "features/pos/providers/product_provider.h"

#include "core/db/app_database.h"
#include "core/i18n/translator.h"
#include "core/network/error_message.h"
#include "core/observability/error_reporter.h"
#include "core/offline/cached_products.h"
#include "core/offline/catalog_events.h"
#include "core/platform/clock.h"
#include "core/services/active_store.h"
#include "domain/product_json.h"
#include "features/pos/utils/browse_rank.h"

#include <QPointer>
#include <QtConcurrentRun>

#include <QCoroFuture>
#include <QCoroTimer>

namespace corvanta {

namespace {

// A timer of no time: it runs once the events already waiting, the paint among them, are done.
constexpr std::chrono::milliseconds kNextTurn{0};

// Waits for a write of the cache; its failure is reported, not thrown.
QCoro::Task<> reportFailure(QFuture<void> write, QString context)
{
    try {
        // Callers here drop the task without awaiting it, so the frame owns both by-value
        // parameters until the write ends, and an exception leaving it would reach nobody.
        co_await write;
    } catch (...) {
        ErrorReporter::report(std::current_exception(), context);
    }
}

QCoro::Task<> patchCache(QFuture<void> write)
{
    return reportFailure(std::move(write), QStringLiteral("ProductProvider.patch"));
}

QStringList idsOf(const QList<Product> &products)
{
    QStringList ids;
    ids.reserve(products.size());
    for (const Product &product : products)
        ids.append(product.id);
    return ids;
}

// Rethrows the kept exception because its type can only be told apart in a catch clause; anything
// not derived from std::exception gets the general error text.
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
    // _searchSeq is read when the timer fires, not when it is connected, so the request carries
    // the number of the text then in _query.
    connect(&_searchTimer, &QTimer::timeout, this, [this] { searchServer(_searchSeq); });
    // The task starts at once and runs on after its handle is dropped. Signals sent before its
    // first suspension reach no listener, since none can be connected yet.
    fetchProducts();
}

ProductProvider::~ProductProvider()
{
    // The worker holds its own pool pointer and copies of the search, so it may outlive this
    // object; the stop request spares it a search whose result would be dropped.
    stopSearch();
}

const ProductResults &ProductProvider::products() const
{
    // The server's answer counts only while the local list is empty, so a local match brought by a
    // later sync replaces it without _serverResults being cleared.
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
        // Set before runSyncs() starts, so that a call arriving during the sync finds it and joins
        // instead of starting a second one.
        _inFlight = std::make_shared<SharedOutcome<bool>>();
        runSyncs(_inFlight, silent);
    }
    // Held by this frame: the provider may go while it waits.
    const std::shared_ptr<SharedOutcome<bool>> outcome = _inFlight;
    // Null when runSyncs() finished without suspending, because it has then already cleared
    // _inFlight and there is nothing to wait for.
    if (outcome)
        co_await SharedOutcome<bool>::wait(outcome);
}

QCoro::Task<> ProductProvider::runSyncs(std::shared_ptr<SharedOutcome<bool>> outcome, bool silent)
{
    QPointer self(this);
    do {
        // Cleared before the sync, not after it, so that requests made while it runs survive to
        // the loop test. Three calls during one sync set the same flag and cost one further round.
        _rerun = false;
        co_await syncOnce(silent);
        if (!self)
            break;
        silent = true;
    } while (_rerun);
    // Cleared before the waiters are released: one that calls fetchProducts() again on waking must
    // start a new sync, not join this finished one.
    if (self)
        _inFlight.reset();
    // Reached even when the provider has gone, as the outcome is held by this frame; otherwise
    // those waiting on it would never resume.
    outcome->settle(true);
}

QCoro::Task<> ProductProvider::syncOnce(bool silent)
{
    QPointer self(this);
    // reloadForStoreSwitch() raises the counter, so a different value after an await means that
    // what was read belongs to the store left behind.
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
        if (_browse.all.isEmpty()) {
            co_await showStoredBrowsePage(*storeId, generation);
            if (!self)
                co_return;
            // The grid is drawn with those products before reading the catalogue takes every
            // processor.
            if (!_browse.all.isEmpty()) {
                co_await QCoro::sleepFor(kNextTurn);
                if (!self)
                    co_return;
            }
        }
        // Counted before the read starts. A stock patch issued while the read runs gets a higher
        // number, so adopt() keeps its correction instead of assuming the read contains it.
        const quint64 writes = cacheWrites();
        // Makes isSearchComplete() false, so a search typed now does not take the still empty pool
        // for "no match" and turn to the server.
        _poolPending = true;
        const CatalogPoolPtr stored = co_await _catalog.pool();
        if (!self)
            co_return;
        _poolPending = false;
        if (generation == _storeGeneration && !stored->isEmpty()) {
            co_await adopt(stored, writes);
            if (!self)
                co_return;
            _loading = false;
        } else if (!_query.isEmpty()) {
            applyLocalFilter();
        }
        // A text typed during the read left its decision open; with _poolPending cleared it can be
        // taken now, unless searchRest() is still running, which then takes it itself.
        startServerSearchIfDue();
    }
    Q_EMIT changed();

    co_await _catalog.refresh();
    if (!self)
        co_return;
    // After a store switch the result is not applied; the switch has called fetchProducts(), which
    // set _rerun, so the next round loads the new store.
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
            if (generation == _storeGeneration) {
                co_await adopt(current, writes);
                if (!self)
                    co_return;
            }
        }
    }
    _loading = false;
    Q_EMIT changed();
}

QCoro::Task<> ProductProvider::adopt(CatalogPoolPtr pool, quint64 writes)
{
    // A pool never changes once shared: the same one has nothing new.
    if (pool == _pool)
        co_return;
    _pool = std::move(pool);
    // Example: a correction numbered 7 goes when the pool was read at count 7 or later, but stays
    // over a pool read at count 6, which may lack that patch.
    _corrections.removeIf([writes](QHash<QString, StockCorrection>::iterator entry) {
        return entry->writes <= writes;
    });
    // A search is answered from the new catalogue at once; the browse order when it is ranked.
    if (!_query.isEmpty())
        applyLocalFilter();
    co_await rankBrowse();
}

QCoro::Task<> ProductProvider::rankBrowse()
{
    QPointer self(this);
    const CatalogPoolPtr pool = _pool;
    const ScoreMap scores = _scores;
    const Instant now = _clock.now();
    // Now and then every product is read: on a worker thread, while the till goes on with the
    // last order.
    const QFuture<BrowseLists> ranking = QtConcurrent::run([pool, scores, now] {
        // The lambda works on captured copies and touches no member, so the event loop may change
        // or destroy the provider meanwhile.
        return BrowseLists{rankBrowseProducts(*pool, scores, now, false),
                           rankBrowseProducts(*pool, scores, now, true)};
    });
    BrowseLists ranked = co_await ranking;
    // A newer catalogue ranks its own.
    if (!self || pool != _pool)
        co_return;
    _browse = std::move(ranked);
    rememberBrowsePage();
    // With a search active the new order is only stored; applyLocalFilter() picks it up once the
    // text is cleared.
    if (_query.isEmpty()) {
        applyLocalFilter();
        Q_EMIT changed();
    }
}

void ProductProvider::rememberBrowsePage()
{
    const std::optional<QString> storeId = _scoresStoreId;
    QStringList ids = idsOf(_browse.all);
    // Most syncs need no write: the list is saved only when the ids or their order differ from the
    // last list saved or loaded.
    if (!_database || !storeId || ids == _rememberedBrowseIds)
        return;
    _rememberedBrowseIds = ids;
    reportFailure(_database->saveList(*storeId, kBrowsePageKey, JsonArray::fromStringList(ids)),
                  QStringLiteral("ProductProvider.rememberBrowsePage"));
}

QCoro::Task<> ProductProvider::showStoredBrowsePage(QString storeId, int generation)
{
    if (!_database)
        co_return;
    QPointer self(this);
    QList<Product> products;
    try {
        const QFuture<std::optional<JsonArray>> reading =
            _database->loadList(storeId, kBrowsePageKey);
        const std::optional<JsonArray> ids = co_await reading;
        if (!self || !ids || ids->isEmpty())
            co_return;
        // Filling this from the stored list also lets rememberBrowsePage() see that an unchanged
        // order is already saved. Entries that are not strings are skipped.
        _rememberedBrowseIds.clear();
        for (const JsonValue &id : *ids) {
            if (id.isString())
                _rememberedBrowseIds.append(id.toString());
        }
        const QFuture<QList<StoredProduct>> stored =
            _database->loadStoredProductsById(storeId, _rememberedBrowseIds);
        const QList<StoredProduct> rows = co_await stored;
        if (!self)
            co_return;
        for (const StoredProduct &row : rows) {
            try {
                products.append(productFromJsonText(row.json.toUtf8()));
            } catch (...) {
                // One unreadable product leaves the others. The whole catalogue, read next, keeps
                // the first such failure and reports it: a line here would say it twice.
            }
        }
    } catch (...) {
        // Only a head start: the whole catalogue is read next, and reports its own failures.
        ErrorReporter::report(std::current_exception(),
                              QStringLiteral("ProductProvider.showStoredBrowsePage"));
        co_return;
    }
    // The catalogue itself, or another store, came first.
    if (!self || generation != _storeGeneration || !_pool->isEmpty() || products.isEmpty())
        co_return;
    const Instant now = _clock.now();
    // Ranked again with the current scores instead of relying on the order of the rows. The loose
    // list can draw only on these stored products until the whole catalogue is ranked.
    _browse = {rankBrowseProducts(products, _scores, now),
               rankBrowseProducts(products, _scores, now, true)};
    _loading = false;
    applyLocalFilter();
    Q_EMIT changed();
}

quint64 ProductProvider::cacheWrites() const
{
    // Without a database the count stays 0, so corrections are numbered 0 as well and the next new
    // pool drops them all.
    return _database ? _database->productCacheWrites() : 0;
}

QCoro::Task<> ProductProvider::reloadForStoreSwitch()
{
    // Raised before anything is emptied, and before fetchProducts(), which may merely join a sync
    // still running for the old store.
    ++_storeGeneration;
    _pool = CatalogPool::empty();
    _browse = {};
    _rememberedBrowseIds.clear();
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
    // The object is kept, so a later startLive() starts the same one again.
    if (_live)
        _live->stop();
}

// --- local list and server search

void ProductProvider::applyLocalFilter()
{
    // Ends the previous search first; the round number it raises is the one handed to searchRest()
    // below.
    stopSearch();
    if (_query.isEmpty()) {
        _visible = ProductResults(_looseOnly ? _browse.loose : _browse.all);
        correctStock(_visible);
        return;
    }
    const CatalogPool::FirstPage first = _pool->firstMatches(_query, _looseOnly, kFirstPage);
    _visible = ProductResults(_pool, first.positions);
    correctStock(_visible);
    if (!first.complete)
        searchRest(_searchRound);
}

void ProductProvider::stopSearch()
{
    // Two means are needed: the stop request only asks the worker to finish early, while the new
    // round number makes searchRest() discard a result that arrives anyway.
    ++_searchRound;
    _searchingRest = false;
    _searchStop.request_stop();
}

QCoro::Task<> ProductProvider::searchRest(int round)
{
    QPointer self(this);
    _searchingRest = true;
    // A stop source cannot be reset once stopped, so each search needs a fresh one; the older
    // worker keeps the token of its own.
    _searchStop = std::stop_source();
    const std::stop_token stop = _searchStop.get_token();
    const CatalogPoolPtr pool = _pool;
    const QString query = _query;
    const bool looseOnly = _looseOnly;
    const QFuture<QList<qsizetype>> finding = QtConcurrent::run(
        [pool, query, looseOnly, stop] { return pool->matchingPositions(query, looseOnly, stop); });
    // A worker that is done before the key's call returns would otherwise be taken up at once: the
    // first page is shown, and the rest follows it on a later turn of the event loop.
    co_await QCoro::sleepFor(kNextTurn);
    if (!self || round != _searchRound)
        co_return;
    QList<qsizetype> positions = co_await finding;
    if (!self || round != _searchRound)
        co_return;
    _searchingRest = false;
    // The first page is where it was: the rest follows it.
    const qsizetype listed = _visible.size();
    // The positions cover all matches, the first page included, so the list is replaced, not
    // appended to. With 40 listed and 100 found, grew(40) announces the last 60.
    _visible = ProductResults(pool, std::move(positions));
    correctStock(_visible);
    if (_visible.size() > listed)
        Q_EMIT grew(listed);
    startServerSearchIfDue();
    Q_EMIT changed();
}

void ProductProvider::startServerSearchIfDue()
{
    if (!_serverDecisionDue || !isSearchComplete())
        return;
    // One decision per changed text: later syncs filter the same text again without starting
    // another server search.
    _serverDecisionDue = false;
    // Set as soon as the delay begins, so isLoading() already holds while the timer runs and the
    // grid does not look empty for that time.
    _searchingServer = shouldSearchServer();
    if (_searchingServer)
        _searchTimer.start();
}

void ProductProvider::correctStock(ProductResults &results) const
{
    if (!_corrections.isEmpty())
        correctStock(results, QSet<QString>(_corrections.keyBegin(), _corrections.keyEnd()));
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
    // Must come before startServerSearchIfDue(): it renews _visible and, if matches may remain,
    // leaves _searchingRest set, which postpones the decision until searchRest() ends.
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
    // If search 3 is under way when the text changes, _searchSeq becomes 4 and the late answer is
    // dropped. A failed request leaves an empty list and ends the loading state like an answer
    // without matches.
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
    // True tells the caller that no full sync is needed, which also holds for a delta with nothing
    // to apply here.
    if ((activeStoreId && delta->storeId != *activeStoreId) || delta->changes.isEmpty())
        return true;
    if (_database)
        patchCache(_database->patchProductStock(delta->storeId, delta->changes));
    // Read after the patch was issued, so the number includes that patch; a pool read at an
    // earlier count then cannot remove the correction.
    const quint64 writes = cacheWrites();
    bool changedAny = false;
    for (auto it = delta->changes.cbegin(); it != delta->changes.cend(); ++it) {
        const std::optional<Product> product = local(_pool->byId(it.key()));
        if (!product)
            continue;
        // local() already includes earlier corrections, so deltas add up: stock 5 with -2 gives 3,
        // and a further -4 gives 0, as the result never goes below zero.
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
    // An equal stock hands the product back as it is, without making a changed one.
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

// Ids the pool does not know are left out of the result, so a missing key means unknown and not a
// stock of zero.
QHash<QString, double> ProductProvider::stockFor(const QStringList &productIds) const
{
    QHash<QString, double> stock;
    for (const QString &id : productIds) {
        if (const std::optional<Product> product = local(_pool->byId(id)))
            stock.insert(id, product->stock);
    }
    return stock;
}

std::optional<Product> ProductProvider::loadedProduct(const QString &id) const
{
    return local(_pool->byId(id));
}

QCoro::Task<std::optional<Product>> ProductProvider::getProductById(QString id)
{
    if (std::optional<Product> product = loadedProduct(id))
        co_return product;
    // Only reached when the pool lacks the id. The fetched product is returned as delivered: it is
    // not added to the pool, and _corrections are not applied to it.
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
