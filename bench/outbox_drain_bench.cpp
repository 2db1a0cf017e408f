// Draining queued sales to the fake backend on loopback: rows per second, and the longest time the
// UI thread's event loop stood still meanwhile. The outbox holds 1,000, 10,000 or 100,000 sales
// (a till long offline; no till queues a million sales, so there is no larger size). With
// `watchers`, the watches that the home screen and the pending-sales list keep on the outbox
// follow the drain as they do in the program; their counts and figures come from the outbox's
// tallies, so that what they read does not grow with the queue.
#include "core/db/app_database.h"
#include "core/db/db_connection.h"
#include "core/db/json_text.h"
#include "core/network/api_client.h"
#include "core/platform/clock.h"
#include "core/platform/preferences.h"
#include "core/sync/sync_engine.h"
#include "core/widgets/pending_record_list.h"
#include "fake_backend/fake_backend.h"
#include "stall_probe.h"
#include "support/fake_app_lifecycle.h"
#include "support/fake_connectivity_monitor.h"
#include "support/memory_secret_store.h"

#include <QTemporaryDir>
#include <QUuid>

#include <QCoroFuture>
#include <QCoroTask>

#include <benchmark/benchmark.h>

#include <memory>

using namespace corvanta;

namespace {

const QString kStore = QStringLiteral("S1");
const QString kUser = QStringLiteral("u1");

// Written in one transaction, as the till would have queued them one by one.
void queueSales(const QString &path, int rows, Instant now)
{
    DbConnection connection(path, QStringLiteral("bench-queue"));
    DbTransaction transaction(connection);
    for (int i = 0; i < rows; ++i) {
        const QString syncId = QUuid::createUuid().toString(QUuid::WithoutBraces);
        JsonObject line;
        line.insert(QStringLiteral("productId"), QStringLiteral("p%1").arg(i % 50));
        line.insert(QStringLiteral("quantity"), 2);
        JsonObject payload;
        payload.insert(QStringLiteral("items"), JsonArray{line});
        payload.insert(QStringLiteral("paymentMethod"), QStringLiteral("CASH"));
        payload.insert(QStringLiteral("offlineSyncId"), syncId);
        OutboxCompanion row;
        row.createdAt = now;
        row.endpoint = QStringLiteral("/sync");
        row.kind = QStringLiteral("sale");
        row.offlineSyncId = syncId;
        row.payloadJson = jsonText(payload);
        row.totalAmount = 25.5;
        row.storeId = kStore;
        row.ownerUserId = std::optional(kUser);
        connection.insert(DbTable::outbox, row.assignments());
    }
    transaction.commit();
}

// The home screen's unsent count and today's queued sales, and the sales screen's pending list.
std::unique_ptr<QObject> watchLikeTheScreens(AppDatabase &database, Instant dayStart)
{
    auto owner = std::make_unique<QObject>();
    database.watchPendingCount(owner.get());
    database.watchQueuedSalesSince(
        kStore, [dayStart] { return dayStart; }, owner.get());
    database.watchPendingOfKind(
        QStringLiteral("sale"), kStore, [] { return PendingRecordList::kPageRows; }, owner.get());
    return owner;
}

void BM_Drain(benchmark::State &state)
{
    const int rows = int(state.range(0));
    const bool watchers = state.range(1) != 0;
    fake::FakeBackend backend;
    // The receipt goes back as it is: the fake server compresses every "application/json" answer
    // with brotli at its highest quality, which for these 23 bytes takes longer than the rest of
    // the round trip. That is the fake server's cost, not the client's.
    fake::FakeResponse receipt = fake::FakeResponse::json(R"({"receiptNumber":"R-1"})", 201);
    receipt.contentType = "application/json; charset=utf-8";
    backend.on("POST", QStringLiteral("/sync"), receipt);
    SystemClock clock;
    QTemporaryDir dir;
    Preferences preferences(dir.filePath(QStringLiteral("preferences.json")));
    test::MemorySecretStore secrets(QStringLiteral("bench-token"));
    ApiClient client(ApiClientSettings{backend.baseUrl(), {}}, secrets, preferences, clock);
    test::FakeConnectivityMonitor connectivity;
    test::FakeAppLifecycle lifecycle;
    bench::StallProbe probe;
    double longestStall = 0;
    double longestBusy = 0;
    int round = 0;

    for (auto _ : state) {
        state.PauseTiming();
        const QString path = dir.filePath(QStringLiteral("outbox-%1.sqlite").arg(++round));
        queueSales(path, rows, clock.now());
        AppDatabase database(path, clock);
        const auto watches =
            watchers ? watchLikeTheScreens(database, clock.now() - std::chrono::hours(1)) : nullptr;
        SyncEngine engine(database, client, connectivity, lifecycle, clock);
        engine.setSessionUser(kUser);
        state.ResumeTiming();

        probe.start();
        QCoro::waitFor(engine.drain());
        probe.stop();
        longestStall = std::max(longestStall, probe.longestStall());
        longestBusy = std::max(longestBusy, probe.longestBusy());

        state.PauseTiming();
        if (QCoro::waitFor(qCoro(database.pendingCount()).waitForFinished()) != 0)
            state.SkipWithError("rows left unsent");
        state.ResumeTiming();
    }
    state.counters["rows_per_s"] =
        benchmark::Counter(double(rows) * double(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["ui_stall_max_ms"] = longestStall;
    state.counters["ui_busy_max_ms"] = longestBusy;
    if (watchers) {
        state.counters["aim_rows_per_s"] = 500;
        // No stall: the event loop keeps to a frame.
        state.counters["aim_ui_busy_max_ms"] = 16;
    }
}

} // namespace

BENCHMARK(BM_Drain)
    ->ArgNames({"rows", "watchers"})
    ->Args({1'000, 0})
    ->Args({1'000, 1})
    ->Args({10'000, 0})
    ->Args({10'000, 1})
    ->Args({100'000, 0})
    ->Args({100'000, 1})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
