/*
 * Builds one synthetic catalogue page as JSON text and times three ways through it: decoding plus
 * record reading, record reading alone, and decoding alone. All three start from the bytes of
 * productPage(), so the two partial times can be set against the whole. The page is built before
 * each timing loop and stays out of the figures.
 */
#include "domain/json.h"
#include "domain/paginated.h"
#include "domain/product.h"

#include <benchmark/benchmark.h>

using namespace corvanta;

namespace {

constexpr int kPageSize = 20'000;

// A page as the catalogue list sends it: every key present, a third of the products on promotion.
QByteArray productPage()
{
    QByteArray json = "{\"data\":[";
    for (int i = 0; i < kPageSize; ++i) {
        if (i > 0)
            json += ',';
        // Padding to ten digits after the 890 prefix gives a 13-digit barcode: product 42 becomes
        // 8900000000042.
        const QByteArray n = QByteArray::number(i);
        const bool promo = i % 3 == 0;
        // The prices repeat every 500 products: the cost runs from 10 to 134.75 and the selling
        // price from 12.5 to 162.2, so the selling price stays above the cost.
        json += "{\"id\":\"prod-" + n + "\",\"storeId\":\"store-1\",\"name\":\"Product " + n +
                "\",\"sku\":\"SKU-" + n + "\",\"barcode\":\"890" + n.rightJustified(10, '0') +
                "\",\"category\":\"Grocery\",\"brand\":null,\"costPrice\":" +
                QByteArray::number(10 + i % 500 * 0.25) +
                ",\"sellingPrice\":" + QByteArray::number(12.5 + i % 500 * 0.3) +
                ",\"promoPrice\":" + (promo ? QByteArray("9.99") : QByteArray("null")) +
                ",\"promoStartsAt\":" +
                (promo ? QByteArray("\"2024-03-01T00:00:00.000Z\"") : QByteArray("null")) +
                ",\"promoEndsAt\":" +
                (promo ? QByteArray("\"2024-03-31T23:59:59.999Z\"") : QByteArray("null")) +
                ",\"stock\":" + QByteArray::number(i % 97 * 1.5) + ",\"lowStockThreshold\":5," +
                "\"unit\":\"pcs\",\"isActive\":true," +
                "\"createdAt\":\"2024-01-15T08:30:00.000Z\"," +
                "\"updatedAt\":\"2024-03-02T09:30:00.123456Z\",\"isCustomBarcode\":false," +
                "\"isLooseGood\":false,\"taxRate\":" + (i % 2 ? QByteArray("5") : "null") +
                ",\"imageUrl\":null}";
    }
    // The total and the limit are written out as text, so they have to be changed by hand together
    // with kPageSize.
    json += "],\"total\":20000,\"page\":1,\"limit\":20000,\"totalPages\":1,\"meta\":{}}";
    return json;
}

// From the bytes of the answer to the records: what a catalogue download costs.
void readProductPage(benchmark::State &state)
{
    const QByteArray bytes = productPage();
    for (auto _ : state) {
        const auto page =
            Paginated<Product>::fromJson(parseJson(bytes).toMap(), &Product::fromJson);
        // The records are destroyed at the end of each iteration, so the time includes freeing
        // them as well as reading them.
        benchmark::DoNotOptimize(page.items.data());
    }
    state.SetItemsProcessed(state.iterations() * kPageSize);
    state.SetBytesProcessed(state.iterations() * bytes.size());
}

// The record readers alone, over an already decoded page.
void readDecodedProductPage(benchmark::State &state)
{
    // Decoded once, ahead of the loop, so that no parsing is counted.
    const JsonObject decoded = parseJson(productPage()).toMap();
    for (auto _ : state) {
        const auto page = Paginated<Product>::fromJson(decoded, &Product::fromJson);
        benchmark::DoNotOptimize(page.items.data());
    }
    state.SetItemsProcessed(state.iterations() * kPageSize);
}

// The JSON decoding alone, the first half of readProductPage.
void decodeProductPage(benchmark::State &state)
{
    const QByteArray bytes = productPage();
    for (auto _ : state)
        benchmark::DoNotOptimize(parseJson(bytes));
    state.SetBytesProcessed(state.iterations() * bytes.size());
}

} // namespace

BENCHMARK(readProductPage)->Unit(benchmark::kMillisecond);
BENCHMARK(readDecodedProductPage)->Unit(benchmark::kMillisecond);
BENCHMARK(decodeProductPage)->Unit(benchmark::kMillisecond);
