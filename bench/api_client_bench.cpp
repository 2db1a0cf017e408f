// GETs through the HTTP client against the fake backend on loopback: answered from the response
// cache, and sent over the network every time.
#include "core/network/api_client.h"
#include "core/platform/clock.h"
#include "core/platform/preferences.h"
#include "core/platform/secret_store.h"
#include "fake_backend/fake_backend.h"

#include <QTemporaryDir>

#include <QCoroTask>

#include <benchmark/benchmark.h>

using namespace corvanta;

namespace {

// Both benchmarks run the same routine with one flag changed. It serves a fixed product page from
// a local backend, builds a client on a temporary preferences file and a fixed token, sends one
// untimed GET, and then times batches of GETs awaited one after another. The two results therefore
// differ only by the request's noCache option.
constexpr int kRequests = 1000;

class FixedSecretStore final : public SecretStore
{
public:
    QCoro::Task<std::optional<QString>> read() override { co_return cached(); }
    QCoro::Task<> write(QString) override { co_return; }
    QCoro::Task<> remove() override { co_return; }
    std::optional<QString> cached() const override { return QStringLiteral("bench-token"); }
};

// A page of 20 products, about the size of a catalogue page.
QByteArray productPage()
{
    QByteArray items;
    for (int i = 0; i < 20; ++i) {
        if (i > 0)
            items += ',';
        // arg(i) fills every %1 at once: product 7 gets id p7, barcode 5901234123457 and stock 7.
        // From product 10 on the barcode is 14 digits long instead of 13.
        items +=
            QStringLiteral(
                R"({"id":"p%1","name":"Product %1","sku":"SKU-%1","barcode":"590123412345%1",)"
                R"("sellingPrice":12.5,"costPrice":9.75,"stock":%1,"unit":"pcs","isActive":true})")
                .arg(i)
                .toUtf8();
    }
    return R"({"data":[)" + items + R"(],"total":20,"page":1,"limit":20,"totalPages":1})";
}

void runGets(benchmark::State &state, bool cached)
{
    // The client comes last among these locals, so it is destroyed before the backend, stores and
    // clock it was built with.
    fake::FakeBackend backend;
    backend.on("GET", QStringLiteral("/products"), fake::FakeResponse::json(productPage()));
    QTemporaryDir dir;
    Preferences preferences(dir.filePath(QStringLiteral("preferences.json")));
    preferences.setString(QStringLiteral("active_store_id"), QStringLiteral("S1"));
    FixedSecretStore secrets;
    SystemClock clock;
    ApiClient client(ApiClientSettings{backend.baseUrl(), {}}, secrets, preferences, clock);
    // Uncompressed: the fake backend's brotli encoder would otherwise take most of the time.
    const ApiRequestOptions options = {.query = {{QStringLiteral("page"), QStringLiteral("1")}},
                                       .headers = {{"Accept-Encoding", "identity"}},
                                       .noCache = !cached};
    // Fetched once outside the timing, so the cached run finds its answer already stored from the
    // first timed GET.
    QCoro::waitFor(client.get(QStringLiteral("/products"), options));

    for (auto _ : state) {
        for (int i = 0; i < kRequests; ++i)
            benchmark::DoNotOptimize(
                QCoro::waitFor(client.get(QStringLiteral("/products"), options)));
    }
    // An iteration is 1000 GETs: the time shown is per batch, the item rate per GET.
    state.SetItemsProcessed(state.iterations() * kRequests);
}

void BM_CachedGets(benchmark::State &state)
{
    runGets(state, true);
}

void BM_UncachedGets(benchmark::State &state)
{
    runGets(state, false);
}

} // namespace

BENCHMARK(BM_CachedGets)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UncachedGets)->Unit(benchmark::kMillisecond);
