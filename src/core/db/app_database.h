#pragma once

#include "core/db/db_connection.h"
#include "core/db/db_watch.h"
#include "core/db/outbox_data.h"
#include "core/db/product_cache_data.h"
#include "core/db/product_cache_edit.h"
#include "core/db/queued_takings.h"
#include "domain/instant.h"
#include "domain/json.h"

#include <QFuture>
#include <QHash>
#include <QObject>
#include <QPromise>
#include <QThread>
#include <QThreadPool>

#include <functional>
#include <memory>
#include <optional>

namespace corvanta {

class Clock;

// The position of the catalogue's delta sync.
struct DeltaCursor
{
    QString id;
    QString updatedAt;

    friend bool operator==(const DeltaCursor &, const DeltaCursor &) = default;
};

// The client's one local database: the outbox of writes still to reach the backend, the offline
// product catalogue per store and small cached lists. Every statement runs on a thread of its own,
// in the order issued; callers on the UI thread co_await the returned futures. Watchers are told
// on the UI thread after the tables they read were written.
class AppDatabase : public QObject
{
    Q_OBJECT
public:
    // "kestrova.sqlite" in the user's documents folder.
    static QString defaultPath();

    AppDatabase(QString path, const Clock &clock, QObject *parent = nullptr);
    ~AppDatabase() override;

    // --- outbox
    // `ownerUserId` is the signed-in user who queued the row.
    QFuture<qint64> enqueue(Instant createdAt, QString endpoint, QString kind,
                            QString offlineSyncId, JsonObject payload, double totalAmount,
                            QString storeId, QString ownerUserId);
    QFuture<void> markSynced(qint64 id, std::optional<QStringList> conflicts,
                             std::optional<QString> receiptNumber);
    // Every row in one transaction: one write to the disk for all of them.
    QFuture<void> markSynced(QList<OutboxReceipt> receipts);
    // `currentRetryCount` is the count read with the row; the tenth failure is final.
    QFuture<void> markAttemptFailed(qint64 id, int currentRetryCount);
    QFuture<void> pruneSyncedBefore(Instant before);
    // A row given up on waits again, with its attempts counted afresh; false when the row is not
    // (or no longer) failed.
    QFuture<bool> retryFailed(qint64 id);
    // A row given up on leaves the outbox; false when the row is not (or no longer) failed.
    QFuture<bool> discardFailed(qint64 id);
    // Rows waiting to be sent, every kind and store, oldest first: those after `after` (from the
    // first without one), at most `limit` of them (all for a negative limit).
    QFuture<QList<OutboxData>> pendingSales(std::optional<OutboxPlace> after = std::nullopt,
                                            int limit = -1);
    QFuture<int> pendingCount();
    // Rows waiting to be sent under the user's identity.
    QFuture<int> pendingCountOf(QString userId);
    // Rows waiting for users other than this one.
    QFuture<int> pendingCountOfOthers(QString userId);
    // Rows queued before rows recorded their user become the user's; gives how many.
    QFuture<int> adoptUnownedRows(QString userId);
    // Every row waiting for another user becomes this user's; gives how many.
    QFuture<int> takeOverPendingRows(QString userId);
    // Rows the backend does not have: waiting ones and those given up after ten attempts.
    QFuture<int> unsentCount();
    QFuture<std::optional<OutboxData>> rowById(qint64 id);
    // The figures of a store's unsent sales made at or after `since`, each added in the outbox's
    // order with the credit due stored beside it, so that every reading gives the same sums.
    QFuture<QueuedTakings> queuedSalesSince(QString storeId, Instant since);

    DbWatch<std::optional<OutboxData>> *watchRowById(qint64 id, QObject *parent);
    // The number of unsent rows (waiting or failed).
    DbWatch<int> *watchPendingCount(QObject *parent);
    // The number of rows waiting to be sent under the identity that `user` names at each run; 0
    // while it names none.
    DbWatch<int> *watchPendingCountOf(std::function<std::optional<QString>()> user,
                                      QObject *parent);
    // The newest `limit` unsent rows of one kind and store, newest first, and how many there are;
    // failed rows carry their status. `limit` is read at every run.
    DbWatch<OutboxPage> *watchPendingOfKind(QString kind, QString storeId,
                                            std::function<int()> limit, QObject *parent);
    // The figures of a store's unsent sales made at or after `since`, which is read at every run.
    DbWatch<QueuedTakings> *watchQueuedSalesSince(QString storeId, std::function<Instant()> since,
                                                  QObject *parent);

    // --- product cache
    QFuture<void> saveProductCache(QString storeId, QList<JsonObject> products,
                                   std::optional<QString> cursorId,
                                   std::optional<QString> cursorUpdatedAt);
    // The store's row, its products as one JSON list text.
    QFuture<std::optional<ProductCacheData>> loadProductCache(QString storeId);
    // Where the store's delta sync stands; none without a row or a cursor.
    QFuture<std::optional<DeltaCursor>> loadDeltaCursor(QString storeId);
    // The store's stored products one by one; none without a row.
    QFuture<std::optional<QList<StoredProduct>>> loadStoredProducts(QString storeId);
    // The first stored product with each of the ids, in the order of the ids; those the store
    // does not hold are left out.
    QFuture<QList<StoredProduct>> loadStoredProductsById(QString storeId, QStringList ids);
    // The same as their UTF-8 texts, handed to `take` in parts of `partSize` as they are read: a
    // reader decodes one part while the next is read, and no one holds every text at once. `take`
    // gives back an empty part to read the next texts into: one it has decoded, emptied, keeps
    // its memory for them. False, with no part, without a row. Read on a thread and a connection
    // of their own, as the file stood after the writes issued before this call: the other
    // statements go on meanwhile.
    QFuture<bool> readStoredProducts(QString storeId, qsizetype partSize,
                                     std::function<StoredTexts(StoredTexts)> take);
    // False, and nothing written, when the stored cursor is not `from`. `changedTexts`, when it
    // holds one for each of `changed`, are their JSON texts as toJsonBytes writes them (as read
    // from the answer they came in), stored as they are; an empty one is written here.
    QFuture<bool> applyProductDelta(QString storeId, QList<JsonObject> changed,
                                    QStringList deletedIds, std::optional<DeltaCursor> from,
                                    std::optional<DeltaCursor> to,
                                    QList<QByteArray> changedTexts = {});
    QFuture<void> patchProductCache(QString storeId, JsonObject product);
    QFuture<void> removeFromProductCache(QString storeId, QString productId);
    QFuture<void> patchProductFields(QString storeId, QHash<QString, JsonObject> fieldsById);
    QFuture<void> patchProductStock(QString storeId, QHash<QString, double> changeById);
    // How many writes of the product cache were issued so far (from the UI thread). A read issued
    // after this number was taken sees every one of them: keepers of a decoded copy compare it.
    quint64 productCacheWrites() const { return _productCacheWrites; }

    // --- list cache
    QFuture<void> saveList(QString storeId, QString key, JsonArray list);
    // None when nothing is stored or the stored text is not a JSON array.
    QFuture<std::optional<JsonArray>> loadList(QString storeId, QString key);

    // --- whole database; each gives the number of outbox rows deleted.
    QFuture<int> clearAll();
    // Everything but the rows the backend does not have yet, which are still to be sent.
    QFuture<int> clearAllButUnsent();

    // Re-runs `query` after every change of `tables`.
    template <typename T>
    DbWatch<T> *watch(DbTables tables, typename DbWatch<T>::Query query, QObject *parent);

Q_SIGNALS:
    void tablesChanged(corvanta::DbTables tables);
    // After every write of the product cache.
    void productCacheChanged();
    // After each write of the product cache, with its number (see productCacheWrites()), in the
    // order issued, before productCacheChanged; also for writes that changed nothing.
    void productCacheEdited(quint64 write, const corvanta::ProductCacheEdit &edit);

private:
    // Runs `work` on the database thread; `tell`, if given, runs on the UI thread afterwards,
    // together with the watchers being told and before the caller's continuation.
    template <typename Work>
    auto run(Work work, std::function<void()> tell = {})
        -> QFuture<std::invoke_result_t<Work &, DbConnection &>>;
    QFuture<int> clearTables(bool keepUnsent);
    // Runs a write of the product cache and announces what it did. `work` fills in the edit; one
    // that fails counts as a change of everything.
    template <typename Result>
    QFuture<Result> writeProducts(std::function<Result(DbConnection &, ProductCacheEdit &)> work);
    // Edits rows of a store that has a row; writes nothing without one.
    QFuture<void> editRows(QString storeId,
                           std::function<QList<ProductRowChange>(DbConnection &)> edit);

    void post(std::function<void(DbConnection &)> task);
    // One hand-over to the UI thread for both.
    void notify(DbTables tables, std::function<void()> tell);

    QString _path;
    const Clock &_clock;
    QThread _thread;
    std::unique_ptr<QObject> _threadContext;
    // Created, used and destroyed on the database thread only.
    std::unique_ptr<DbConnection> _connection;
    quint64 _productCacheWrites = 0;
    // The long reads, each on a connection of its own. Last, so that it waits for them first.
    QThreadPool _readers;
};

template <typename Work>
auto AppDatabase::run(Work work, std::function<void()> tell)
    -> QFuture<std::invoke_result_t<Work &, DbConnection &>>
{
    using Result = std::invoke_result_t<Work &, DbConnection &>;
    auto promise = std::make_shared<QPromise<Result>>();
    QFuture<Result> future = promise->future();
    promise->start();
    post([this, promise, work = std::move(work),
          tell = std::move(tell)](DbConnection &connection) mutable {
        try {
            if constexpr (std::is_void_v<Result>)
                work(connection);
            else
                promise->addResult(work(connection));
        } catch (...) {
            promise->setException(std::current_exception());
        }
        // Watchers hear of the change before the writer's own continuation runs.
        notify(connection.takeTouched(), std::move(tell));
        promise->finish();
    });
    return future;
}

template <typename T>
DbWatch<T> *AppDatabase::watch(DbTables tables, typename DbWatch<T>::Query query, QObject *parent)
{
    auto *watcher = new DbWatch<T>(tables, std::move(query), parent);
    connect(this, &AppDatabase::tablesChanged, watcher, &DbWatchBase::onTablesChanged);
    watcher->refresh();
    return watcher;
}

} // namespace corvanta
