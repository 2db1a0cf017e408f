// The product list and the inventory at a shop of generated products: a searched page of 20 under
// each stock filter (all matches counted and valued) at 10,000, 100,000 and 1,000,000 products, and
// the inventory's sort of its page of 24 at 100,000. Each query is timed on its own; the counters
// give the 50th and 99th percentiles.
#include "core/offline/catalog_pool.h"
#include "features/inventory/providers/inventory_provider.h"
#include "features/products/providers/products_provider.h"

#include "generated_catalog.h"
#include "percentiles.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <map>
#include <memory>
#include <random>

using namespace corvanta;

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kShop = 100'000;

const CatalogPool &pool(int size = kShop)
{
    static std::map<int, std::unique_ptr<const CatalogPool>> built;
    auto found = built.find(size);
    if (found == built.end()) {
        auto made = std::make_unique<const CatalogPool>(bench::generatedProducts(size));
        found = built.emplace(size, std::move(made)).first;
    }
    return *found->second;
}

// Two to four letters of a name word, as typed into the search field, and a few pages deep.
QStringList searchTexts(const CatalogPool &shop)
{
    std::mt19937 random(5);
    const PoolBlocks &products = shop.products();
    QStringList texts;
    for (int i = 0; i < 200; ++i) {
        const Product &product =
            products.at(std::uniform_int_distribution<int>(0, int(products.size()) - 1)(random));
        texts.append(product.name.split(u' ').first().left(2 + i % 3).toLower());
    }
    return texts;
}

void BM_ProductListPage(benchmark::State &state)
{
    const QString statuses[] = {QStringLiteral("all"), QStringLiteral("low"),
                                QStringLiteral("out")};
    const QString status = statuses[state.range(0)];
    const CatalogPool &shop = pool(int(state.range(1)));
    const QStringList texts = searchTexts(shop);
    std::vector<double> micros;
    for (auto _ : state) {
        int page = 1;
        for (const QString &text : texts) {
            const auto start = Clock::now();
            benchmark::DoNotOptimize(LocalProductPage::from(shop, text, page, status));
            micros.push_back(
                std::chrono::duration<double, std::micro>(Clock::now() - start).count());
            page = page % 5 + 1;
        }
    }
    state.SetItemsProcessed(state.iterations() * texts.size());
    bench::reportPercentiles(state, micros);
}

void BM_InventorySortPage(benchmark::State &state)
{
    QList<Product> page;
    for (qsizetype i = 5000; i < 5000 + InventoryProvider::kPageSize; ++i)
        page.append(pool().products().at(i));
    const QString sorts[] = {QStringLiteral("status"), QStringLiteral("stock"),
                             QStringLiteral("name"), QStringLiteral("value")};
    std::vector<double> micros;
    for (auto _ : state) {
        for (const QString &sort : sorts) {
            const auto start = Clock::now();
            benchmark::DoNotOptimize(sortInventory(page, sort));
            micros.push_back(
                std::chrono::duration<double, std::micro>(Clock::now() - start).count());
        }
    }
    bench::reportPercentiles(state, micros);
}

} // namespace

BENCHMARK(BM_ProductListPage)
    ->ArgsProduct({{0, 1, 2}, {10'000, kShop, 1'000'000}})
    ->ArgNames({"status", "products"})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_InventorySortPage)->Unit(benchmark::kMicrosecond);
