// Changes of a store's cached catalogue of 10,000 to 1,000,000 products, from the write being
// issued until the held pool answers with it: one sale's stock change, and a delta of one page of
// 50 products or of the most a refresh pass gathers (changed in place, or new ones and a deletion,
// which re-index). Also the pool loads meanwhile (none but the first) and the longest time the UI
// thread's event loop stood still. The 50 changed products' delta is also split: the database
// write alone, and the pool's patch alone. The changed products' write is also timed beside a bare
// SQLite program that makes the same updates in a copy of the same file. A page of 50 new products
// has its aim beside it ("aim_ms").
#include "core/db/app_database.h"
#include "core/offline/catalog_pools.h"
#include "core/platform/clock.h"
#include "resident_memory.h"
#include "stall_probe.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <array>
#include <ctime>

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

// A program that knows the file's tables and nothing else, written straight against SQLite: each
// changed product's text replaces the stored one with its id, and the store's row takes the new
// cursor, in one transaction committed as the client commits its cache writes.
class BareSqlite
{
public:
    explicit BareSqlite(const QString &path)
    {
        if (sqlite3_open_v2(path.toUtf8().constData(), &_db, SQLITE_OPEN_READWRITE, nullptr) !=
            SQLITE_OK)
            throw std::runtime_error(sqlite3_errmsg(_db));
        run("PRAGMA journal_mode = WAL");
        run("PRAGMA synchronous = NORMAL");
        _product = prepare("UPDATE product_cache_item SET payload_json = ?3 "
                           "WHERE store_id = ?1 AND product_id = ?2");
        _header = prepare("UPDATE product_cache SET cached_at = ?2, cursor_updated_at = ?3, "
                          "cursor_id = ?4 WHERE store_id = ?1");
    }
    ~BareSqlite()
    {
        sqlite3_finalize(_product);
        sqlite3_finalize(_header);
        sqlite3_close(_db);
    }
    BareSqlite(const BareSqlite &) = delete;
    BareSqlite &operator=(const BareSqlite &) = delete;

    // The products' ids and JSON texts.
    void write(const QList<std::pair<QByteArray, QByteArray>> &products, const DeltaCursor &to)
    {
        run("BEGIN IMMEDIATE");
        const QByteArray store = kStore.toUtf8();
        for (const auto &[id, text] : products) {
            bindText(_product, 1, store);
            bindText(_product, 2, id);
            bindText(_product, 3, text);
            step(_product);
        }
        const QByteArray updatedAt = to.updatedAt.toUtf8();
        const QByteArray cursorId = to.id.toUtf8();
        bindText(_header, 1, store);
        sqlite3_bind_int64(_header, 2, QDateTime::currentSecsSinceEpoch());
        bindText(_header, 3, updatedAt);
        bindText(_header, 4, cursorId);
        step(_header);
        run("COMMIT");
    }

private:
    void run(const char *sql)
    {
        if (sqlite3_exec(_db, sql, nullptr, nullptr, nullptr) != SQLITE_OK)
            throw std::runtime_error(sqlite3_errmsg(_db));
    }
    sqlite3_stmt *prepare(const char *sql)
    {
        sqlite3_stmt *statement = nullptr;
        if (sqlite3_prepare_v2(_db, sql, -1, &statement, nullptr) != SQLITE_OK)
            throw std::runtime_error(sqlite3_errmsg(_db));
        return statement;
    }
    static void bindText(sqlite3_stmt *statement, int index, const QByteArray &text)
    {
        sqlite3_bind_text(statement, index, text.constData(), int(text.size()), SQLITE_STATIC);
    }
    void step(sqlite3_stmt *statement)
    {
        if (sqlite3_step(statement) != SQLITE_DONE)
            throw std::runtime_error(sqlite3_errmsg(_db));
        sqlite3_reset(statement);
    }

    sqlite3 *_db = nullptr;
    sqlite3_stmt *_product = nullptr;
    sqlite3_stmt *_header = nullptr;
};

double cpuClockMicros(clockid_t clock)
{
    timespec now{};
    clock_gettime(clock, &now);
    return double(now.tv_sec) * 1e6 + double(now.tv_nsec) / 1e3;
}

// The time and the CPU time that a write took.
struct Spent
{
    double micros = 0;
    double cpuMicros = 0;
    double callerCpuMicros = 0;

    template <typename Write>
    void add(Write write)
    {
        const double cpuBefore = cpuClockMicros(CLOCK_PROCESS_CPUTIME_ID);
        const double callerBefore = cpuClockMicros(CLOCK_THREAD_CPUTIME_ID);
        QElapsedTimer timer;
        timer.start();
        write();
        micros += double(timer.nsecsElapsed()) / 1e3;
        cpuMicros += cpuClockMicros(CLOCK_PROCESS_CPUTIME_ID) - cpuBefore;
        callerCpuMicros += cpuClockMicros(CLOCK_THREAD_CPUTIME_ID) - callerBefore;
    }
};

// The client's write of a delta of changed products and the bare program's, one after the other
// in every round, each in its own copy of the same catalogue and each handed the products' JSON
// texts, as the client has them from the answer they came in: microseconds a product, and the
// client's time over the bare program's. The client's time runs from the write being issued until
// its answer is back on the calling thread, so it includes two hand-overs between threads, which a
// loaded machine makes slow; the CPU time of the whole process is therefore given too.
void BM_ChangedProductsBesideBareSqlite(benchmark::State &state)
{
    const int size = int(state.range(0));
    const int count = int(state.range(1));
    QTemporaryDir dir;
    const QString clientPath = dir.filePath(QStringLiteral("kestrova.sqlite"));
    const QString barePath = dir.filePath(QStringLiteral("bare.sqlite"));
    SystemClock clock;
    {
        AppDatabase database(clientPath, clock);
        saveCatalogue(database, size);
    }
    // Closed, the file holds everything: its log was folded in.
    if (!QFile::copy(clientPath, barePath))
        throw std::runtime_error("cannot copy the catalogue");
    AppDatabase database(clientPath, clock);
    BareSqlite bare(barePath);
    Spent client;
    Spent bareSpent;
    int version = 0;
    for (auto _ : state) {
        const QList<JsonObject> changed = changedPage(version + 1, size, count);
        QList<QByteArray> changedTexts;
        QList<std::pair<QByteArray, QByteArray>> texts;
        for (const JsonObject &product : changed) {
            changedTexts.append(toJsonBytes(product));
            texts.append(
                {product.value(QLatin1String("id")).toString().toUtf8(), changedTexts.last()});
        }
        const DeltaCursor from = cursorAt(version);
        ++version;
        const DeltaCursor to = cursorAt(version);

        const Spent before{client.micros + bareSpent.micros};
        client.add([&] {
            if (!wait(database.applyProductDelta(kStore, changed, {}, from, to, changedTexts)))
                state.SkipWithError("the cursor did not match");
        });
        bareSpent.add([&] { bare.write(texts, to); });
        state.SetIterationTime((client.micros + bareSpent.micros - before.micros) / 1e6);
    }
    const double products = double(count) * double(state.iterations());
    state.counters["client_us_per_product"] = client.micros / products;
    state.counters["bare_us_per_product"] = bareSpent.micros / products;
    state.counters["client_over_bare"] = client.micros / bareSpent.micros;
    state.counters["client_over_bare_cpu"] = client.cpuMicros / bareSpent.cpuMicros;
    state.counters["client_caller_cpu_us"] = client.callerCpuMicros / products;
    state.counters["client_cpu_us"] = client.cpuMicros / products;
    state.counters["bare_cpu_us"] = bareSpent.cpuMicros / products;
    state.counters["aim_client_over_bare"] = 1.5;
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
// Many rounds: a round of 50 products takes a few milliseconds, and which pages of the two files
// are still in memory changes the ratio of one round by a factor of two.
BENCHMARK(BM_ChangedProductsBesideBareSqlite)
    ->ArgsProduct({{100'000, 1'000'000}, {50, kPassProducts}})
    ->ArgNames({"products", "delta"})
    ->MinTime(4)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime();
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
