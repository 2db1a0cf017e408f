#pragma once

#include "core/network/shared_outcome.h"
#include "core/offline/catalog_pool.h"

#include <QHash>
#include <QObject>
#include <QString>

#include <QCoroTask>

#include <memory>
#include <optional>

namespace corvanta {

class AppDatabase;

using CatalogPoolPtr = std::shared_ptr<const CatalogPool>;

// The decoded catalogue of each store, kept in memory between questions. The stored products are
// read on the database's thread and decoded on a worker thread; the finished pool is handed to the
// UI thread. Each write of a few products makes the next pool from the held one, sharing all it
// leaves alone; only a write of a whole catalogue (or one that failed) builds it again. Only the
// store asked about last is kept current: it is rebuilt at once when it cannot follow a change, the
// others are dropped.
class CatalogPools : public QObject
{
    Q_OBJECT
public:
    explicit CatalogPools(AppDatabase &database, QObject *parent = nullptr);
    // Callers still waiting get an empty pool: nothing else would ever answer them.
    ~CatalogPools() override;

    // The store's pool with every write made before this call: the one held, when nothing was
    // written since it was read, else the next one built, which all callers share. A failed load
    // is reported and gives an empty pool.
    QCoro::Task<CatalogPoolPtr> pool(QString storeId);

    // Pools built since creation; tests count rebuilds with it.
    int loadsStarted() const { return _loadsStarted; }

private:
    using Outcome = SharedOutcome<CatalogPoolPtr>;
    using HeldPool = CatalogPoolPtr;
    struct Slot
    {
        HeldPool pool;
        // The count of cache writes issued when the held pool's text was read.
        quint64 poolGeneration = 0;
        std::shared_ptr<Outcome> loading;
        quint64 loadingGeneration = 0;
        // Callers that need more than the running load gives wait for the load after it.
        std::shared_ptr<Outcome> next;
        // Edits that arrived while loading (or rebuilding), applied to the new pool when they
        // came after it.
        QList<std::pair<quint64, ProductCacheEdit>> editsWhileLoading;
    };

    // Writes of the product cache issued so far: a pool read after the last one is current.
    quint64 generation() const;
    void onCacheChanged();
    void onCacheEdited(quint64 write, const ProductCacheEdit &edit);
    // Applies the edit to the slot's pool, on a worker thread, when it is the write right after
    // the pool's.
    void follow(Slot &slot, const QString &storeId, quint64 write, const ProductCacheEdit &edit);
    QCoro::Task<> rebuild(QString storeId, quint64 write, HeldPool base,
                          QList<ProductRowChange> changes, std::shared_ptr<Outcome> outcome);
    // The held pool has every write that finished, but not every one issued.
    bool waitsForWrites(const Slot &slot) const;
    std::shared_ptr<Outcome> currentLoad(const QString &storeId);
    void startLoad(const QString &storeId, std::shared_ptr<Outcome> outcome);
    QCoro::Task<> load(QString storeId, quint64 generation, std::shared_ptr<Outcome> outcome);
    // Keeps a loaded pool (none when the load failed) and starts the load that waits for this one.
    // A `patched` pool was made from the held one and shares most of it.
    void finishLoad(const QString &storeId, quint64 generation, const std::optional<HeldPool> &pool,
                    bool patched);
    // Gives the callers waiting for a later pool the held one once it has every write issued;
    // starts a load for them only when no write in flight can bring it there.
    void answerNext(Slot &slot, const QString &storeId);

    AppDatabase &_database;
    QHash<QString, Slot> _slots;
    QString _lastStoreId;
    // The number of the last write whose edit arrived.
    quint64 _finishedWrites = 0;
    // Settled when the next edit arrives.
    std::shared_ptr<SharedOutcome<bool>> _nextEdit;
    int _loadsStarted = 0;
};

} // namespace corvanta
