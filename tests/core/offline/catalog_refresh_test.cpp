/*
 * Runs catalogue refreshes against a scripted change feed and checks what ends up stored. A test
 * seeds the stored row with a cursor, scripts the feed's answers, awaits a refresh, then compares
 * the row with the requests the backend recorded. The cursor ties these together: the stored one
 * goes out in the query, picks the scripted answer, and is replaced by the one that answer names.
 * Tests about overlapping work hold a feed request, change something while it hangs, and release
 * it, so the hold has to be set before the refresh starts.
 */
#include "support/catalog_fixture.h"
#include "support/error_log_capture.h"

#include <atomic>

using namespace corvanta;
using namespace corvanta::test;

namespace {

using fake::FakeResponse;
using fake::Fault;
using fake::RecordedRequest;

// The usual starting point: tests seed the row with it, so the first request asks from "c0" and
// gets the page scripted under that key.
const DeltaCursor c0{"c0", "t0"};

JsonObject cursorJson(const DeltaCursor &cursor)
{
    return {{"updatedAt", cursor.updatedAt}, {"id", cursor.id}};
}

// One answer of the change feed.
JsonObject feedPage(const QList<JsonObject> &changed, const JsonArray &deletedIds,
                    std::optional<DeltaCursor> cursor, bool hasMore)
{
    JsonArray products;
    for (const JsonObject &product : changed)
        products.append(product);
    // Without a cursor the key is left out altogether rather than sent as null.
    JsonObject page{{"changed", products}, {"deletedIds", deletedIds}, {"hasMore", hasMore}};
    if (cursor)
        page.insert(QStringLiteral("cursor"), cursorJson(*cursor));
    return page;
}

// Reads the ids straight from the stored payload, in its order. Comparisons therefore check order
// too: a changed product keeps its place and a new one goes to the end.
QStringList storedIds(const ProductCacheData &row)
{
    QStringList ids;
    for (const JsonValue &product : parseJson(row.payloadJson.toUtf8()).toArray())
        ids.append(product.toMap().value(QLatin1String("id")).toString());
    return ids;
}

class CatalogRefreshTest : public CatalogTest
{
protected:
    // The feed answers by the cursor id it is asked from ("" for none); other cursors fail.
    void feed(QHash<QString, JsonObject> answers)
    {
        // A later call takes over from an earlier one, which lets a test script its second refresh
        // separately. The 500 turns a request from an unexpected cursor into a failed pass instead
        // of a plausible empty page.
        backend.on("GET", "/products/sync", [answers](const RecordedRequest &request) {
            const QString from = request.queryValue("cursorId").value_or(QString());
            return answers.contains(from)
                       ? FakeResponse::json(toJsonBytes(answers.value(from)))
                       : FakeResponse::error(500, "INTERNAL", "no page for " + from);
        });
    }
    // The raw queries in the order they were sent, so one comparison covers the number of
    // requests, their order and both halves of the cursor.
    QList<QByteArray> feedQueries() const
    {
        QList<QByteArray> queries;
        for (const RecordedRequest &request : backend.requestsTo("GET", "/products/sync"))
            queries.append(request.rawQuery);
        return queries;
    }
    // Holds the next feed request until released.
    void holdNextFeedRequest() { backend.fault("GET", "/products/sync", Fault::hanging().once()); }
    // Waiting this way keeps the event loop running, which the refresh needs to send its request.
    // Gives false after five seconds, so callers assert on it before relying on the hold.
    bool feedRequestHeld()
    {
        return QTest::qWaitFor([&] { return backend.hungRequests() == 1; }, 5000);
    }
};

TEST_F(CatalogRefreshTest, FollowsTheFeedFromTheStoredCursor)
{
    storeProducts({productJson("p1", "Rice"), productJson("p2", "Tea"), productJson("p3", "Oil")},
                  c0);
    const DeltaCursor c1{"c1", "t1"};
    // Six decimals on purpose: the time must be stored as the text it came as, since a QDateTime
    // holds milliseconds and would lose the last three digits.
    const DeltaCursor c2{"c2", "2024-03-05T11:00:00.123456Z"};
    // From p1, p2, p3: the first page drops p1, replaces p2 in place and appends p4, the second
    // appends p5, giving p2, p3, p4, p5. The deleted ids 7, which is no text, and "unknown", which
    // is not stored, must not fail the pass.
    feed({{"c0", feedPage({productJson("p2", "Green Tea"), productJson("p4", "Salt")}, {"p1", 7},
                          c1, true)},
          {"c1", feedPage({productJson("p5", "Sugar")}, {"unknown"}, c2, false)},
          {"c2", feedPage({}, {}, c2, false)}});

    EXPECT_TRUE(await(catalog.refresh()));
    const ProductCacheData row = storedRow().value();
    EXPECT_EQ(storedIds(row), QStringList({"p2", "p3", "p4", "p5"}));
    EXPECT_EQ(row.cursorId, c2.id);
    EXPECT_EQ(row.cursorUpdatedAt, c2.updatedAt);
    EXPECT_EQ(await(catalog.byId("p2"))->name, QStringLiteral("Green Tea"));
    EXPECT_EQ(feedQueries(), QList<QByteArray>({"cursorUpdatedAt=t0&cursorId=c0",
                                                "cursorUpdatedAt=t1&cursorId=c1"}));
    for (const RecordedRequest &request : backend.requestsTo("GET", "/products/sync")) {
        EXPECT_EQ(request.header("x-store-id"), QByteArray("s1"));
        EXPECT_EQ(request.header("authorization"), QByteArray("Bearer token-1"));
    }

    // Nothing new: nothing is written.
    const quint64 writes = file.db.productCacheWrites();
    // The page for c2 brings no change and the same cursor. False here means unchanged, while
    // elsewhere it means failed, so the write counter is what shows that the row was left alone.
    EXPECT_FALSE(await(catalog.refresh()));
    EXPECT_EQ(file.db.productCacheWrites(), writes);
}

TEST_F(CatalogRefreshTest, AFirstRefreshStartsWithoutACursor)
{
    const DeltaCursor c1{"c1", "t1"};
    feed({{"", feedPage({productJson("p1", "Rice")}, {}, c1, false)}});
    EXPECT_TRUE(await(catalog.refresh()));
    // An empty query, not cursor parameters with empty values.
    EXPECT_EQ(feedQueries(), QList<QByteArray>({""}));
    EXPECT_EQ(storedIds(storedRow().value()), QStringList({"p1"}));
}

// A first page that names no cursor leaves none stored, so the next refresh downloads the whole
// catalogue again, and its answer replaces the copy.
TEST_F(CatalogRefreshTest, AFirstPageWithoutACursorMakesTheNextRefreshAFullDownload)
{
    feed({{"", feedPage({productJson("p1", "Rice")}, {}, std::nullopt, false)}});
    EXPECT_TRUE(await(catalog.refresh()));
    EXPECT_EQ(storedRow()->cursorId, std::nullopt);

    feed({{"", feedPage({productJson("p2", "Tea")}, {}, DeltaCursor{"c1", "t1"}, false)}});
    EXPECT_TRUE(await(catalog.refresh()));
    EXPECT_EQ(feedQueries(), QList<QByteArray>({"", ""}));
    // p1 is gone although no page listed it as deleted: an answer to a request without a cursor is
    // the whole catalogue, not a set of changes.
    EXPECT_EQ(storedIds(storedRow().value()), QStringList({"p2"}));
    EXPECT_EQ(storedRow()->cursorId, QStringLiteral("c1"));
}

// However far a pass came, a page that names no cursor leaves none: the page before it vouched for
// nothing after itself, and going on from there could skip changes for good.
TEST_F(CatalogRefreshTest, APageWithoutACursorLeavesNoneWhateverTheStartingCursor)
{
    storeProducts({productJson("p1", "Rice"), productJson("p2", "Tea")}, c0);
    // The second page promises more but gives nowhere to go on from. The pass ends there and still
    // keeps the changes of both pages.
    feed({{"c0", feedPage({productJson("p2", "Green Tea")}, {}, DeltaCursor{"c1", "t1"}, true)},
          {"c1", feedPage({productJson("p3", "Oil")}, {}, std::nullopt, true)}});
    EXPECT_TRUE(await(catalog.refresh()));
    EXPECT_EQ(storedIds(storedRow().value()), QStringList({"p1", "p2", "p3"}));
    EXPECT_EQ(storedRow()->cursorId, std::nullopt);
    EXPECT_EQ(storedRow()->cursorUpdatedAt, std::nullopt);

    // The full download names p3 alone, so p1 and p2 have to disappear with it.
    feed({{"", feedPage({productJson("p3", "Oil")}, {}, DeltaCursor{"c2", "t2"}, false)}});
    EXPECT_TRUE(await(catalog.refresh()));
    EXPECT_EQ(feedQueries().last(), QByteArray());
    EXPECT_EQ(storedIds(storedRow().value()), QStringList({"p3"}));
}

// The answers here all claim there is more, so the pass can end only by noticing a cursor that is
// missing or has not moved, or by reaching its limit of 50 pages.
TEST_F(CatalogRefreshTest, APassStopsPagingWhenTheFeedHasNoNewCursor)
{
    const struct
    {
        const char *name;
        std::function<JsonObject(int count, const RecordedRequest &request)> answer;
        int requests;
    } cases[] = {
        {"more, from the cursor it was asked from",
         [](int, const RecordedRequest &request) {
             const DeltaCursor from{request.queryValue("cursorId").value_or(""),
                                    request.queryValue("cursorUpdatedAt").value_or("")};
             return feedPage({productJson("p1", "Rice")}, {}, from, true);
         },
         1},
        {"more, without a cursor",
         [](int, const RecordedRequest &) {
             return feedPage({productJson("p1", "Rice")}, {}, {}, true);
         },
         1},
        {"more for ever",
         [](int count, const RecordedRequest &) {
             // The count is raised before the call, so the first page names c1 and the fiftieth
             // c50. The cursor moves with each page, which leaves the page limit as the one thing
             // that stops the pass.
             return feedPage({}, {}, DeltaCursor{"c" + QString::number(count), "t"}, true);
         },
         50},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The case before left its own cursor and products behind; starting again from c0 and
        // clearing the recorded requests makes the count below belong to this case.
        storeProducts({}, c0);
        backend.clearRequests();
        auto answer = c.answer;
        // Held by a shared pointer so that copies of the handler count together.
        auto count = std::make_shared<std::atomic<int>>(0);
        backend.on("GET", "/products/sync", [answer, count](const RecordedRequest &request) {
            return FakeResponse::json(toJsonBytes(answer(++*count, request)));
        });
        // True for the endless feed as well, whose pages hold no products: a cursor that moved is
        // a change worth storing.
        EXPECT_TRUE(await(catalog.refresh()));
        EXPECT_EQ(hits("GET", "/products/sync"), c.requests);
    }
    // Left by the last case: a pass stopped by the limit keeps the cursor it reached, so the next
    // refresh can go on from there.
    EXPECT_EQ(storedRow()->cursorId, QStringLiteral("c50"));
}

TEST_F(CatalogRefreshTest, APassThatLostARaceRunsAgainFromTheNewCursor)
{
    storeProducts({productJson("p1", "Rice")}, c0);
    const DeltaCursor other{"cx", "tx"};
    const DeltaCursor c9{"c9", "t9"};
    feed({{"c0", feedPage({productJson("p2", "Tea")}, {}, DeltaCursor{"c1", "t1"}, false)},
          {"cx", feedPage({productJson("p9", "Salt")}, {}, c9, false)}});

    holdNextFeedRequest();
    auto refreshing = catalog.refresh();
    ASSERT_TRUE(feedRequestHeld());
    // Stands in for another writer: the row now has cursor cx, while the held request was asked
    // from c0.
    storeProducts({productJson("px", "Sugar")}, other);
    backend.releaseHung();

    EXPECT_TRUE(await(std::move(refreshing)));
    EXPECT_EQ(feedQueries(), QList<QByteArray>({"cursorUpdatedAt=t0&cursorId=c0",
                                                "cursorUpdatedAt=tx&cursorId=cx"}));
    const ProductCacheData row = storedRow().value();
    // p2 from the first answer is missing. It was a change relative to c0, so it is dropped rather
    // than merged into the newer row, and the second pass starts from cx.
    EXPECT_EQ(storedIds(row), QStringList({"px", "p9"}));
    EXPECT_EQ(row.cursorId, c9.id);
}

// Pages are gathered and written together. The first page here would add p2 and delete p1, yet the
// failure of the second must leave neither change nor its cursor behind.
TEST_F(CatalogRefreshTest, AFailedPassWritesNothing)
{
    storeProducts({productJson("p1", "Rice")}, c0);
    const ProductCacheData before = storedRow().value();
    // The second page fails.
    feed({{"c0", feedPage({productJson("p2", "Tea")}, {"p1"}, DeltaCursor{"c1", "t1"}, true)}});
    EXPECT_FALSE(await(catalog.refresh()));
    EXPECT_EQ(hits("GET", "/products/sync"), 2);
    EXPECT_EQ(storedRow(), before);
}

TEST_F(CatalogRefreshTest, CallsDuringARefreshJoinItWithOneMorePass)
{
    storeProducts({}, c0);
    feed({{"c0", feedPage({productJson("p1", "Rice")}, {}, DeltaCursor{"c1", "t1"}, false)},
          {"c1", feedPage({}, {}, DeltaCursor{"c1", "t1"}, false)}});
    holdNextFeedRequest();
    auto first = catalog.refresh();
    ASSERT_TRUE(feedRequestHeld());
    // These three calls share a single further pass, so four calls make two requests. That pass
    // finds nothing new, which alone would give false, but the joined calls give true because the
    // first pass stored p1.
    auto second = catalog.refresh();
    auto third = catalog.refresh();
    auto fourth = catalog.refresh();
    backend.releaseHung();

    EXPECT_TRUE(await(std::move(first)));
    EXPECT_TRUE(await(std::move(second)));
    EXPECT_TRUE(await(std::move(third)));
    EXPECT_TRUE(await(std::move(fourth)));
    EXPECT_EQ(feedQueries(), QList<QByteArray>({"cursorUpdatedAt=t0&cursorId=c0",
                                                "cursorUpdatedAt=t1&cursorId=c1"}));
}

TEST_F(CatalogRefreshTest, AStoreSwitchDuringAPassLeavesBothCataloguesApart)
{
    storeProducts({productJson("p1", "Rice")}, c0);
    // Both stores start from the same cursor id, so the feed would answer for either; the store
    // header and the two rows are what tell them apart.
    storeProducts({productJson("q1", "Other")}, c0, QStringLiteral("s2"));
    feed({{"c0", feedPage({productJson("p2", "Tea")}, {}, DeltaCursor{"c1", "t1"}, true)},
          {"c1", feedPage({productJson("p3", "Oil")}, {}, DeltaCursor{"c2", "t2"}, false)}});

    holdNextFeedRequest();
    auto refreshing = catalog.refresh();
    ASSERT_TRUE(feedRequestHeld());
    // The second page is requested after this switch, yet must still carry s1: a pass keeps the
    // store it began with.
    preferences.setString("active_store_id", "s2");
    backend.releaseHung();

    EXPECT_TRUE(await(std::move(refreshing)));
    for (const RecordedRequest &request : backend.requestsTo("GET", "/products/sync"))
        EXPECT_EQ(request.header("x-store-id"), QByteArray("s1"));
    EXPECT_EQ(storedIds(storedRow().value()), QStringList({"p1", "p2", "p3"}));
    EXPECT_EQ(storedIds(storedRow(QStringLiteral("s2")).value()), QStringList({"q1"}));
}

// A page that the feed does not promise fails its pass: nothing is written, the cursor stays, the
// failure is logged; the next good page is taken, and the failure is forgotten with it.
TEST_F(CatalogRefreshTest, AMalformedPageFailsItsPassAndTheNextGoodOneIsTaken)
{
    const DeltaCursor c1{"c1", "t1"};
    const QByteArray good = toJsonBytes(feedPage({productJson("p2", "Tea")}, {}, c1, false));
    // Long enough to be read off the UI thread.
    QList<JsonObject> many;
    for (int i = 0; i < 8000; ++i) {
        const QByteArray id = "m" + QByteArray::number(i);
        many.append(productJson(id.constData(), "Many"));
    }
    const QByteArray longPage = toJsonBytes(feedPage(many, {}, c1, false));
    // Half the page is measured because the cut-off half is what gets sent.
    ASSERT_GT(longPage.size() / 2, 256 * 1024);
    const struct
    {
        const char *name;
        FakeResponse answer;
    } cases[] = {
        {"changed that is no list",
         FakeResponse::json(R"({"changed":{"id":"p2"},"cursor":{"updatedAt":"t1","id":"c1"}})")},
        {"a cursor that is a list",
         FakeResponse::json(R"({"changed":[],"cursor":["t1","c1"],"hasMore":false})")},
        {"more as a word", FakeResponse::json(R"({"changed":[],"hasMore":"soon"})")},
        {"a gateway's page", FakeResponse{200, "<html>Bad gateway</html>", "text/html", {}}},
        {"an empty answer", FakeResponse::json("")},
        {"cut-off JSON", FakeResponse::json(good.left(good.size() / 2))},
        {"a long page cut off", FakeResponse::json(longPage.left(longPage.size() / 2))},
        {"a server failure", FakeResponse::error(500, "INTERNAL", "down")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The previous case ended with p2 stored and the cursor at c1, so the row is put back
        // first.
        storeProducts({productJson("p1", "Rice")}, c0);
        const ProductCacheData before = storedRow().value();
        {
            // The inner scope ends the capture before the good refresh, so the single line
            // expected below belongs to the failure.
            const ErrorLogCapture log;
            backend.on("GET", "/products/sync", c.answer);
            EXPECT_FALSE(await(catalog.refresh()));
            EXPECT_EQ(storedRow(), before);
            EXPECT_TRUE(catalog.lastRefreshFailure());
            const QStringList lines = log.lines();
            ASSERT_EQ(lines.size(), 1);
            EXPECT_TRUE(lines[0].contains("[CachedProducts.refresh]")) << lines[0].toStdString();
            // A bad page has to be reported as a handled failure, not as an exception that escaped
            // the refresh.
            EXPECT_FALSE(lines[0].contains("Unhandled")) << "reported as thrown";
        }
        // Answers the same row again: p2 joins p1 and the cursor moves to c1, with no reset needed
        // after the failure.
        backend.on("GET", "/products/sync", FakeResponse::json(good));
        EXPECT_TRUE(await(catalog.refresh()));
        EXPECT_FALSE(catalog.lastRefreshFailure());
        EXPECT_EQ(storedIds(storedRow().value()), QStringList({"p1", "p2"}));
        EXPECT_EQ(storedRow()->cursorId, c1.id);
    }
}

// A product whose text runs beyond its length is kept with that text cut: the cursor moves past
// it, so leaving it out would leave the till selling at its old price until it changes again.
TEST_F(CatalogRefreshTest, AProductWithAnOverLongTextKeepsItsNewPriceAndStock)
{
    JsonObject before = productJson("p2", "Tea");
    before.insert(QStringLiteral("sellingPrice"), 10.0);
    before.insert(QStringLiteral("stock"), 5);
    storeProducts({productJson("p1", "Rice"), before}, c0);
    const DeltaCursor c1{"c1", "t1"};
    JsonObject huge = before;
    // 8 * 1024 * 1024 is the 8388608 that the log line below reports; 1000 of these characters are
    // kept.
    huge.insert(QStringLiteral("name"), QString(8 * 1024 * 1024, u'x'));
    huge.insert(QStringLiteral("sellingPrice"), 12.5);
    huge.insert(QStringLiteral("stock"), 40);
    feed({{"c0", feedPage({huge, productJson("p3", "Salt")}, {}, c1, false)}});
    const ErrorLogCapture log;
    EXPECT_TRUE(await(catalog.refresh()));
    // Cutting a text is logged but does not count as a failed refresh, so p3 from the same page is
    // stored and the cursor moves on.
    EXPECT_FALSE(catalog.lastRefreshFailure());
    EXPECT_EQ(storedIds(storedRow().value()), QStringList({"p1", "p2", "p3"}));
    EXPECT_EQ(storedRow()->cursorId, c1.id);
    const std::optional<Product> kept = await(catalog.byId("p2"));
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->sellingPrice, 12.5);
    EXPECT_EQ(kept->stock, 40);
    EXPECT_EQ(kept->name, QString(1000, u'x'));
    const QStringList lines = log.lines();
    ASSERT_EQ(lines.size(), 1);
    EXPECT_TRUE(lines[0].endsWith(R"([CachedProducts.refresh] MalformedResponseException: the )"
                                  R"(change feed's product "p2" was kept with its "name" cut: it )"
                                  R"(holds 8388608 characters, more than 1000)"))
        << lines[0].toStdString();
}

} // namespace
