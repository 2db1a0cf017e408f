#include "core/network/api_exception.h"
#include "core/offline/catalog_watch.h"

#include "support/catalog_fixture.h"

#include <QElapsedTimer>
#include <QSignalSpy>

using namespace corvanta;
using namespace corvanta::test;
using namespace std::chrono_literals;

namespace {

using fake::FakeResponse;
using fake::RecordedRequest;

QByteArray json(const JsonValue &value)
{
    return toJsonBytes(value);
}

class CachedProductsTest : public CatalogTest
{
protected:
    CachedProductsTest() { backend.on("GET", "/products/sync", FakeResponse::json("{}")); }

    bool refreshStarted()
    {
        return QTest::qWaitFor([&] { return hits("GET", "/products/sync") > 0; }, 5000);
    }
};

TEST_F(CachedProductsTest, FindAnswersFromTheLocalCopy)
{
    storeProducts({productJson("p1", "Rice"), productJson("p2", "Tea"), productJson("p3", "Oil")});
    EXPECT_EQ(idsOf(await(catalog.find({.search = " RI"})).items), QStringList({"p1"}));
    EXPECT_EQ(idsOf(await(catalog.find()).items), QStringList({"p3", "p1", "p2"}));
    EXPECT_EQ(idsOf(await(catalog.search("i"))), QStringList({"p3", "p1"}));
    EXPECT_TRUE(backend.requests().isEmpty());
}

TEST_F(CachedProductsTest, FindAsksTheServerWhenTheCopyCannotAnswer)
{
    JsonArray data{productJson("p9", "Sugar"), 5};
    backend.on("GET", "/products",
               FakeResponse::json(json(
                   JsonObject{{"data", data},
                              {"total", 1},
                              {"totalPages", 1},
                              {"meta", JsonObject{{"totalCount", 1}, {"lowStockCount", "x"}}}})));
    const struct
    {
        const char *name;
        QList<JsonObject> stored;
        CatalogQuery query;
        QByteArray sent;
        bool refreshes;
    } cases[] = {
        {"an empty copy",
         {},
         {.stockStatus = StockStatusFilter::low,
          .isLooseGood = true,
          .hasPromo = true,
          .page = 2,
          .limit = 10},
         "stockStatus=low&isLooseGood=true&hasPromo=true&page=2&limit=10",
         false},
        {"a search that the copy has nothing for",
         {productJson("p1", "Rice")},
         {.search = " Sugar+salt "},
         "search=Sugar%2Bsalt&page=1&limit=50",
         true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        backend.clearRequests();
        storeProducts(c.stored);
        const CatalogPage page = await(catalog.find(c.query));
        EXPECT_EQ(idsOf(page.items), QStringList({"p9"}));
        EXPECT_EQ(page.total, 1);
        EXPECT_EQ(page.meta.totalCount, 1);
        EXPECT_EQ(page.meta.lowStockCount, 0);
        const auto sent = backend.requestsTo("GET", "/products");
        ASSERT_EQ(sent.size(), 1);
        EXPECT_EQ(sent.first().rawQuery, c.sent);
        if (c.refreshes) {
            EXPECT_TRUE(refreshStarted());
        } else {
            EXPECT_EQ(refreshPassesBefore(), 0);
        }
    }
}

TEST_F(CachedProductsTest, AFailedServerQueryReachesTheCallerOnlyWithoutACopy)
{
    backend.on("GET", "/products", FakeResponse::error(500, "INTERNAL", "down"));
    EXPECT_THROW(await(catalog.find()), ApiException);

    storeProducts({productJson("p1", "Rice")});
    const CatalogPage page = await(catalog.find({.search = "bread"}));
    EXPECT_TRUE(page.items.isEmpty());
    EXPECT_EQ(page.totalPages, 1);
    EXPECT_EQ(hits("GET", "/products"), 2);
}

TEST_F(CachedProductsTest, ResolveAsksTheServerForWhatTheCopyLacks)
{
    storeProducts({productJson("p1", "Rice", "111")});
    backend.on("GET", "/products/by-barcode/:code", [](const RecordedRequest &request) {
        return request.pathParams.value("code") == "a/b c"
                   ? FakeResponse::json(json(productJson("p2", "Tea", "a/b c")))
                   : FakeResponse::error(404, "NOT_FOUND", "unknown");
    });
    backend.on("GET", "/products/blank", FakeResponse::json(R"({"id":""})"));

    EXPECT_EQ(await(catalog.resolveBarcode("111"))->id, QStringLiteral("p1"));
    EXPECT_EQ(await(catalog.resolveId("p1"))->id, QStringLiteral("p1"));
    EXPECT_TRUE(backend.requests().isEmpty());

    const auto fetched = await(catalog.resolveBarcode("a/b c"));
    ASSERT_TRUE(fetched);
    EXPECT_EQ(fetched->name, QStringLiteral("Tea"));
    EXPECT_EQ(hits("GET", "/products/by-barcode/a%2Fb%20c"), 1);
    EXPECT_TRUE(refreshStarted());

    backend.clearRequests();
    EXPECT_FALSE(await(catalog.resolveBarcode("999")));
    EXPECT_FALSE(await(catalog.resolveId("blank")));
    EXPECT_FALSE(await(catalog.resolveId("..")));
    EXPECT_EQ(refreshPassesBefore(), 0);
}

TEST_F(CachedProductsTest, WritesGoThroughToTheCopy)
{
    storeProducts({productJson("p1", "Rice"), productJson("p2", "Tea")});
    EXPECT_TRUE(await(catalog.byId("p1")));

    await(catalog.upsert(catalogProduct("p3", "Oil", "333")));
    EXPECT_EQ(await(catalog.byBarcode("333"))->id, QStringLiteral("p3"));
    await(catalog.patchFields({{"p2", JsonObject{{"name", "Green Tea"}}}}));
    EXPECT_EQ(idsOf(await(catalog.search("green"))), QStringList({"p2"}));
    await(catalog.remove("p1"));
    EXPECT_FALSE(await(catalog.byId("p1")));

    // Without an active store nothing is read or written.
    const QString before = storedRow()->payloadJson;
    preferences.remove("active_store_id");
    await(catalog.upsert(catalogProduct("p4", "Salt")));
    await(catalog.remove("p2"));
    EXPECT_EQ(storedRow()->payloadJson, before);
    EXPECT_FALSE(await(catalog.byId("p2")));
    EXPECT_FALSE(await(catalog.refresh()));
}

TEST_F(CachedProductsTest, WithoutADatabaseOnlyTheServerAnswers)
{
    backend.on(
        "GET", "/products",
        FakeResponse::json(json(JsonObject{{"data", JsonArray{productJson("p9", "Sugar")}}})));
    CachedProducts detached(nullptr, client, [] { return std::optional<QString>("s1"); });
    EXPECT_FALSE(await(detached.byId("p9")));
    EXPECT_EQ(idsOf(await(detached.find()).items), QStringList({"p9"}));
    EXPECT_FALSE(await(detached.refresh()));
    await(detached.upsert(catalogProduct("p1", "Rice")));
    EXPECT_EQ(hits("GET", "/products/sync"), 0);
}

TEST_F(CachedProductsTest, AWatchCallsOnceAfterABurstOfChanges)
{
    storeProducts({productJson("p1", "Rice")});
    int calls = 0;
    QElapsedTimer sinceLastWrite;
    qint64 quietBeforeCall = -1;
    const auto watch = catalog.watch([&] {
        ++calls;
        quietBeforeCall = sinceLastWrite.elapsed();
    });
    for (int i = 0; i < 5; ++i) {
        await(catalog.upsert(catalogProduct("p1", "Rice")));
        sinceLastWrite.start();
        // Writes spread over time, each within the quiet period: the watch reads no clock.
        QTest::qWait(20);
    }
    ASSERT_TRUE(QTest::qWaitFor([&] { return calls > 0; }, 5000));
    waitOutTimersOf(CatalogWatch::kQuietPeriod);
    EXPECT_EQ(calls, 1);
    EXPECT_GE(quietBeforeCall, 290);

    // A cancelled watch stays silent.
    watch->cancel();
    QSignalSpy announced(&file.db, &AppDatabase::productCacheChanged);
    await(catalog.upsert(catalogProduct("p1", "Rice")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return announced.count() == 1; }, 5000));
    waitOutTimersOf(CatalogWatch::kQuietPeriod);
    EXPECT_EQ(calls, 1);
}

} // namespace
