/*
 * Stores a write in the outbox first and sends it afterwards, so a failed sending leaves a row to
 * retry. All writes pass through queue, which checks store and user, adds the sync id and
 * publishes the stock change. A sale returns as soon as its row exists and is delivered in a
 * detached coroutine; purchases and expenses wait for the first attempt. Whether a write arrived
 * is read from the row's status afterwards. Code that runs on after a suspension holds guarded
 * pointers, since the engine or database may be gone by then.
 */
#include "core/sync/sale_submitter.h"

#include "core/db/app_database.h"
#include "core/observability/error_reporter.h"
#include "core/platform/clock.h"
#include "core/sync/sync_engine.h"

#include <QCoroFuture>
#include <QPromise>
#include <QUuid>

namespace corvanta {

namespace {

// A row that no longer exists counts as not synced.
bool isSynced(const std::optional<OutboxData> &row)
{
    return row && row->status == OutboxStatus::synced;
}

// Sends the row at once, then lets a drain take whatever else waits.
QCoro::Task<> sendNow(QPointer<SyncEngine> engine, qint64 rowId)
{
    if (!engine)
        co_return;
    co_await engine->pushImmediately(rowId);
    if (engine)
        engine->requestDrain();
}

// Runs without anyone awaiting it, so it takes its pointers and the shared promise by value and
// lets no sending error escape.
QCoro::Task<> deliver(QPointer<SyncEngine> engine, QPointer<AppDatabase> database, qint64 rowId,
                      std::shared_ptr<QPromise<bool>> delivered)
{
    bool synced = false;
    try {
        co_await sendNow(engine, rowId);
        if (database) {
            const std::optional<OutboxData> row = co_await database->rowById(rowId);
            synced = isSynced(row);
        }
    } catch (...) {
        ErrorReporter::report(std::current_exception(), QStringLiteral("SaleSubmitter.submit"));
    }
    // Reached after success, after a caught error and with a vanished engine or database alike;
    // otherwise whoever waits on the future would never get an answer. False means the row was not
    // seen as synced, not that the sale is lost.
    delivered->addResult(synced);
    delivered->finish();
}

SaleSubmitResult resultFor(qint64 outboxId, const std::optional<OutboxData> &row)
{
    const bool synced = isSynced(row);
    SaleSubmitResult result;
    result.outboxId = outboxId;
    result.pending = !synced;
    // A synced row without a receipt number also gets the provisional one: row 42 becomes "T42".
    if (synced && row->receiptNumber)
        result.receiptNumber = *row->receiptNumber;
    else
        result.receiptNumber = u'T' + QString::number(outboxId);
    return result;
}

} // namespace

SaleSubmitter::SaleSubmitter(AppDatabase &database, SyncEngine &engine, const Clock &clock,
                             UuidGenerator uuid)
    : _database(database)
    , _engine(engine)
    , _clock(clock)
    , _uuid(std::move(uuid))
{}

QString SaleSubmitter::newUuidV4()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces);
}

QCoro::Task<qint64> SaleSubmitter::queue(QString endpoint, QString kind, JsonObject payload,
                                         QString storeId, double total)
{
    // A row without a store would be sent for whichever store happens to be active, or refused.
    if (storeId.isEmpty())
        throw std::invalid_argument("a write needs the store it was made for");
    // The row is sent only under the identity of whoever made it.
    if (!_engine.sessionUser())
        throw std::logic_error("a write needs the signed-in user who made it");
    // Taken before the first suspension, so a change of user during the database write does not
    // change the row's owner.
    const QString owner = *_engine.sessionUser();
    const QString syncId = _uuid();
    JsonObject sent = payload;
    // The same id goes into the payload and into the row itself, so the two have to come from one
    // call of the generator.
    sent.insert(QStringLiteral("offlineSyncId"), syncId);
    QPointer<SyncEngine> engine(&_engine);
    const auto queuedAt = _clock.now();
    const qint64 rowId =
        co_await _database.enqueue(queuedAt, endpoint, kind, syncId, sent, total, storeId, owner);
    // Published only once the row is stored: if enqueue throws, no stock change is announced for a
    // write that does not exist.
    if (engine)
        engine->publishRecorded(stockDeltaForPayload(kind, payload, storeId));
    co_return rowId;
}

QCoro::Task<SaleSubmitResult> SaleSubmitter::submit(JsonObject payload, QString storeId,
                                                    double total)
{
    // Copied out before suspending, because the members must not be touched if the submitter is
    // destroyed meanwhile.
    QPointer<SyncEngine> engine(&_engine);
    QPointer<AppDatabase> database(&_database);
    QString endpoint = QStringLiteral("/sync");
    QString kind = QStringLiteral("sale");
    const qint64 rowId = co_await queue(std::move(endpoint), std::move(kind), std::move(payload),
                                        std::move(storeId), total);
    // Shared so that the promise outlives this coroutine, which ends before the delivery does.
    auto delivered = std::make_shared<QPromise<bool>>();
    delivered->start();
    // Built as if no row were known, so the caller gets a pending result with a "T" number without
    // waiting for the network.
    SaleSubmitResult result = resultFor(rowId, std::nullopt);
    result.delivered = delivered->future();
    // Not awaited: a QCoro task starts at once and carries on after its handle is dropped.
    deliver(engine, database, rowId, delivered);
    co_return result;
}

QCoro::Task<WriteSubmitResult> SaleSubmitter::submitWrite(QString endpoint, QString kind,
                                                          JsonObject payload, QString storeId,
                                                          double total)
{
    QPointer<SyncEngine> engine(&_engine);
    QPointer<AppDatabase> database(&_database);
    const qint64 rowId = co_await queue(std::move(endpoint), std::move(kind), std::move(payload),
                                        std::move(storeId), total);
    co_await sendNow(engine, rowId);
    // With the database gone the outcome cannot be read, and the default result reports the write
    // as queued.
    if (!database)
        co_return WriteSubmitResult{};
    const std::optional<OutboxData> row = co_await database->rowById(rowId);
    co_return WriteSubmitResult{!isSynced(row)};
}

QCoro::Task<WriteSubmitResult> SaleSubmitter::submitPurchase(JsonObject payload, QString storeId,
                                                             double total)
{
    // The kind also sets the direction of the stock change: a purchase adds stock, an expense
    // moves none.
    return submitWrite(QStringLiteral("/stock-purchases"), QStringLiteral("purchase"),
                       std::move(payload), std::move(storeId), total);
}

QCoro::Task<WriteSubmitResult> SaleSubmitter::submitExpense(JsonObject payload, QString storeId,
                                                            double total)
{
    return submitWrite(QStringLiteral("/expenses"), QStringLiteral("expense"), std::move(payload),
                       std::move(storeId), total);
}

DbWatch<SaleSubmitResult> *SaleSubmitter::watch(qint64 outboxId, QObject *parent)
{
    // The callback captures this pointer instead of the submitter, so it does not depend on the
    // submitter's lifetime.
    AppDatabase *database = &_database;
    return _database.watch<SaleSubmitResult>(
        DbTable::outbox,
        [database, outboxId] {
            return database->rowById(outboxId).then(
                [outboxId](const std::optional<OutboxData> &row) {
                    return resultFor(outboxId, row);
                });
        },
        parent);
}

} // namespace corvanta
