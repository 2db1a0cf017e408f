/*
 * Checks that a live catalogue listener, set against a fake backend, follows the session, the
 * store and the foreground. The fixture serves an event stream and a sync answer; the tests change
 * its flags or the app's state and then count rings, stream requests and sync requests. Setting a
 * flag tells the listener nothing by itself, so a reconcile, called directly or set off by a
 * preferences change, has to follow.
 */
#include "core/offline/catalog_live.h"

#include "support/catalog_fixture.h"
#include "support/fake_app_lifecycle.h"

using namespace corvanta;
using namespace corvanta::test;
using namespace std::chrono_literals;

namespace {

using fake::FakeResponse;

bool eventually(const std::function<bool()> &condition)
{
    // The Qt event loop runs while this waits, up to five seconds; a blocking wait would hold up
    // the very signals and replies it waits for.
    return QTest::qWaitFor(condition, 5000);
}

class CatalogLiveTest : public CatalogTest
{
protected:
    CatalogLiveTest()
        : live(catalog, client, lifecycle,
               {[this] { return signedIn; }, [this] { return storeGeneration; }},
               {.receiveTimeout = 5000ms, .firstBackoff = 100ms, .maxBackoff = 400ms})
    {
        backend.serveEvents("/products/events");
        backend.on("GET", "/products/sync", FakeResponse::json("{}"));
        QObject::connect(&live, &CatalogLive::rings, [this] { ++rings; });
    }

    int connections() const { return hits("GET", "/products/events"); }
    bool streamsOpen(int count)
    {
        return eventually([&] { return backend.openEventStreams() == count; });
    }
    // The count is exact: if more passes than asked for have already arrived, the wait runs out
    // and fails.
    bool refreshes(int count)
    {
        return eventually([&] { return hits("GET", "/products/sync") == count; });
    }

    // Declared before live, whose callbacks read signedIn and storeGeneration and whose
    // constructor takes lifecycle. Being last, live is also destroyed first.
    bool signedIn = true;
    int storeGeneration = 1;
    int rings = 0;
    FakeAppLifecycle lifecycle;
    CatalogLive live;
};

TEST_F(CatalogLiveTest, SignedInItListensAndCatchesUpAtOnce)
{
    live.attach();
    EXPECT_TRUE(live.isRunning());
    EXPECT_EQ(rings, 1);
    ASSERT_TRUE(streamsOpen(1));
    ASSERT_TRUE(refreshes(1));

    backend.on("GET", "/products", FakeResponse::json(R"({"data":[]})"));
    await(client.get("/products"));
    // The second read is answered without the backend, which still counts one request.
    await(client.get("/products"));
    EXPECT_EQ(hits("GET", "/products"), 1);

    backend.sendEvent("{}");
    ASSERT_TRUE(eventually([&] { return rings == 2; }));
    ASSERT_TRUE(refreshes(2));
    // The cached product answers are stale now.
    await(client.get("/products"));
    EXPECT_EQ(hits("GET", "/products"), 2);
}

TEST_F(CatalogLiveTest, OnlyAStoreSwitchOpensANewConnection)
{
    live.reconcileOn(&preferences, &Preferences::changed);
    live.attach();
    ASSERT_TRUE(streamsOpen(1));

    preferences.setString("unrelated", "x");
    EXPECT_EQ(rings, 1);
    // A new connection rings at once (checked above); the pause lets a stray one reach the backend.
    QTest::qWait(100);
    EXPECT_EQ(connections(), 1);

    // The generation has to change before the preference is written, because that write sets off
    // the reconcile that reads it.
    storeGeneration = 2;
    preferences.setString("active_store_id", "s2");
    EXPECT_EQ(rings, 2);
    ASSERT_TRUE(eventually([&] { return connections() == 2; }));
    // Two connections made and one open: the old store's stream has been closed.
    ASSERT_TRUE(streamsOpen(1));
    EXPECT_EQ(backend.requestsTo("GET", "/products/events").last().header("x-store-id"),
              QByteArray("s2"));
}

TEST_F(CatalogLiveTest, SigningOutOrLeavingTheForegroundStopsTheEvents)
{
    live.attach();
    ASSERT_TRUE(streamsOpen(1));

    signedIn = false;
    live.reconcile();
    EXPECT_FALSE(live.isRunning());
    ASSERT_TRUE(streamsOpen(0));

    signedIn = true;
    live.reconcile();
    ASSERT_TRUE(streamsOpen(1));
    lifecycle.pause();
    EXPECT_FALSE(live.isRunning());
    ASSERT_TRUE(streamsOpen(0));
    // Nothing starts them in the background.
    live.reconcile();
    EXPECT_FALSE(live.isRunning());

    const int ringsBefore = rings;
    lifecycle.resume();
    EXPECT_TRUE(live.isRunning());
    EXPECT_EQ(rings, ringsBefore + 1);
    ASSERT_TRUE(streamsOpen(1));
}

TEST_F(CatalogLiveTest, WhileClaimedRingsLeaveTheRefreshToTheClaimer)
{
    live.attach();
    ASSERT_TRUE(streamsOpen(1));
    ASSERT_TRUE(refreshes(1));

    const auto release = live.claim();
    EXPECT_EQ(live.claims(), 1);
    backend.sendEvent("{}");
    ASSERT_TRUE(eventually([&] { return rings == 2; }));
    EXPECT_EQ(refreshPassesBefore(), 1);
    // Counting starts again from zero, so the one pass awaited below is the one after the release.
    backend.clearRequests();

    release();
    // A second call of the same release changes nothing: claims stays at 0 rather than falling to
    // -1.
    release();
    EXPECT_EQ(live.claims(), 0);
    backend.sendEvent("{}");
    ASSERT_TRUE(refreshes(1));
}

TEST_F(CatalogLiveTest, ABurstOfEventsGivesOneMorePass)
{
    live.attach();
    ASSERT_TRUE(streamsOpen(1));
    ASSERT_TRUE(refreshes(1));
    EXPECT_EQ(refreshPassesBefore(), 1);
    backend.clearRequests();

    QByteArray burst;
    for (int i = 0; i < 30; ++i)
        burst += "data: {}\n";
    backend.sendRaw(burst);
    // Thirty data lines make thirty rings on top of the one from attach, yet two passes cover them
    // all.
    ASSERT_TRUE(eventually([&] { return rings == 31; }));
    ASSERT_TRUE(refreshes(2));
    EXPECT_EQ(refreshPassesBefore(), 2);
    EXPECT_EQ(backend.openEventStreams(), 1);
    // The request log was cleared while the stream stayed open, so zero means that nothing
    // reconnected.
    EXPECT_EQ(connections(), 0);
}

} // namespace
