// The sales history and the activity feed over a store of 10,000 recorded sales on the demo
// server's ledger: a page of 20 asked for and read back, through the HTTP client with the cache
// marked stale each time (as a refresh does), across pages, states, searches and periods.
#include "core/network/api_cache_manager.h"
#include "core/network/api_client.h"
#include "core/platform/clock.h"
#include "core/platform/preferences.h"
#include "core/platform/secret_store.h"
#include "core/services/sales_api_service.h"
#include "core/shop/period_filter.h"
#include "domain/activity_records.h"
#include "domain/json_body.h"
#include "fake_backend/fake_backend.h"
#include "percentiles.h"

#include "demo_sales.h"

#include <QTemporaryDir>

#include <QCoroTask>

#include <benchmark/benchmark.h>

#include <chrono>

using namespace corvanta;

namespace {

constexpr int kSales = 10'000;
constexpr int kPageSize = 20;
const QString kStore = QStringLiteral("S1");

// Hands out a constant token and drops writes and removals, so the benchmark needs no system key
// store. None of the coroutines awaits anything, so they finish without suspending.
class FixedSecretStore final : public SecretStore
{
public:
    QCoro::Task<std::optional<QString>> read() override { co_return cached(); }
    QCoro::Task<> write(QString) override { co_return; }
    QCoro::Task<> remove() override { co_return; }
    std::optional<QString> cached() const override { return QStringLiteral("bench-token"); }
};

// 10,000 sales over 100 days, every seventh with a discount.
struct Shop
{
    Shop()
        : ledger(fake::DemoClock([this] { return stamp; }, 0), false)
    {
        ledger.install(backend);
        const QStringList methods{QStringLiteral("CASH"), QStringLiteral("BKASH"),
                                  QStringLiteral("CARD"), QStringLiteral("CREDIT")};
        for (int i = 0; i < kSales; ++i) {
            // The sales are 864 seconds apart, 100 a day, running from 1 January 2025 08:00 to 11
            // April 07:45:36 UTC. The ledger's clock returns `stamp`, so it has to be set before
            // each recordSale(). The cast to qint64 is needed because the product reaches about 86
            // billion, beyond 32 bits.
            stamp = QDateTime(QDate(2025, 1, 1), QTime(8, 0), Qt::UTC)
                        .addSecs(qint64(i) * 100 * 86400 / kSales);
            // The fields cycle at different lengths, so their combinations vary. Sale 21 has two
            // of Product 21 at 31 each with 5 as its tax rate, a discount of 2, and BKASH as its
            // method.
            const QJsonObject line{{"productName", QStringLiteral("Product %1").arg(i % 300)},
                                   {"quantity", 1 + i % 4},
                                   {"unitPrice", 10 + i % 90},
                                   {"taxRate", i % 3 == 0 ? 5 : 0}};
            const QJsonObject payload{{"items", QJsonArray{line}},
                                      {"discount", i % 7 == 0 ? 2 : 0},
                                      {"taxMode", "inclusive"},
                                      {"paymentMethod", methods.at(i % methods.size())},
                                      {"paymentDetails", QJsonObject{{"txnId", "T"}}}};
            ledger.recordSale(kStore, payload,
                              QStringLiteral("R-%1").arg(i + 1, 6, 10, QLatin1Char('0')),
                              QStringLiteral("sale-%1").arg(i + 1));
        }
        // Has to be the id the sales were recorded under, as the queries below name no store
        // themselves.
        preferences.setString(QStringLiteral("active_store_id"), kStore);
    }

    // The order of these members matters, because they are initialised from top to bottom: the
    // ledger's clock reads `stamp`, the preferences file lies in `dir`, and the client takes the
    // backend's address and references to the secrets, preferences and clock. Destruction runs the
    // other way, so the client goes before the objects it was given.
    QDateTime stamp;
    fake::FakeBackend backend;
    fake::DemoSalesLedger ledger;
    QTemporaryDir dir;
    Preferences preferences{dir.filePath(QStringLiteral("preferences.json"))};
    FixedSecretStore secrets;
    SystemClock clock;
    ApiClient client{ApiClientSettings{backend.baseUrl(), {}}, secrets, preferences, clock};
};

Shop &shop()
{
    // Built on the first call and shared by both benchmarks, so the 10,000 sales are recorded once
    // and outside the timing loops.
    static Shop instance;
    return instance;
}

// The history's queries: paging through all dates, then states, searches and periods.
QList<SalesApiService::PageQuery> historyQueries()
{
    // A fixed day near the end of the recorded sales, so the periods do not depend on the date of
    // the run.
    const Instant shopNow = std::chrono::sys_days(std::chrono::year(2025) / 4 / 10);
    const auto query = [](int page, QString search, QString status, PeriodBounds bounds) {
        // The values are matched by position; search and status are both strings, so swapping them
        // would still compile.
        return SalesApiService::PageQuery{kPageSize, page, search, status, bounds.from, bounds.to};
    };
    QList<SalesApiService::PageQuery> queries;
    // There are 500 pages of 20, and steps of 25 ask for 1, 26, 51 and so on up to 476: 20
    // queries, none past the last page.
    for (int page = 1; page <= kSales / kPageSize; page += 25)
        queries.append(query(page, {}, {}, {}));
    for (const char *status : {"COMPLETED", "VOIDED"})
        queries.append(query(2, {}, QString::fromLatin1(status), {}));
    // Among the receipt numbers, the first text fits the hundred from R-009900 to R-009999, the
    // second the ten from R-000010 to R-000019, and the third none.
    for (const char *search : {"R-0099", "R-00001", "nothing"})
        queries.append(query(1, QString::fromLatin1(search), {}, {}));
    for (const char *period : {"today", "yesterday", "thisWeek", "thisMonth"}) {
        queries.append(query(1, {}, {}, periodBounds(QString::fromLatin1(period), shopNow)));
    }
    return queries;
}

void BM_SalesHistoryPage(benchmark::State &state)
{
    Shop &data = shop();
    const SalesApiService api(data.client);
    const QList<SalesApiService::PageQuery> queries = historyQueries();
    std::vector<double> micros;
    for (auto _ : state) {
        for (const SalesApiService::PageQuery &query : queries) {
            // Done before the clock starts, so the percentiles cover the request and its reading
            // but not the marking.
            data.client.cache().markAllStale();
            const auto start = std::chrono::steady_clock::now();
            benchmark::DoNotOptimize(QCoro::waitFor(api.getSales(query)));
            micros.push_back(
                std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start)
                    .count());
        }
    }
    state.SetItemsProcessed(state.iterations() * queries.size());
    bench::reportPercentiles(state, micros);
}

// The activity feed's "all" tab: sales, their stock movements and credit entries merged.
void BM_ActivityFeedPage(benchmark::State &state)
{
    Shop &data = shop();
    const QStringList sources{QStringLiteral("sales,adjustments,customers"),
                              QStringLiteral("adjustments"), QStringLiteral("sales")};
    std::vector<double> micros;
    // Kept across iterations on purpose: each iteration asks for ten pages and there are three
    // source lists, so the next one starts one list further on, and three iterations pair every
    // page with every list.
    int turn = 0;
    for (auto _ : state) {
        for (int page = 1; page <= 1000; page += 111) {
            ApiRequestOptions options;
            options.query = {{QStringLiteral("page"), QString::number(page)},
                             {QStringLiteral("limit"), QString::number(kPageSize)},
                             {QStringLiteral("sources"), sources.at(turn++ % sources.size())}};
            data.client.cache().markAllStale();
            const auto start = std::chrono::steady_clock::now();
            const ApiResponse answer =
                QCoro::waitFor(data.client.get(QStringLiteral("/activity/feed"), options));
            // Reading the records falls inside the timed stretch, so each figure runs from the
            // request to finished feed items.
            benchmark::DoNotOptimize(Paginated<ActivityFeedItem>::fromJson(
                objectBody(answer.data, "feed"), &ActivityFeedItem::fromJson));
            micros.push_back(
                std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start)
                    .count());
        }
    }
    bench::reportPercentiles(state, micros);
}

} // namespace

BENCHMARK(BM_SalesHistoryPage)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ActivityFeedPage)->Unit(benchmark::kMillisecond);
