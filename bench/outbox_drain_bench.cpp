// Draining 1,000 queued sales to the fake backend on loopback: rows per second, and the longest
// time the UI thread's event loop stood still meanwhile.
#include "core/db/app_database.h"
#include "core/network/api_client.h"
#include "core/platform/clock.h"
#include "core/platform/preferences.h"
#include "core/sync/sync_engine.h"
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

using namespace corvanta;

namespace {

constexpr int kRows = 1000;

void queueSales(AppDatabase &database, const Clock &clock)
{
    QFuture<qint64> last;
    for (int i = 0; i < kRows; ++i) {
        const QString syncId = QUuid::createUuid().toString(QUuid::WithoutBraces);
        JsonObject line;
        line.insert(QStringLiteral("productId"), QStringLiteral("p%1").arg(i % 50));
        line.insert(QStringLiteral("quantity"), 2);
        JsonObject payload;
        payload.insert(QStringLiteral("items"), JsonArray{line});
        payload.insert(QStringLiteral("paymentMethod"), QStringLiteral("CASH"));
        payload.insert(QStringLiteral("offlineSyncId"), syncId);
        last = database.enqueue(clock.now(), QStringLiteral("/sync"), QStringLiteral("sale"),
                                syncId, payload, 25.5, QStringLiteral("S1"), QStringLiteral("u1"));
    }
    QCoro::waitFor(qCoro(last).waitForFinished());
}

void BM_DrainThousandRows(benchmark::State &state)
{
    fake::FakeBackend backend;
    backend.on("POST", QStringLiteral("/sync"),
               fake::FakeResponse::json(R"({"receiptNumber":"R-1"})", 201));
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
        AppDatabase database(dir.filePath(QStringLiteral("outbox-%1.sqlite").arg(++round)), clock);
        queueSales(database, clock);
        SyncEngine engine(database, client, connectivity, lifecycle, clock);
        engine.setSessionUser(QStringLiteral("u1"));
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
        benchmark::Counter(double(kRows) * double(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["ui_stall_max_ms"] = longestStall;
    state.counters["ui_busy_max_ms"] = longestBusy;
}

} // namespace

BENCHMARK(BM_DrainThousandRows)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
