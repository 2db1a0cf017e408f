// The till at a shop size of 100,000 products: a scan from the code to the cart's new totals with
// 200 lines in the cart, the browse order with popularity scores, and the cart draft of three full
// carts written after a change and read back when the sale screen opens; and a search of one
// letter or digit at 100,000 and 1,000,000 products (aim 0.5 ms, "aim_p99_us"), the first after the
// load apart. Each operation is timed on its own; the counters give the 50th and 99th percentiles.
#include "core/db/app_database.h"
#include "core/i18n/translator.h"
#include "core/network/api_client.h"
#include "core/offline/cached_products.h"
#include "core/offline/catalog_pool.h"
#include "core/platform/clock.h"
#include "core/platform/preferences.h"
#include "fake_backend/fake_backend.h"
#include "features/pos/providers/cart_provider.h"
#include "features/pos/providers/product_provider.h"
#include "features/pos/utils/browse_rank.h"

#include "generated_catalog.h"
#include "percentiles.h"
#include "support/memory_secret_store.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <QCoroTask>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <random>

using namespace corvanta;
using bench::reportPercentiles;

namespace {

using BenchClock = std::chrono::steady_clock;
constexpr int kCatalogSize = 100'000;
constexpr int kCartLines = 200;

double microsSince(BenchClock::time_point start)
{
    return std::chrono::duration<double, std::micro>(BenchClock::now() - start).count();
}

double threadCpuMicros()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e6 + double(now.tv_nsec) / 1e3;
}

CartProductInput lineOf(const Product &product)
{
    return {.productId = product.id,
            .productName = product.name,
            .unitPrice = product.sellingPrice,
            .costPrice = product.costPrice,
            .quantity = 1,
            .stock = product.stock,
            .unit = product.unit,
            .isLooseGood = product.isLooseGood,
            .taxRate = product.taxRate.value_or(5),
            .imageUrl = product.imageUrl};
}

// The till of one store with `size` products in its offline catalogue, loaded and current.
struct Till
{
    explicit Till(int size = kCatalogSize)
    {
        backend.on("GET", "/products/sync", fake::FakeResponse::json("{}"));
        preferences.setString(QStringLiteral("active_store_id"), QStringLiteral("store-1"));
        saveCatalogue(size);
        QCoro::waitFor(products.fetchProducts());
    }

    // The program finds its catalogue saved by an earlier run: what making it here allocated is
    // freed before the load, whose heap trim gathers it. Freed after, its small blocks, one a
    // product, would wait in the allocator's fast lists until the UI thread's next large allocation
    // gathers them all: a stall of tens of milliseconds at the first letter that is the bench's.
    void saveCatalogue(int size)
    {
        QList<JsonObject> stored;
        for (const Product &product : bench::generatedProducts(size))
            stored.append(product.toJson());
        database.saveProductCache(QStringLiteral("store-1"), stored, std::nullopt, std::nullopt)
            .waitForFinished();
    }

    QTemporaryDir dir;
    SystemClock clock;
    fake::FakeBackend backend;
    Preferences preferences{dir.filePath(QStringLiteral("preferences.json"))};
    test::MemorySecretStore secrets{QStringLiteral("token")};
    ApiClient client{ApiClientSettings{backend.baseUrl(), {}}, secrets, preferences, clock};
    AppDatabase database{dir.filePath(QStringLiteral("bench.sqlite")), clock};
    CachedProducts catalog{&database, client,
                           [this] { return preferences.getString("active_store_id"); }};
    Translator translator;
    ProductProvider products{catalog, &database, client, preferences, clock, translator};
};

// What the sale screen does with a scanned code: look it up, add it, read the new totals.
// The lookup's share of the time goes to `lookupMicros`.
QCoro::Task<> scan(ProductProvider &products, CartProvider &cart, QString code, double *total,
                   std::vector<double> *lookupMicros)
{
    const auto start = BenchClock::now();
    const std::optional<Product> product = co_await products.getProductByBarcode(code);
    lookupMicros->push_back(microsSince(start));
    if (product)
        cart.addItem(lineOf(*product));
    *total = cart.total();
}

void BM_ScanIntoCartOf200Lines(benchmark::State &state)
{
    Till till;
    CartProvider cart(till.preferences, till.clock);
    cart.setTaxMode(TaxMode::exclusive);
    if (!till.products.hasCatalog())
        state.SkipWithError("the catalogue did not load");
    const QList<Product> all = bench::generatedProducts(kCatalogSize);
    for (qsizetype i = 0; i < kCartLines; ++i)
        cart.addItem(lineOf(all.at(i * 400)));
    std::mt19937 random(5);
    std::vector<double> micros;
    std::vector<double> lookupMicros;
    std::vector<double> writeMicros;
    for (auto _ : state) {
        for (int i = 0; i < 500; ++i) {
            // Mostly a product already in the cart, one in five a new one.
            const int index =
                i % 5 == 0 ? std::uniform_int_distribution<int>(0, kCatalogSize - 1)(random)
                           : std::uniform_int_distribution<int>(0, kCartLines - 1)(random) * 400;
            const QString code = *all.at(index).barcode;
            double total = -1;
            const auto start = BenchClock::now();
            scan(till.products, cart, code, &total, &lookupMicros);
            micros.push_back(microsSince(start));
            if (total < 0)
                state.SkipWithError("the scan did not finish at once");
            if (cart.items().size() > kCartLines)
                cart.removeItem(cart.items().last().lineId);
            // The draft write queued by the change, after the measured path.
            const auto written = BenchClock::now();
            QCoreApplication::processEvents();
            writeMicros.push_back(microsSince(written));
        }
    }
    reportPercentiles(state, micros);
    reportPercentiles(state, lookupMicros, "lookup_");
    reportPercentiles(state, writeMicros, "draft_write_");
}
BENCHMARK(BM_ScanIntoCartOf200Lines)->Unit(benchmark::kMicrosecond)->Iterations(4);

// What the till's search field asks for one letter or digit: the call that answers it on the UI
// thread (its first page; the rest follows from a worker thread), on the clock and in the UI
// thread's own processor time ("cpu_", which a loaded machine does not stretch), and the whole
// answer's arrival. The call for the first letter after the load is its own figure
// ("first_letter_"), out of the call's percentiles, where a cost paid once (freed memory left for
// the UI thread's allocator to gather, say) would hide; the whole answer counts every letter.
void BM_OneCharacterSearch(benchmark::State &state)
{
    Till till(int(state.range(0)));
    ProductProvider &products = till.products;
    if (!products.hasCatalog())
        state.SkipWithError("the catalogue did not load");
    std::vector<double> micros;
    std::vector<double> cpuMicros;
    std::vector<double> wholeMicros;
    for (auto _ : state) {
        for (const QChar c : QStringLiteral("abcdefghijklmnopqrstuvwxyz0123456789")) {
            const QString text(c);
            const double cpuStart = threadCpuMicros();
            const auto start = BenchClock::now();
            products.setSearchQuery(text);
            micros.push_back(microsSince(start));
            cpuMicros.push_back(threadCpuMicros() - cpuStart);
            while (!products.isSearchComplete())
                QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
            wholeMicros.push_back(microsSince(start));
            products.setSearchQuery(QString());
        }
    }
    if (!micros.empty()) {
        state.counters["first_letter_us"] = micros.front();
        state.counters["first_letter_cpu_us"] = cpuMicros.front();
        micros.erase(micros.begin());
        cpuMicros.erase(cpuMicros.begin());
    }
    reportPercentiles(state, micros);
    reportPercentiles(state, cpuMicros, "cpu_");
    reportPercentiles(state, wholeMicros, "whole_");
    state.counters["aim_p99_us"] = 500;
}
BENCHMARK(BM_OneCharacterSearch)
    ->Arg(kCatalogSize)
    ->Arg(1'000'000)
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(3);

// The grid's order without search text, over the decoded catalogue as the till holds it; the
// argument is the number of products with a score.
void BM_BrowseOrder(benchmark::State &state)
{
    const Instant now = SystemClock().now();
    QList<Product> products = bench::generatedProducts(kCatalogSize);
    for (int i = 0; i < kCatalogSize; ++i) {
        products[i].createdAt = now - std::chrono::hours(24 * (i % 400));
        products[i].updatedAt = now - std::chrono::minutes(i % 50'000);
    }
    const CatalogPool pool(products);
    std::mt19937 random(9);
    ScoreMap scores;
    for (qint64 i = 0; i < state.range(0); ++i)
        scores.insert(products[i * kCatalogSize / state.range(0)].id,
                      std::uniform_real_distribution<double>(0.05, 40)(random));
    const auto positionOf = [&pool](const QString &id) { return pool.positionOf(id); };
    std::vector<double> micros;
    for (auto _ : state) {
        const auto start = BenchClock::now();
        benchmark::DoNotOptimize(
            rankBrowseProducts(pool.products(), scores, now, false, positionOf));
        micros.push_back(microsSince(start));
    }
    reportPercentiles(state, micros);
}
BENCHMARK(BM_BrowseOrder)->Arg(0)->Arg(2000)->Unit(benchmark::kMicrosecond);

// Preferences in a temporary folder and a till whose three carts hold 200 lines each.
struct ThreeFullCarts
{
    ThreeFullCarts()
    {
        const QList<Product> products = bench::generatedProducts(3 * kCartLines);
        for (int tab = 0; tab < 3; ++tab) {
            if (tab > 0)
                cart.newCart();
            for (int i = 0; i < kCartLines; ++i)
                cart.addItem(lineOf(products.at(tab * kCartLines + i)));
        }
        QCoreApplication::processEvents();
    }

    QTemporaryDir dir;
    SystemClock clock;
    Preferences preferences{dir.filePath(QStringLiteral("preferences.json"))};
    CartProvider cart{preferences, clock};
};

// The write after a change: the carts to JSON and the preferences file replaced.
void BM_DraftSave(benchmark::State &state)
{
    ThreeFullCarts till;
    state.counters["draft_kb"] =
        double(till.preferences.getString(QStringLiteral("pos_cart_draft"))->size()) / 1024;
    std::vector<double> micros;
    int round = 0;
    for (auto _ : state) {
        till.cart.updateQuantity(till.cart.items().first().lineId, 1 + ++round % 7);
        const auto start = BenchClock::now();
        QCoreApplication::processEvents(); // runs the queued write
        micros.push_back(microsSince(start));
    }
    reportPercentiles(state, micros);
}
BENCHMARK(BM_DraftSave)->Unit(benchmark::kMicrosecond);

// A new provider reading the draft back, as when the sale screen opens.
void BM_DraftRestore(benchmark::State &state)
{
    ThreeFullCarts till;
    std::vector<double> micros;
    for (auto _ : state) {
        const auto start = BenchClock::now();
        CartProvider restored(till.preferences, till.clock);
        micros.push_back(microsSince(start));
        if (restored.cartCount() != 3 || restored.items().size() != kCartLines)
            state.SkipWithError("the draft was not restored");
    }
    reportPercentiles(state, micros);
}
BENCHMARK(BM_DraftRestore)->Unit(benchmark::kMicrosecond);

} // namespace
