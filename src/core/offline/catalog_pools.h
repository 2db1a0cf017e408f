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

// The decoded catalogue of each store, kept in memory between questions and built again once the
// product cache has been written. The stored text is read on the database's thread and decoded on a
// worker thread; the finished pool is handed to the UI thread. Only the store asked about last is
// kept current: it is rebuilt at once after a change, the others are dropped.
class CatalogPools : public QObject
{
    Q_OBJECT
public:
    explicit CatalogPools(AppDatabase &database, QObject *parent = nullptr);

    // The store's pool with every write made before this call: the one held, when nothing was
    // written since it was read, else the next one built, which all callers share. A failed load
    // is reported and gives an empty pool.
    QCoro::Task<CatalogPoolPtr> pool(QString storeId);

    // Pools built since creation; tests count rebuilds with it.
    int loadsStarted() const { return _loadsStarted; }

private:
    using Outcome = SharedOutcome<CatalogPoolPtr>;
    struct Slot
    {
        CatalogPoolPtr pool;
        // The count of cache writes issued when the held pool's text was read.
        quint64 poolGeneration = 0;
        std::shared_ptr<Outcome> loading;
        quint64 loadingGeneration = 0;
        // Callers that need more than the running load gives wait for the load after it.
        std::shared_ptr<Outcome> next;
    };

    // Writes of the product cache issued so far: a pool read after the last one is current.
    quint64 generation() const;
    void onCacheChanged();
    std::shared_ptr<Outcome> currentLoad(const QString &storeId);
    void startLoad(const QString &storeId, std::shared_ptr<Outcome> outcome);
    QCoro::Task<> load(QString storeId, quint64 generation, std::shared_ptr<Outcome> outcome);
    // Keeps a loaded pool (none when the load failed) and starts the load that waits for this one.
    void finishLoad(const QString &storeId, quint64 generation,
                    const std::optional<CatalogPoolPtr> &pool);

    AppDatabase &_database;
    QHash<QString, Slot> _slots;
    QString _lastStoreId;
    int _loadsStarted = 0;
};

} // namespace corvanta
