// The offline catalogue at shop sizes of 10,000, 100,000 and 1,000,000 generated products: search
// as the till's search field asks (prefixes of two to four letters, two-word texts) and barcode
// scans against the decoded pool, and the cold load of a store's stored catalogue (read, decode,
// index). Each query is timed on its own; the counters give the 50th and 99th percentiles.
#include "core/db/app_database.h"
#include "core/offline/catalog_pool.h"
#include "core/offline/catalog_pools.h"
#include "core/platform/clock.h"

#include "generated_catalog.h"
#include "percentiles.h"
#include "resident_memory.h"

#include <QTemporaryDir>

#include <QCoroTask>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <random>

using namespace corvanta;
using bench::reportPercentiles;

namespace {

using SteadyClock = std::chrono::steady_clock;

const QList<Product> &productsOf(int count)
{
    static std::map<int, QList<Product>> made;
    auto found = made.find(count);
    if (found == made.end())
        found = made.emplace(count, bench::generatedProducts(count)).first;
    return found->second;
}

const CatalogPool &poolOf(int count)
{
    static std::map<int, std::unique_ptr<CatalogPool>> built;
    auto found = built.find(count);
    if (found == built.end())
        found = built.emplace(count, std::make_unique<CatalogPool>(productsOf(count))).first;
    return *found->second;
}

// What a cashier types: the start of a word of a product's name (two to four letters), or a whole
// word and the start of the next; a few texts that match nothing.
QStringList searchTexts(const QList<Product> &products)
{
    std::mt19937 random(7);
    QStringList texts;
    for (int i = 0; i < 300; ++i) {
        const Product &product =
            products.at(std::uniform_int_distribution<int>(0, int(products.size()) - 1)(random));
        const QStringList words = product.name.split(u' ');
        const int word = std::uniform_int_distribution<int>(0, 2)(random);
        const int letters = 2 + i % 3;
        if (i % 3 == 2)
            texts.append(words.at(word) + u' ' + words.at(word + 1).left(letters));
        else
            texts.append(words.at(word).left(letters).toLower());
    }
    texts += QStringList{"zq", "xyw", "qqqq", "rice zz"};
    return texts;
}

template <typename Query>
void timeEach(benchmark::State &state, const QStringList &inputs, Query query)
{
    std::vector<double> micros;
    for (auto _ : state) {
        for (const QString &input : inputs) {
            const auto start = SteadyClock::now();
            benchmark::DoNotOptimize(query(input));
            micros.push_back(
                std::chrono::duration<double, std::micro>(SteadyClock::now() - start).count());
        }
    }
    state.SetItemsProcessed(state.iterations() * inputs.size());
    reportPercentiles(state, micros);
}

// The search field's six suggestions.
void BM_Search(benchmark::State &state)
{
    const CatalogPool &pool = poolOf(int(state.range(0)));
    const QStringList texts = searchTexts(productsOf(int(state.range(0))));
    timeEach(state, texts, [&pool](const QString &text) { return pool.search(text); });
}

// A product list page of 50 with its counts, for the same texts.
void BM_FindPage(benchmark::State &state)
{
    const CatalogPool &pool = poolOf(int(state.range(0)));
    const QStringList texts = searchTexts(productsOf(int(state.range(0))));
    timeEach(state, texts, [&pool](const QString &text) { return pool.query({.search = text}); });
}

// Scans: mostly known codes, some unknown ones.
void BM_ByBarcode(benchmark::State &state)
{
    const QList<Product> &products = productsOf(int(state.range(0)));
    const CatalogPool &pool = poolOf(int(state.range(0)));
    std::mt19937 random(11);
    QStringList codes;
    for (int i = 0; i < 1000; ++i) {
        const int index = std::uniform_int_distribution<int>(0, int(products.size()) - 1)(random);
        codes.append(i % 10 == 0 ? QStringLiteral("000%1").arg(i) : *products.at(index).barcode);
    }
    timeEach(state, codes, [&pool](const QString &code) { return pool.byBarcode(code); });
}

// From the stored text in the database to a pool on the UI thread, as after a start or a write.
void BM_ColdLoad(benchmark::State &state)
{
    const int count = int(state.range(0));
    QTemporaryDir dir;
    SystemClock clock;
    AppDatabase database(dir.filePath(QStringLiteral("bench.sqlite")), clock);
    QList<JsonObject> stored;
    stored.reserve(count);
    for (const Product &product : productsOf(count))
        stored.append(product.toJson());
    database.saveProductCache(QStringLiteral("s1"), stored, std::nullopt, std::nullopt)
        .waitForFinished();
    stored.clear();
    const auto row = database.loadProductCache(QStringLiteral("s1")).result();
    state.counters["text_mb"] = double(row->payloadJson.toUtf8().size()) / 1e6;

    const double before = bench::residentMiB();
    double after = before;
    for (auto _ : state) {
        CatalogPools pools(database);
        const auto start = SteadyClock::now();
        const CatalogPoolPtr pool = QCoro::waitFor(pools.pool(QStringLiteral("s1")));
        state.SetIterationTime(std::chrono::duration<double>(SteadyClock::now() - start).count());
        after = std::max(after, bench::residentMiB());
        if (pool->size() != count)
            state.SkipWithError("the pool lost products");
    }
    state.counters["peak_growth_mb"] = after - before;
}

const QString &storedTextOf(int count)
{
    static std::map<int, QString> texts;
    auto found = texts.find(count);
    if (found == texts.end()) {
        JsonArray list;
        for (const Product &product : productsOf(count))
            list.append(product.toJson());
        found = texts.emplace(count, QString::fromUtf8(toJsonBytes(list))).first;
    }
    return found->second;
}

// The stored text to records, without the index.
void BM_Decode(benchmark::State &state)
{
    const QString &text = storedTextOf(int(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(decodeProducts(text));
}

void BM_ParseJson(benchmark::State &state)
{
    const QByteArray bytes = storedTextOf(int(state.range(0))).toUtf8();
    for (auto _ : state)
        benchmark::DoNotOptimize(parseJson(bytes));
}

// The index alone, over decoded products.
void BM_BuildIndex(benchmark::State &state)
{
    const QList<Product> &products = productsOf(int(state.range(0)));
    for (auto _ : state) {
        // Decoded products are the pool's own.
        state.PauseTiming();
        QList<Product> own = products;
        own.detach();
        state.ResumeTiming();
        auto pool = std::make_unique<CatalogPool>(std::move(own));
        state.PauseTiming();
        pool.reset();
        state.ResumeTiming();
    }
}

// A change of 50 products made to the pool alone, without the database: each keeping its place
// (a price), or 50 new ones and a removal. Each change is made to the pool the last one gave.
void BM_PoolChanges(benchmark::State &state)
{
    const QList<Product> &products = productsOf(int(state.range(0)));
    auto pool = std::make_unique<CatalogPool>(poolOf(int(state.range(0))).withChanges({}));
    const bool newProducts = state.range(1) != 0;
    qint64 nextSeq = products.size();
    std::vector<double> micros;
    for (auto _ : state) {
        state.PauseTiming();
        QList<PoolChange> changes;
        for (int i = 0; i < 50; ++i) {
            if (newProducts) {
                Product product = products.at((nextSeq * 7919) % products.size());
                product.id = QStringLiteral("n%1").arg(nextSeq);
                changes.append({nextSeq++, product});
            } else {
                const qint64 seq = (qint64(i) * 9973 + nextSeq++) % products.size();
                Product product = products.at(seq);
                product.sellingPrice += 1;
                changes.append({seq, product});
            }
        }
        if (newProducts)
            changes.append({nextSeq % products.size(), std::nullopt});
        state.ResumeTiming();
        const auto started = std::chrono::steady_clock::now();
        auto next = std::make_unique<CatalogPool>(pool->withChanges(changes));
        micros.push_back(
            std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - started)
                .count());
        state.PauseTiming();
        pool = std::move(next);
        state.ResumeTiming();
    }
    // Now and then a change renumbers a stretch of products or writes the search index's noted
    // changes into its lists: the mean counts those, the median is a usual change.
    reportPercentiles(state, micros);
    state.counters["products_per_s"] =
        benchmark::Counter(50.0 * double(state.iterations()), benchmark::Counter::kIsRate);
}

} // namespace

BENCHMARK(BM_PoolChanges)
    ->ArgsProduct({{10'000, 100'000, 1'000'000}, {0, 1}})
    ->ArgNames({"products", "new"})
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Search)->Arg(10'000)->Arg(100'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FindPage)->Arg(10'000)->Arg(100'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ByBarcode)->Arg(10'000)->Arg(100'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BuildIndex)
    ->MeasureProcessCPUTime()
    ->UseRealTime()
    ->Arg(10'000)
    ->Arg(100'000)
    ->Arg(1'000'000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK(BM_ParseJson)->Arg(100'000)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_Decode)
    ->MeasureProcessCPUTime()
    ->UseRealTime()
    ->Arg(100'000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2);
BENCHMARK(BM_ColdLoad)
    ->Arg(10'000)
    ->Arg(100'000)
    ->Arg(1'000'000)
    ->UseManualTime()
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);
