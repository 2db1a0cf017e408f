#include "core/offline/catalog_pools.h"

#include "core/db/app_database.h"
#include "core/observability/error_reporter.h"

#include <QPointer>
#include <QThreadPool>
#include <QtConcurrentRun>

#include <QCoroFuture>

namespace corvanta {

namespace {

const QString kContext = QStringLiteral("CachedProducts.loadPool");

struct BuiltPool
{
    CatalogPoolPtr pool;
    std::exception_ptr firstFailure;
};

// Runs on a worker thread.
BuiltPool buildPool(const QString &payloadJson)
{
    DecodedProducts decoded = decodeProducts(payloadJson);
    return {std::make_shared<const CatalogPool>(std::move(decoded.products)), decoded.firstFailure};
}

// A large pool takes a while to free: the last holder here lets a worker thread do it.
void releaseOffThread(CatalogPoolPtr pool)
{
    if (pool && pool.use_count() == 1 && !pool->isEmpty())
        QThreadPool::globalInstance()->start([pool = std::move(pool)]() mutable { pool.reset(); });
}

} // namespace

quint64 CatalogPools::generation() const
{
    return _database.productCacheWrites();
}

CatalogPools::CatalogPools(AppDatabase &database, QObject *parent)
    : QObject(parent)
    , _database(database)
{
    connect(&database, &AppDatabase::productCacheChanged, this, &CatalogPools::onCacheChanged);
}

QCoro::Task<CatalogPoolPtr> CatalogPools::pool(QString storeId)
{
    _lastStoreId = storeId;
    const Slot &slot = _slots[storeId];
    if (slot.pool && slot.poolGeneration == generation()) {
        CatalogPoolPtr held = slot.pool;
        co_return held;
    }
    const std::shared_ptr<Outcome> outcome = currentLoad(storeId);
    // The outcome outlives this object; nothing else is touched after the wait.
    CatalogPoolPtr loaded = co_await Outcome::wait(outcome);
    co_return loaded;
}

std::shared_ptr<CatalogPools::Outcome> CatalogPools::currentLoad(const QString &storeId)
{
    Slot &slot = _slots[storeId];
    if (slot.loading && slot.loadingGeneration == generation())
        return slot.loading;
    if (slot.loading) {
        // The running load read the text before the latest write.
        if (!slot.next)
            slot.next = std::make_shared<Outcome>();
        return slot.next;
    }
    auto outcome = std::make_shared<Outcome>();
    startLoad(storeId, outcome);
    return outcome;
}

void CatalogPools::startLoad(const QString &storeId, std::shared_ptr<Outcome> outcome)
{
    Slot &slot = _slots[storeId];
    slot.loading = outcome;
    slot.loadingGeneration = generation();
    ++_loadsStarted;
    load(storeId, generation(), std::move(outcome));
}

QCoro::Task<> CatalogPools::load(QString storeId, quint64 generation,
                                 std::shared_ptr<Outcome> outcome)
{
    QPointer self(this);
    std::optional<CatalogPoolPtr> pool;
    try {
        const std::optional<ProductCacheData> row = co_await _database.loadProductCache(storeId);
        if (row && self) {
            const QFuture<BuiltPool> building = QtConcurrent::run(buildPool, row->payloadJson);
            const BuiltPool built = co_await building;
            if (built.firstFailure)
                ErrorReporter::report(built.firstFailure, kContext);
            pool = built.pool;
        } else {
            pool = CatalogPool::empty();
        }
    } catch (...) {
        ErrorReporter::report(std::current_exception(), kContext);
    }
    if (self)
        self->finishLoad(storeId, generation, pool);
    // Waiters resume here: the slots are already in order.
    outcome->settle(pool.value_or(CatalogPool::empty()));
}

void CatalogPools::finishLoad(const QString &storeId, quint64 generation,
                              const std::optional<CatalogPoolPtr> &pool)
{
    Slot &slot = _slots[storeId];
    // A failed load is not kept: the next question tries again.
    if (pool && (!slot.pool || generation >= slot.poolGeneration)) {
        releaseOffThread(std::exchange(slot.pool, *pool));
        slot.poolGeneration = generation;
    }
    slot.loading.reset();
    if (slot.next)
        startLoad(storeId, std::exchange(slot.next, {}));
}

void CatalogPools::onCacheChanged()
{
    for (auto it = _slots.begin(); it != _slots.end();) {
        if (it.key() == _lastStoreId) {
            ++it;
            continue;
        }
        releaseOffThread(std::exchange(it->pool, nullptr));
        it = it->loading ? std::next(it) : _slots.erase(it);
    }
    // The store in use is rebuilt at once, so that the next scan finds the pool ready.
    if (const auto held = _slots.constFind(_lastStoreId);
        held != _slots.constEnd() && held->pool && held->poolGeneration != generation()) {
        currentLoad(_lastStoreId);
    }
}

} // namespace corvanta
