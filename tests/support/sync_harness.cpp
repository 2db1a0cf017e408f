/*
 * Queues test writes straight into the outbox table, past the submitter, and reads the rows back
 * from the same database. Client, engine and database share one clock, so moving it moves time for
 * the whole chain.
 */
#include "support/sync_harness.h"

#include <QSqlQuery>

namespace corvanta::test {

SyncHarness::SyncHarness(std::chrono::milliseconds receiveTimeout)
    : BackendFixture({.token = QStringLiteral("token-1"),
                      .now = TempDatabase::start(),
                      .timeouts = {std::chrono::seconds(5), receiveTimeout}})
    , engine(file.db, client, connectivity, lifecycle, file.clock)
    , submitter(file.db, engine, file.clock)
{
    // The handler just counts, so a test can compare how often the client called it.
    client.initialize([this] { ++unauthorizedCalls; });
    // The same user is the default owner in queueSale and queueWrite.
    engine.setSessionUser(QString::fromUtf8(kUser));
}

QStringList SyncHarness::outboxSyncIds()
{
    QStringList ids;
    for (const QVariantList &r :
         file.raw(QStringLiteral("SELECT offline_sync_id FROM sales_outbox ORDER BY id")))
        ids.append(r.value(0).toString());
    return ids;
}

OutboxData SyncHarness::row(qint64 id)
{
    // value() is taken without a check, so the row has to exist.
    return await(file.db.rowById(id)).value();
}

qint64 SyncHarness::queueSale(const char *storeId, const char *owner)
{
    return queueWrite("/sync", "sale", storeId, owner);
}

qint64 SyncHarness::queueWrite(const char *endpoint, const char *kind, const char *storeId,
                               const char *owner)
{
    // The row's column and its payload have to carry the same id, so it is made once here.
    const QString syncId = SaleSubmitter::newUuidV4();
    JsonObject payload = salePayload("p1", 1);
    payload.insert(QStringLiteral("offlineSyncId"), syncId);
    return await(file.db.enqueue(file.clock.now(), QString::fromUtf8(endpoint),
                                 QString::fromUtf8(kind), syncId, payload, 10,
                                 QString::fromUtf8(storeId), QString::fromUtf8(owner)));
}

JsonObject SyncHarness::salePayload(const char *productId, double quantity)
{
    // The payload has no sync id yet; queueWrite adds it.
    JsonObject line;
    line.insert(QStringLiteral("productId"), QString::fromUtf8(productId));
    line.insert(QStringLiteral("quantity"), quantity);
    JsonObject payload;
    payload.insert(QStringLiteral("items"), JsonArray{line});
    payload.insert(QStringLiteral("paymentMethod"), QStringLiteral("CASH"));
    return payload;
}

} // namespace corvanta::test
