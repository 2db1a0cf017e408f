/*
 * Times computeSaleTax() over the same cart of 1,000 lines in each of three tax modes, with the
 * cart built before the timing loop.
 */
#include "core/shop/sale_tax.h"

#include <benchmark/benchmark.h>

using namespace corvanta;

namespace {

// A large cart: counted and weighed goods at the usual rates, prices with odd cents.
QList<TaxLineInput> largeCart()
{
    const double rates[] = {0, 5, 7.5, 10, 15};
    QList<TaxLineInput> lines;
    for (int i = 0; i < 1000; ++i) {
        const double price = 0.99 + (i * 37 % 5000) / 100.0;
        const double quantity = i % 4 == 0 ? 0.125 * (1 + i % 9) : 1 + i % 6;
        lines.append({price, quantity, rates[i % 5]});
    }
    return lines;
}

void saleTax(benchmark::State &state, TaxMode mode)
{
    const QList<TaxLineInput> lines = largeCart();
    for (auto _ : state)
        benchmark::DoNotOptimize(computeSaleTax(lines, mode, 123.45));
    state.SetItemsProcessed(state.iterations() * lines.size());
}

} // namespace

BENCHMARK_CAPTURE(saleTax, none, TaxMode::none);
BENCHMARK_CAPTURE(saleTax, exclusive, TaxMode::exclusive);
BENCHMARK_CAPTURE(saleTax, inclusive, TaxMode::inclusive);
