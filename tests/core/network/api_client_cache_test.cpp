/*
 * Tests whether a GET is answered from the cache, by joining an identical request under way, or by
 * a round trip of its own, and what writes and failures do to stored answers. Routes built with
 * counter() number their replies, so n tells which round trip produced an answer, while hits
 * counts the requests the backend saw. Tasks started before the first await overlap, so the order
 * of starting and awaiting is part of each test.
 */
#include "support/api_client_fixture.h"

#include <atomic>

using namespace corvanta;
using namespace corvanta::test;
using namespace std::chrono_literals;
using fake::FakeResponse;
using fake::Fault;
using fake::RecordedRequest;

namespace {

// Answers {"n": <how many requests this route has seen>}, so tests see which answer they got.
fake::FakeBackend::Handler counter()
{
    // The shared pointer lets copies of the lambda raise the same count. Each call of counter()
    // makes a new one, so every route starts at 1.
    auto count = std::make_shared<std::atomic<int>>(0);
    return [count](const RecordedRequest &) {
        return FakeResponse::json(QByteArray(R"({"n":)") + QByteArray::number(++*count) + "}");
    };
}

qint64 n(const ApiResponse &response)
{
    return response.data.toMap().value(QLatin1String("n")).toInteger();
}

} // namespace

TEST_F(ApiClientTest, IdenticalGetsOnTheNetworkShareOneRoundTrip)
{
    backend.on("GET", "/products", counter());
    backend.on("GET", "/auth/session", counter());

    // All five are started before any is awaited, so they overlap. The first two share a round
    // trip and the noCache one makes its own, which gives 2 hits; GETs of /auth/session are not
    // shared, which gives 2 as well.
    auto first = client.get("/products");
    auto second = client.get("/products");
    auto own = client.get("/products", {.noCache = true});
    auto authFirst = client.get("/auth/session");
    auto authSecond = client.get("/auth/session");

    const ApiResponse firstAnswer = await(std::move(first));
    const ApiResponse secondAnswer = await(std::move(second));
    EXPECT_FALSE(firstAnswer.isCoalesced);
    EXPECT_TRUE(secondAnswer.isCoalesced);
    EXPECT_EQ(secondAnswer.data, firstAnswer.data);
    EXPECT_FALSE(await(std::move(own)).isCoalesced);
    EXPECT_FALSE(await(std::move(authFirst)).isCoalesced);
    EXPECT_FALSE(await(std::move(authSecond)).isCoalesced);
    EXPECT_EQ(hits("GET", "/products"), 2);
    EXPECT_EQ(hits("GET", "/auth/session"), 2);
}

TEST_F(ApiClientTest, AGetThatWaitedForAFailedOneAsksTheNetworkItself)
{
    backend.on("GET", "/products", counter());
    // Only the first request meets the 500. The injected answer bypasses the handler, so the
    // second request still reads n as 1 although the route has 2 hits.
    backend.fault("GET", "/products", Fault::answer(FakeResponse::json("{}", 500)).once());

    auto first = client.get("/products");
    auto second = client.get("/products");
    EXPECT_EQ(failureOf(std::move(first)).statusCode(), 500);
    const ApiResponse answer = await(std::move(second));
    EXPECT_FALSE(answer.isCoalesced);
    EXPECT_EQ(n(answer), 1);
    EXPECT_EQ(hits("GET", "/products"), 2);
}

TEST_F(ApiClientTest, AnswersStayFreshFor120SecondsUnlessMarkedStaleOrRefreshed)
{
    backend.on("GET", "/products", counter());
    EXPECT_EQ(n(get("/products")), 1);

    clock.advance(119s);
    const ApiResponse cached = get("/products");
    EXPECT_TRUE(cached.isFromCache);
    EXPECT_EQ(n(cached), 1);
    // The entry is 119 s old, fresh by default but too old for a limit of 100 s. The new answer,
    // 2, replaces it and restarts its age.
    EXPECT_EQ(n(get("/products", {.staleTime = 100s})), 2);

    // Counted from answer 2, this is exactly the limit, and an entry of that age is no longer
    // fresh.
    clock.advance(120s);
    EXPECT_EQ(n(get("/products")), 3);
    client.cache().markAllStale();
    EXPECT_EQ(n(get("/products")), 4);
    EXPECT_EQ(n(get("/products", {.refresh = true})), 5);
    // Refreshing stored answer 5, so a plain GET reads it from the cache instead of asking for a
    // sixth.
    EXPECT_EQ(n(get("/products")), 5);

    // Each token, store and query has its own answer.
    secrets = MemorySecretStore(QStringLiteral("token-2"));
    // The same client sees the new token, and below the new store id, so both are read per request
    // and not fixed when it is built.
    EXPECT_EQ(n(get("/products")), 6);
    preferences.setString("active_store_id", "S1");
    EXPECT_EQ(n(get("/products")), 7);
    EXPECT_EQ(n(get("/products", {.query = {{"page", "2"}}})), 8);
    // Still 7: the answer for page 2 went under its own key and did not replace this one.
    EXPECT_EQ(n(get("/products")), 7);
}

TEST_F(ApiClientTest, ASuccessfulWriteDropsTheCachedAnswersOfItsStore)
{
    backend.on("GET", "/sales", counter());
    backend.on("POST", "/sales", FakeResponse::json("{}", 201));
    backend.on("POST", "/invalid", FakeResponse::json("{}", 422));
    preferences.setString("active_store_id", "A");
    // A header given with the request takes the place of the active store, so one client can fill
    // entries for both A and B.
    const ApiRequestOptions storeB = {.headers = {{"x-store-id", "B"}}};
    EXPECT_EQ(n(get("/sales")), 1);
    EXPECT_EQ(n(get("/sales", storeB)), 2);

    failureOf(client.post("/invalid"));
    // The refused write changed nothing on the server, so the cached answer stays.
    EXPECT_EQ(n(get("/sales")), 1);
    await(client.post("/sales"));
    // The route has one counter for both stores: A and B took 1 and 2, so A's next round trip
    // gives 3 while B keeps 2.
    EXPECT_EQ(n(get("/sales")), 3);
    EXPECT_EQ(n(get("/sales", storeB)), 2);

    // A write without a store header empties the whole cache.
    preferences.remove("active_store_id");
    await(client.post("/sales"));
    EXPECT_EQ(n(get("/sales", storeB)), 4);
}

TEST_F(ApiClientTest, ANetworkFailureFallsBackToAnyCachedCopyButAnErrorAnswerNever)
{
    backend.on("GET", "/products", counter());
    backend.on("GET", "/customers", counter());
    get("/products", {.noCache = true});
    get("/customers");
    // The answer fetched with noCache was stored all the same, since the fallback below returns it
    // as 1. The stale mark and the day that passes rule out an ordinary cache hit.
    client.cache().markAllStale();
    clock.advance(24h);

    backend.fault("GET", "/products", Fault::dropped());
    const ApiResponse fallback = get("/products");
    EXPECT_TRUE(fallback.isFromExpiredCache);
    EXPECT_FALSE(fallback.isFromCache);
    EXPECT_EQ(n(fallback), 1);
    // Page 2 was never fetched, so there is no copy to fall back on and the connection error
    // reaches the caller.
    EXPECT_EQ(failureOf(client.get("/products", {.query = {{"page", "2"}}})).kind(),
              ApiErrorKind::ConnectionError);
    // Who asks the network alone hears that it failed, not an earlier answer.
    EXPECT_EQ(failureOf(client.get("/products", {.noCache = true})).kind(),
              ApiErrorKind::ConnectionError);

    // A 500 is an answer from the server, so it is reported even though a copy of /customers is
    // stored.
    backend.fault("GET", "/customers", Fault::answer(FakeResponse::json("{}", 500)));
    EXPECT_EQ(failureOf(client.get("/customers")).statusCode(), 500);
}

TEST_F(ApiClientTest, AGetSentAfterAWriteNeitherJoinsNorCachesOneSentBeforeIt)
{
    backend.on("GET", "/sales/s-1", counter());
    backend.on("PATCH", "/sales/s-1/void", FakeResponse::json("{}"));
    // The delay holds the first GET open while the write and the second GET complete; once()
    // leaves the second one undelayed.
    backend.fault("GET", "/sales/s-1", Fault::delayed(std::chrono::milliseconds(400)).once());

    auto before = client.get("/sales/s-1");
    await(client.patch("/sales/s-1/void"));
    auto after = client.get("/sales/s-1");
    const ApiResponse afterAnswer = await(std::move(after));
    // This answer arrives last but was read before the write. Storing it would put the outdated
    // sale back into the cache, which the last check rules out.
    const ApiResponse beforeAnswer = await(std::move(before));
    EXPECT_FALSE(afterAnswer.isCoalesced);
    EXPECT_EQ(hits("GET", "/sales/s-1"), 2);
    EXPECT_NE(n(afterAnswer), n(beforeAnswer));
    // The cache holds what the GET after the write read, whichever answer came last.
    const ApiResponse cached = await(client.get("/sales/s-1"));
    EXPECT_TRUE(cached.isFromCache);
    EXPECT_EQ(n(cached), n(afterAnswer));
}
