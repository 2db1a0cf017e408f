/*
 * Checks the activity provider against a fake backend, through the queries it sends and the state
 * it shows after an answer. The fixture registers answers, starts the context with a saved owner
 * session and builds the provider, which loads unasked. Tests then change a filter, tab or page,
 * let loading end with settle() and read the last raw query. Reading it before settling could
 * still give the previous one.
 */
#include "features/activity/data/activity_insights.h"
#include "features/activity/providers/activity_provider.h"

#include "core/i18n/translator.h"
#include "domain/json_reader.h"
#include "support/await.h"
#include "support/startup_fixture.h"

#include <QCborValue>
#include <QJsonDocument>
#include <QJsonObject>

using namespace corvanta;
using namespace corvanta::test;

namespace {

using fake::FakeResponse;

const QByteArray kEmptyPage = R"({"data":[],"total":0,"totalPages":0})";

// provider belongs to the derived class, so it is destroyed before anything StartupTest holds.
class ActivityProviderTest : public StartupTest
{
protected:
    ActivityProviderTest()
    {
        // Answers have to be in place before the provider is built, since its first requests
        // follow without a further call.
        for (const char *path :
             {"/activity/feed", "/activity/sale-events", "/activity/customer-transactions",
              "/activity/stock-adjustments", "/sales"})
            backend.on("GET", QString::fromLatin1(path), FakeResponse::json(kEmptyPage));
        // The figures arrive as text, as a fraction for a count and as null, and show as 1250.5, 3
        // and 0.
        backend.on("GET", "/activity/insights",
                   FakeResponse::json(R"({"totalSalesToday":"1250.5","movementsToday":3.7,)"
                                      R"("alertsToday":null})"));
        saveOwnerSession();
        start();
        provider = std::make_unique<ActivityProvider>(*context().api, *context().translator,
                                                      *context().clock, QStringLiteral("UTC"));
        settle();
    }

    // Waits up to five seconds, then runs what is still queued in the event loop. The wait ends at
    // once when nothing is loading, so a setter must have raised the flag by the time it returns.
    void settle()
    {
        EXPECT_TRUE(QTest::qWaitFor([this] { return !provider->isLoading(); }, 5000));
        QCoreApplication::processEvents();
    }

    // Keeps the percent encoding, so expected texts hold %2C for a comma. An empty result can also
    // mean that no request was sent.
    QByteArray lastQuery(const char *path) const
    {
        const auto sent = backend.requestsTo("GET", QString::fromLatin1(path));
        return sent.isEmpty() ? QByteArray() : sent.last().rawQuery;
    }

    std::unique_ptr<ActivityProvider> provider;
};

TEST_F(ActivityProviderTest, OpensOnTodaysFeedAndAWrongFigureFailsTheWholeInsightsAnswer)
{
    // The test clock stands at 2025-01-01T00:00Z, a shop in UTC.
    EXPECT_EQ(lastQuery("/activity/feed"),
              "page=1&limit=20&from=2025-01-01T00%3A00%3A00.000Z&sources=sales%2Cadjustments%"
              "2Ccustomers");
    EXPECT_TRUE(provider->hasActiveFilters());
    // The figures get a wait of their own, because the end of isLoading() does not promise that
    // they have arrived.
    ASSERT_TRUE(QTest::qWaitFor([this] { return provider->totalSalesToday() > 0; }, 3000));
    EXPECT_EQ(provider->totalSalesToday(), 1250.5);
    EXPECT_EQ(provider->movementsToday(), 3);
    EXPECT_EQ(provider->alertsToday(), 0);

    // One unreadable figure fails the answer: none of its figures replaces the shown ones.
    backend.on("GET", "/activity/insights",
               FakeResponse::json(R"({"totalSalesToday":99,"movementsToday":8,)"
                                  R"("alertsToday":"many"})"));
    await(provider->fetchInsights());
    EXPECT_EQ(provider->totalSalesToday(), 1250.5);
    EXPECT_EQ(provider->movementsToday(), 3);
    EXPECT_EQ(provider->alertsToday(), 0);

    const auto read = [](const char *json) {
        return ActivityInsightsData::fromJson(
            QCborValue::fromJsonValue(QJsonDocument::fromJson(json).object()).toMap());
    };
    // Null passed as 0 above, but these are refused; 1e300 is a number, yet too large for an
    // integer.
    for (const char *bad : {R"({"totalSalesToday":true})", R"({"movementsToday":1e300})",
                            R"({"alertsToday":"many"})", R"({"alertsToday":[]})"}) {
        SCOPED_TRACE(bad);
        EXPECT_THROW(read(bad), MalformedResponseException);
    }
    // The loop has just shown that this input throws, so the checks in the catch block do run.
    try {
        read(R"({"alertsToday":"many"})");
    } catch (const MalformedResponseException &error) {
        EXPECT_TRUE(error.message().contains(u"alertsToday"));
        EXPECT_TRUE(error.message().contains(u"integer"));
    }
}

TEST_F(ActivityProviderTest, OneTypeFilterReadsAsEachTabsOwnQuery)
{
    // Drops the from limit, leaving page, limit and the type filter in the expected queries.
    provider->setDateFilter(QStringLiteral("all"));
    settle();
    // One type translates differently per tab: RETURN asks the feed for VOIDED sales plus RETURN
    // adjustments, the sales tab for status=VOIDED and the stock tab for type=RETURN. An empty
    // text means the tab is queried without a type.
    const struct
    {
        const char *type;
        QByteArray feed, sales, stock, customers;
    } cases[] = {
        {"SALE", "sources=sales&salesStatus=COMPLETED", "status=COMPLETED", "type=SALE", ""},
        {"COMPLETED", "sources=adjustments&salesStatus=COMPLETED&adjustmentType=SALE",
         "status=COMPLETED", "type=SALE", ""},
        {"RETURN", "sources=sales%2Cadjustments&salesStatus=VOIDED&adjustmentType=RETURN",
         "status=VOIDED", "type=RETURN", ""},
        {"DAMAGE", "sources=adjustments&adjustmentType=DAMAGE", "", "type=DAMAGE", ""},
        {"CREDIT", "sources=customers&customerTxType=CREDIT", "", "", "type=CREDIT"},
    };
    const QByteArray page = "page=1&limit=20";
    for (const auto &each : cases) {
        SCOPED_TRACE(each.type);
        // The previous round ended on the discounts tab, so the feed tab has to be active again
        // before the filter is set.
        provider->setActiveTab(QStringLiteral("all"));
        settle();
        provider->setTypeFilter(QString::fromLatin1(each.type));
        settle();
        EXPECT_EQ(lastQuery("/activity/feed"), page + '&' + each.feed);
        const struct
        {
            const char *tab;
            const char *path;
            QByteArray expected;
        } tabs[] = {{"sales", "/sales", each.sales},
                    {"stock", "/activity/stock-adjustments", each.stock},
                    {"customers", "/activity/customer-transactions", each.customers},
                    {"discounts", "/activity/sale-events", ""}};
        for (const auto &tab : tabs) {
            provider->setActiveTab(QString::fromLatin1(tab.tab));
            settle();
            EXPECT_EQ(lastQuery(tab.path),
                      tab.expected.isEmpty() ? page : page + '&' + tab.expected)
                << tab.tab;
        }
    }
}

TEST_F(ActivityProviderTest, AFailureUnderNewFiltersShowsTheErrorAndSameSettingsStartNoLoad)
{
    // createdAt is not a date, yet the row is kept. Three pages make page 2 a real target further
    // down.
    backend.on(
        "GET", "/activity/feed",
        FakeResponse::json(R"({"data":[{"feedType":"customer","id":"ct-1","customerName":"Rahim",)"
                           R"("type":"PAYMENT","amount":50,"createdAt":"x"}],)"
                           R"("totalPages":3})"));
    provider->setDateFilter(QStringLiteral("all"));
    settle();
    ASSERT_EQ(provider->feed().size(), 1);
    const qsizetype sent = backend.requestsTo("GET", "/activity/feed").size();
    provider->setDateFilter(QStringLiteral("all"));
    provider->setActiveTab(QStringLiteral("all"));
    provider->setPage(QStringLiteral("all"), 1);
    EXPECT_EQ(backend.requestsTo("GET", "/activity/feed").size(), sent);

    // The fault stays in force for both loads below. A refresh under unchanged settings keeps the
    // shown row and reports no error.
    backend.fault("GET", "/activity/feed",
                  fake::Fault::answer(
                      FakeResponse::error(500, QStringLiteral("BOOM"), QStringLiteral("Down"))));
    await(provider->fetch());
    EXPECT_EQ(provider->feed().size(), 1);
    EXPECT_FALSE(provider->errorText());
    // Page 2 is a new setting, and the old row does not belong to it, so the list is emptied and
    // the server's message shown.
    provider->setPage(QStringLiteral("all"), 2);
    settle();
    EXPECT_TRUE(provider->feed().isEmpty());
    EXPECT_EQ(provider->errorText(), QStringLiteral("Down"));
}

} // namespace
