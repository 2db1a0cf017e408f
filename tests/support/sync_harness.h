#pragma once

#include "core/sync/sale_submitter.h"
#include "core/sync/sync_engine.h"
#include "support/backend_fixture.h"
#include "support/fake_app_lifecycle.h"
#include "support/fake_connectivity_monitor.h"
#include "support/outbox_backend.h"
#include "support/temp_database.h"

namespace corvanta::test {

// The whole outbox road against a fake backend on loopback: database, HTTP client, engine and
// submitter, with a clock, connectivity and life cycle that the test drives.
struct SyncHarness : BackendFixture
{
    // `receiveTimeout` bounds how long the client waits for an answer.
    explicit SyncHarness(std::chrono::milliseconds receiveTimeout = std::chrono::seconds(5));

    // Sync ids of the outbox rows, oldest first.
    QStringList outboxSyncIds();
    OutboxData row(qint64 id);
    static JsonObject salePayload(const char *productId, double quantity);
    // The signed-in user of the engine, who queues the harness's rows.
    static constexpr const char *kUser = "u1";

    // Queues a sale as the submitter would, without asking the engine to send it.
    qint64 queueSale(const char *storeId = "s1", const char *owner = kUser);
    // The same for a write of any kind to its endpoint.
    qint64 queueWrite(const char *endpoint, const char *kind, const char *storeId = "s1",
                      const char *owner = kUser);

    OutboxBackend outbox{backend};
    TempDatabase file{clock};
    int unauthorizedCalls = 0;
    FakeConnectivityMonitor connectivity;
    FakeAppLifecycle lifecycle;
    SyncEngine engine;
    SaleSubmitter submitter;
};

} // namespace corvanta::test
