// Changes of a store's cached catalogue of 10,000 to 1,000,000 products, from the write being
// issued until the held pool answers with it: one sale's stock change, and a delta of one page of
// 50 products or of the most a refresh pass gathers (changed in place, or new ones and a deletion,
// which re-index). Also the pool loads meanwhile (none but the first) and the longest time the UI
// thread's event loop stood still. The 50 changed products' delta is also split: the database
// write alone, and the pool's patch alone. A page of 50 new products has its aim beside it
// ("aim_ms").
#include "core/db/app_database.h"
#include "core/offline/catalog_pools.h"
#include "core/platform/clock.h"
#include "resident_memory.h"
#include "stall_probe.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <array>

#include <QCoroFuture>
#include <QCoroTask>

#include <benchmark/benchmark.h>

using namespace corvanta;

namespace {

const QString kStore = QStringLiteral("S1");
// A refresh pass applies up to 50 pages at once: 2,500 products at 50 a page.
constexpr int kPassProducts = 2'500;
// A small, a large and a very large catalogue.
constexpr std::array kSizes{10'000, 100'000, 1'000'000};

JsonObject product(int i, int version)
{
    JsonObject p;
    p.insert(QStringLiteral("id"), QStringLiteral("p%1").arg(i));
    p.insert(QStringLiteral("storeId"), kStore);
    p.insert(QStringLiteral("name"), QStringLiteral("Product number %1").arg(i));
    p.insert(QStringLiteral("sku"), QStringLiteral("SKU-%1").arg(i));
    p.insert(QStringLiteral("barcode"),
             QStringLiteral("5901234%1").arg(i, 6, 10, QLatin1Char('0')));
    p.insert(QStringLiteral("category"), QStringLiteral("Groceries"));
    p.insert(QStringLiteral("brand"), QStringLiteral("House"));
    p.insert(QStringLiteral("costPrice"), 9.75);
    p.insert(QStringLiteral("sellingPrice"), 12.5 + version);
    p.insert(QStringLiteral("promoPrice"), JsonValue(JsonValue::Null));
    p.insert(QStringLiteral("promoStartsAt"), JsonValue(JsonValue::Null));
    p.insert(QStringLiteral("promoEndsAt"), JsonValue(JsonValue::Null));
    p.insert(QStringLiteral("stock"), 100 + i % 37);
    p.insert(QStringLiteral("lowStockThreshold"), 5);
    p.insert(QStringLiteral("unit"), QStringLiteral("pcs"));
    p.insert(QStringLiteral("isActive"), true);
    p.insert(QStringLiteral("isCustomBarcode"), false);
    p.insert(QStringLiteral("isLooseGood"), false);
    p.insert(QStringLiteral("taxRate"), 5);
    p.insert(QStringLiteral("imageUrl"), JsonValue(JsonValue::Null));
    p.insert(QStringLiteral("createdAt"), QStringLiteral("2024-01-05T10:00:00.000Z"));
    p.insert(QStringLiteral("updatedAt"), QStringLiteral("2024-03-05T10:00:00.000Z"));
    return p;
}

// The `count` changed products of a delta's `version`, spread over a catalogue of `size`.
QList<JsonObject> changedPage(int version, int size, int count = 50)
{
    QList<JsonObject> changed;
    for (int i = 0; i < count; ++i)
        changed.append(product(i * (size / count), version));
    return changed;
}

// Where the change feed stands after `version` pages.
DeltaCursor cursorAt(int version)
{
    return {QStringLiteral("c%1").arg(version), QStringLiteral("t%1").arg(version)};
}

template <typename T>
T wait(QFuture<T> future)
{
    return QCoro::waitFor(qCoro(future).waitForFinished());
}

// Saves a catalogue of `size` products, with the change feed at its start.
void saveCatalogue(AppDatabase &database, int size)
{
    QList<JsonObject> products;
    products.reserve(size);
    for (int i = 0; i < size; ++i)
        products.append(product(i, 0));
    wait(database.saveProductCache(kStore, products, QStringLiteral("c0"), QStringLiteral("t0")));
}

struct Catalogue
{
    explicit Catalogue(int count)
        : size(count)
        , database(dir.filePath(QStringLiteral("kestrova.sqlite")), clock)
    {
        saveCatalogue(database, size);
        pool = QCoro::waitFor(pools.pool(kStore));
        loadedMiB = bench::residentMiB();
    }

    // Waits for the pool that has every write issued.
    void follow()
    {
        pool = QCoro::waitFor(pools.pool(kStore));
        if (pools.loadsStarted() != 1)
            throw std::runtime_error("the pool was read from the database again");
    }

    const int size;
    QTemporaryDir dir;
    SystemClock clock;
    AppDatabase database;
    CatalogPools pools{database};
    CatalogPoolPtr pool;
    // Resident memory once the pool was loaded.
    double loadedMiB = 0;
    // Deltas applied so far, and products they added.
    int version = 0;
    int added = 0;
};

// The catalogue of that size, kept across the calls the benchmark library makes with growing
// iteration counts: building a million products takes half a minute. One is kept at a time, and
// let go while the application still runs: its database thread needs it.
std::unique_ptr<Catalogue> heldCatalogue;

Catalogue &catalogueOf(int size)
{
    if (!heldCatalogue || heldCatalogue->size != size) {
        if (!heldCatalogue)
            qAddPostRoutine([] { heldCatalogue.reset(); });
        heldCatalogue.reset();
        heldCatalogue = std::make_unique<Catalogue>(size);
    }
    return *heldCatalogue;
}

// Resident memory after the pool was loaded, and the most seen after a write, in MiB.
void countMemory(benchmark::State &state, const Catalogue &catalogue, double mostAfterWrites)
{
    state.counters["resident_loaded_mb"] = catalogue.loadedMiB;
    state.counters["resident_after_writes_mb"] = mostAfterWrites;
}

void BM_PatchProductStock(benchmark::State &state)
{
    Catalogue &catalogue = catalogueOf(int(state.range(0)));
    bench::StallProbe probe;
    double longestStall = 0;
    double longestBusy = 0;
    double mostResident = 0;
    for (auto _ : state) {
        probe.start();
        catalogue.database.patchProductStock(
            kStore, {{QStringLiteral("p17"), -1}, {QStringLiteral("p4242"), -2.5}});
        catalogue.follow();
        probe.stop();
        state.PauseTiming(); // reading the figures is no part of the change
        longestStall = std::max(longestStall, probe.longestStall());
        longestBusy = std::max(longestBusy, probe.longestBusy());
        mostResident = std::max(mostResident, bench::residentMiB());
        state.ResumeTiming();
    }
    countMemory(state, catalogue, mostResident);
    state.counters["ui_stall_max_ms"] = longestStall;
    state.counters["ui_busy_max_ms"] = longestBusy;
    state.counters["pool_loads"] = catalogue.pools.loadsStarted();
}

void BM_ApplyProductDelta(benchmark::State &state)
{
    Catalogue &catalogue = catalogueOf(int(state.range(0)));
    bench::StallProbe probe;
    double longestStall = 0;
    double longestBusy = 0;
    double mostResident = 0;
    const bool newProducts = state.range(1) != 0;
    const int size = int(state.range(0));
    const int count = int(state.range(2));
    int &version = catalogue.version;
    for (auto _ : state) {
        state.PauseTiming();
        QList<JsonObject> changed;
        if (newProducts) {
            for (int i = 0; i < count; ++i)
                changed.append(product(size + catalogue.added++, 0));
        } else {
            changed = changedPage(version + 1, size, count);
        }
        const DeltaCursor from = cursorAt(version);
        ++version;
        const DeltaCursor to = cursorAt(version);
        state.ResumeTiming();

        probe.start();
        const QStringList deleted{QStringLiteral("p%1").arg(newProducts ? version : size + 1)};
        const bool applied =
            wait(catalogue.database.applyProductDelta(kStore, changed, deleted, from, to));
        catalogue.follow();
        probe.stop();
        state.PauseTiming(); // reading the figures is no part of the change
        longestStall = std::max(longestStall, probe.longestStall());
        longestBusy = std::max(longestBusy, probe.longestBusy());
        mostResident = std::max(mostResident, bench::residentMiB());
        state.ResumeTiming();
        if (!applied)
            state.SkipWithError("the cursor did not match");
    }
    countMemory(state, catalogue, mostResident);
    state.counters["ui_stall_max_ms"] = longestStall;
    state.counters["ui_busy_max_ms"] = longestBusy;
    state.counters["pool_loads"] = catalogue.pools.loadsStarted();
    state.counters["products_per_s"] =
        benchmark::Counter(double(count) * double(state.iterations()), benchmark::Counter::kIsRate);
    // A page of new products costs the same at any catalogue size.
    if (newProducts && count == 50)
        state.counters["aim_ms"] = 20;
}

// The database's part of a changed-products delta: no pool follows it.
void BM_WriteProductDelta(benchmark::State &state)
{
    QTemporaryDir dir;
    SystemClock clock;
    AppDatabase database(dir.filePath(QStringLiteral("kestrova.sqlite")), clock);
    saveCatalogue(database, int(state.range(0)));
    int version = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const QList<JsonObject> changed =
            changedPage(version + 1, int(state.range(0)), int(state.range(1)));
        const DeltaCursor from = cursorAt(version);
        ++version;
        const DeltaCursor to = cursorAt(version);
        state.ResumeTiming();
        if (!wait(database.applyProductDelta(kStore, changed, {}, from, to)))
            state.SkipWithError("the cursor did not match");
    }
}

// The pool's part of a changed-products delta: the patched pool made from decoded products, and
// the one it replaces let go, as the held pool is.
void BM_PatchPoolDelta(benchmark::State &state)
{
    QList<Product> products;
    for (int i = 0; i < int(state.range(0)); ++i)
        products.append(Product::fromJson(product(i, 0)));
    auto pool = std::make_shared<const CatalogPool>(std::move(products));
    int version = 0;
    for (auto _ : state) {
        state.PauseTiming();
        ++version;
        QList<PoolChange> changes;
        const int count = int(state.range(1));
        for (const JsonObject &changed : changedPage(version, int(state.range(0)), count))
            changes.append({changes.size() * (state.range(0) / count), Product::fromJson(changed)});
        state.ResumeTiming();
        pool = std::make_shared<const CatalogPool>(pool->withChanges(changes));
    }
}

// Each figure at every catalogue size, with a delta of one page and of a whole refresh pass, timed
// by the clock on the wall: the work runs on other threads.
void overCatalogueSizesAndDeltas(benchmark::internal::Benchmark *bench)
{
    bench->ArgsProduct({{kSizes.begin(), kSizes.end()}, {50, kPassProducts}})
        ->ArgNames({"products", "delta"})
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
}

} // namespace

BENCHMARK(BM_WriteProductDelta)->Apply(overCatalogueSizesAndDeltas);
BENCHMARK(BM_PatchPoolDelta)->Apply(overCatalogueSizesAndDeltas);
// A catalogue's size at a time, so that each is built once for the benchmarks that change it.
const bool registered = [] {
    for (const int size : kSizes) {
        const auto timed = [](benchmark::internal::Benchmark *bench) {
            bench->Unit(benchmark::kMillisecond)->UseRealTime();
        };
        timed(
            benchmark::RegisterBenchmark("BM_PatchProductStock", BM_PatchProductStock)->Arg(size));
        timed(benchmark::RegisterBenchmark("BM_ApplyProductDelta", BM_ApplyProductDelta)
                  ->ArgsProduct({{size}, {0, 1}, {50, kPassProducts}})
                  ->ArgNames({"products", "new", "delta"}));
    }
    return true;
}();
