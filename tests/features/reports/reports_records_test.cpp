/*
 * These tests check how report records are read from JSON, and how a ReportsProvider turns a
 * period into a day range, sends its requests and keeps or drops figures. The record tests call
 * the reading functions directly with small literals. The provider tests share a fixture that
 * gives a fake backend its answers before the program starts. Each of them then builds a provider
 * through a helper that waits out its first load, and compares the provider's state or the
 * backend's recorded queries with what is expected.
 */
#include "core/services/report_records.h"
#include "features/reports/providers/reports_provider.h"

#include "core/network/api_client.h"
#include "domain/json.h"
#include "domain/json_reader.h"
#include "support/await.h"
#include "support/startup_fixture.h"

using namespace corvanta;
using namespace corvanta::test;

namespace {

JsonObject object(const char *json)
{
    return parseJson(QByteArray(json)).toMap();
}

TEST(ReportRecords, FiguresThatDoNotReadCountAsZeroAndAreNamed)
{
    QStringList unreadable;
    // Numbers sent as text are read as numbers, so "3.0" gives a count of 3. A null leaves
    // grossProfit unset without naming it, while true and "lots" become 0 and are named.
    const ReportSummary summary = ReportSummary::fromJson(
        object(R"({"totalRevenue":"1250.5","saleCount":"3.0","grossProfit":null,)"
               R"("netProfit":0,"totalTax":true,"totalProfit":"lots","cashOut":"1e999"})"),
        unreadable);
    EXPECT_EQ(summary.totalRevenue, 1250.5);
    EXPECT_EQ(summary.saleCount, 3);
    EXPECT_FALSE(summary.grossProfit);
    EXPECT_EQ(summary.netProfit, 0.0);
    EXPECT_EQ(summary.totalTax, 0);
    EXPECT_EQ(summary.totalProfit, 0);
    // A figure beyond the doubles is no figure at all, never an infinite amount.
    EXPECT_EQ(summary.cashOut, 0.0);
    // The comparison includes the order, which is not the order of the keys in the JSON above.
    EXPECT_EQ(unreadable, (QStringList{"cashOut", "totalProfit", "totalTax"}));

    // Emptied so that the last check sees only names from the second read.
    unreadable.clear();
    const ReportSummary empty = ReportSummary::fromJson({}, unreadable);
    EXPECT_EQ(empty.totalRevenue, 0);
    // A missing cashOut stays unset, unlike the unreadable one above, which became 0.
    EXPECT_FALSE(empty.cashOut);
    EXPECT_TRUE(unreadable.isEmpty());
}

TEST(ReportRecords, NamesAndDatesMustBeTextsAndTheTaxBreakdownAList)
{
    QStringList unreadable;
    EXPECT_THROW(TopProduct::fromJson(object(R"({"productName":12})"), unreadable),
                 MalformedResponseException);
    // The product's name is a text here, which leaves the numeric productId as the value under
    // test.
    EXPECT_THROW(
        ProductSaleRow::fromJson(object(R"({"productId":7,"productName":"Tea"})"), unreadable),
        MalformedResponseException);
    EXPECT_THROW(TaxReport::fromJson(object(R"({"breakdown":{"taxRate":5}})"), unreadable),
                 MalformedResponseException);
    // A missing breakdown is an empty list, whereas the object just above was refused.
    const TaxReport tax =
        TaxReport::fromJson(object(R"({"totalTaxable":"100","totalTax":5})"), unreadable);
    EXPECT_TRUE(tax.breakdown.isEmpty());
    EXPECT_EQ(tax.totalTaxable, 100);
    EXPECT_EQ(tax.totalTax, 5);
    // A null date reads as an empty text instead of throwing, and a negative revenue keeps its
    // sign.
    const DailyTrendDay day =
        DailyTrendDay::fromJson(object(R"({"date":null,"totalRevenue":-2.5})"), unreadable);
    EXPECT_EQ(day.date, QString());
    EXPECT_EQ(day.totalRevenue, -2.5);
}

TEST(ReportRecords, DaysReadWithoutLeadingZerosAndNothingElse)
{
    EXPECT_EQ(parseYmd(QStringLiteral("2024-2-5")), (std::tuple{2024, 2, 5}));
    // In turn: too few parts, too many parts, a month that is no number, and no text at all.
    for (const char *text : {"2024-02", "2024-02-05-1", "2024-xx-05", ""})
        EXPECT_FALSE(parseYmd(QLatin1String(text))) << text;
}

// The reports state against a backend that answers every report with empty figures.
class ReportsProviderTest : public StartupTest
{
protected:
    ReportsProviderTest()
    {
        // The answers and the session are in place before start(), so requests made from startup
        // onwards already find them.
        backend.on("GET", "/reports/summary", fake::FakeResponse::json(R"({"totalRevenue":10})"));
        for (const char *path :
             {"/reports/top-products", "/reports/daily-trend", "/reports/product-sales"})
            backend.on("GET", QString::fromLatin1(path), fake::FakeResponse::json("[]"));
        backend.on("GET", "/reports/tax", fake::FakeResponse::json("{}"));
        saveOwnerSession();
        start();
    }

    std::unique_ptr<ReportsProvider> make(const QString &period, const QString &from = {},
                                          const QString &to = {}, bool tax = false)
    {
        // Building the provider starts its first load, which is why nothing here asks for one
        // before settling.
        auto provider = std::make_unique<ReportsProvider>(*context().api, *context().translator,
                                                          *context().clock, period, from, to,
                                                          QStringLiteral("Asia/Dhaka"), tax);
        settle(*provider);
        return provider;
    }

    // A load takes seconds on a loaded machine; an answer ends the wait at once.
    static void settle(const ReportsProvider &provider)
    {
        // A timeout marks the test as failed but does not stop it, so the caller goes on with a
        // provider that is still loading.
        EXPECT_TRUE(QTest::qWaitFor([&] { return !provider.loading(); }, 20000));
    }
};

TEST_F(ReportsProviderTest, PeriodsAreShopDaysOnTheShopsClock)
{
    // 20:30 UTC on 9 March 2024 is already 10 March in a shop six hours ahead.
    clock.set(instantFromUtcFields({.year = 2024, .month = 3, .day = 9, .hour = 20, .minute = 30}));
    // The bounds are the shop's calendar days written with a Z, not converted to UTC: midnight of
    // 10 March in Dhaka would be 18:00Z on the 9th. A week counts today, so it runs from the 4th
    // to the 10th. 30 February 2024 is one day past the leap month's end and becomes 1 March. The
    // unknown "year" gives today's range.
    const struct
    {
        const char *period;
        const char *from;
        const char *to;
        const char *expectedFrom;
        const char *expectedTo;
    } cases[] = {
        {"today", "", "", "2024-03-10T00:00:00.000Z", "2024-03-10T23:59:59.999Z"},
        {"week", "", "", "2024-03-04T00:00:00.000Z", "2024-03-10T23:59:59.999Z"},
        {"month", "", "", "2024-02-10T00:00:00.000Z", "2024-03-10T23:59:59.999Z"},
        {"custom", "2024-02-01", "2024-02-29", "2024-02-01T00:00:00.000Z",
         "2024-02-29T23:59:59.999Z"},
        // Out-of-range days roll over; a last day that does not read ends today.
        {"custom", "2024-02-30", "soon", "2024-03-01T00:00:00.000Z", "2024-03-10T23:59:59.999Z"},
        {"year", "", "", "2024-03-10T00:00:00.000Z", "2024-03-10T23:59:59.999Z"},
    };
    for (const auto &each : cases) {
        SCOPED_TRACE(std::string(each.period) + " " + each.from);
        const auto provider =
            make(QLatin1String(each.period), QLatin1String(each.from), QLatin1String(each.to));
        EXPECT_EQ(provider->range().from, QLatin1String(each.expectedFrom));
        EXPECT_EQ(provider->range().to, QLatin1String(each.expectedTo));
    }
}

TEST_F(ReportsProviderTest, TodayAsksTheTrendOfTheLastSevenDaysAndTaxOnlyWhenCharged)
{
    const auto today = make(QStringLiteral("today"));
    // One day would make a trend of a single bar, so "today" asks by number of days; "week" below
    // sends its own range instead.
    EXPECT_EQ(backend.requestsTo("GET", "/reports/daily-trend").last().rawQuery, "days=7");
    EXPECT_EQ(backend.requestsTo("GET", "/reports/top-products").last().rawQuery,
              "from=2025-01-01T00%3A00%3A00.000Z&to=2025-01-01T23%3A59%3A59.999Z&limit=5");
    EXPECT_TRUE(backend.requestsTo("GET", "/reports/tax").isEmpty());
    const auto week = make(QStringLiteral("week"), {}, {}, true);
    EXPECT_EQ(backend.requestsTo("GET", "/reports/daily-trend").last().rawQuery,
              "from=2024-12-26T00%3A00%3A00.000Z&to=2025-01-01T23%3A59%3A59.999Z");
    EXPECT_EQ(backend.requestsTo("GET", "/reports/tax").size(), 1);
    ASSERT_TRUE(week->taxReport());
    // "custom" is chosen only with its days; unknown names are ignored.
    const qsizetype loads = backend.requestsTo("GET", "/reports/summary").size();
    week->setPeriod(QStringLiteral("custom"));
    week->setPeriod(QStringLiteral("year"));
    EXPECT_EQ(backend.requestsTo("GET", "/reports/summary").size(), loads);
    EXPECT_EQ(week->period(), QStringLiteral("week"));
}

TEST_F(ReportsProviderTest, AFailureUnderANewPeriodShowsTheErrorNotTheOldFigures)
{
    const auto provider = make(QStringLiteral("today"));
    ASSERT_TRUE(provider->summary());
    // The fault stays in force for both the refresh and the change of period, until clearFaults.
    backend.fault("GET", "/reports/summary",
                  fake::Fault::answer(fake::FakeResponse::error(500, QStringLiteral("BOOM"),
                                                                QStringLiteral("Down"))));
    // A refresh of the same period keeps what it had.
    context().api->cache().markAllStale();
    await(provider->fetchAll());
    EXPECT_TRUE(provider->summary());
    EXPECT_FALSE(provider->error());
    // The failed refresh above was silent because figures for the same period were still held.
    // Under a new period there are none to fall back on.
    provider->setPeriod(QStringLiteral("week"));
    settle(*provider);
    EXPECT_FALSE(provider->summary());
    EXPECT_EQ(provider->error(), QStringLiteral("Down"));
    backend.clearFaults();
    await(provider->fetchAll());
    EXPECT_EQ(provider->summary()->totalRevenue, 10);
    EXPECT_FALSE(provider->error());
}

TEST_F(ReportsProviderTest, AnOlderLoadThatEndsLateChangesNothing)
{
    const auto provider = make(QStringLiteral("today"));
    // Only the week's range starts on 26 December, so the revenue tells which load was kept: 7 for
    // the week, 3 for the month.
    backend.on("GET", "/reports/summary", [this](const fake::RecordedRequest &request) {
        const bool week = request.rawQuery.contains("2024-12-26");
        return fake::FakeResponse::json(week ? R"({"totalRevenue":7})" : R"({"totalRevenue":3})");
    });
    fake::Fault late = fake::Fault::delayed(std::chrono::milliseconds(300));
    // Only one request is held back. The month is chosen first and takes the delay, while the week
    // that follows is answered at once.
    late.count = 1;
    backend.fault("GET", "/reports/summary", late);
    provider->setPeriod(QStringLiteral("month"));
    provider->setPeriod(QStringLiteral("week"));
    settle(*provider);
    // Once the backend's hold is over, the late answer is in by the time a later request is.
    waitOutTimersOf(late.delay);
    sendMarkerRequest(*context().api);
    EXPECT_EQ(provider->summary()->totalRevenue, 7);
}

} // namespace
