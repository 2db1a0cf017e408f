/*
 * Pins down the response cache: how keys are built, which answers are stored, when an entry counts
 * as fresh, which one is evicted and what invalidating a store removes. putResponse files an
 * answer under its key, and getEntry reads it with an age limit, where nullopt accepts any age and
 * stale entries too. Time comes from a ManualClock, so ages are exact and nothing sleeps.
 */
#include "core/network/api_cache_manager.h"

#include "support/manual_clock.h"
#include "support/qt_printers.h"

#include <gtest/gtest.h>

using namespace corvanta;
using namespace std::chrono_literals;

namespace {

ApiResponse answer(int status, JsonValue data)
{
    ApiResponse response;
    response.statusCode = status;
    response.data = std::move(data);
    return response;
}

// Has the form cacheKey gives a request with neither token nor store; the number only keeps the
// keys distinct.
QString key(int n)
{
    return QStringLiteral("no_auth_no_store_/items/%1").arg(n);
}

} // namespace

TEST(ApiCacheManager, KeyHoldsTheTokensDigestAndTellsTokensStoresAndQueriesApart)
{
    const QUrl url("http://127.0.0.1/api/products?page=1");
    const HttpHeaders alice = {{"Authorization", "Bearer alice-secret"}, {"x-store-id", "S1"}};
    const QString aliceKey = ApiCacheManager::cacheKey(alice, url);
    EXPECT_FALSE(aliceKey.contains("alice-secret"));
    EXPECT_TRUE(aliceKey.endsWith("_S1_http://127.0.0.1/api/products?page=1"));
    EXPECT_EQ(ApiCacheManager::cacheKey({}, url),
              "no_auth_no_store_http://127.0.0.1/api/products?page=1");

    // Each comparison changes one part only: bob the token, otherStore the store id, the last one
    // the query. A failure therefore points to the part missing from the key.
    const HttpHeaders bob = {{"Authorization", "Bearer bob-secret"}, {"x-store-id", "S1"}};
    const HttpHeaders otherStore = {{"Authorization", "Bearer alice-secret"}, {"x-store-id", "S2"}};
    EXPECT_NE(ApiCacheManager::cacheKey(bob, url), aliceKey);
    EXPECT_NE(ApiCacheManager::cacheKey(otherStore, url), aliceKey);
    EXPECT_NE(ApiCacheManager::cacheKey(alice, QUrl("http://127.0.0.1/api/products?page=2")),
              aliceKey);
}

TEST(ApiCacheManager, KeepsOnlyOkAnswersWithABody)
{
    test::ManualClock clock;
    ApiCacheManager cache(clock);
    // The first is refused for its status and the second for its null body. An empty array is
    // still a body, so one entry remains.
    cache.putResponse(key(1), answer(201, JsonObject{{"a", 1}}), std::nullopt);
    cache.putResponse(key(2), answer(200, JsonValue(JsonValue::Null)), std::nullopt);
    cache.putResponse(key(3), answer(200, JsonArray{}), std::nullopt);
    EXPECT_EQ(cache.size(), 1);
    EXPECT_TRUE(cache.getEntry(key(3), std::nullopt));
}

TEST(ApiCacheManager, FreshnessIsStrictAndStaleEntriesStillServeAsFallback)
{
    test::ManualClock clock;
    ApiCacheManager cache(clock);
    cache.putResponse(key(1), answer(200, JsonObject{{"a", 1}}), std::nullopt);
    cache.putResponse("tok_S1_http://h/api/products/7", answer(200, JsonObject{}), std::nullopt);

    // At 119 s the entry passes a limit of 120 s, at exactly 120 s it fails, and with 121 s it
    // passes again. The limit belongs to the lookup and is not stored with the entry.
    clock.advance(119s);
    EXPECT_TRUE(cache.getEntry(key(1), 120s));
    clock.advance(1s);
    EXPECT_FALSE(cache.getEntry(key(1), 120s));
    EXPECT_TRUE(cache.getEntry(key(1), 121s));

    // The prefix is not matched against the start of the whole key: "/products" marks the entry
    // whose URL holds /api/products/7 and leaves /items/1 fresh.
    cache.markStalePrefix("/products");
    EXPECT_TRUE(cache.getEntry(key(1), 1h));
    EXPECT_FALSE(cache.getEntry("tok_S1_http://h/api/products/7", 1h));
    cache.markAllStale();
    EXPECT_FALSE(cache.getEntry(key(1), 1h));
    // The entry was withheld above only because of its stale mark; without an age limit it is
    // found again. Its response then carries the expired flag instead of the ordinary cache flag.
    const auto fallback = cache.getEntry(key(1), std::nullopt);
    ASSERT_TRUE(fallback);
    EXPECT_TRUE(fallback->toResponse(true).isFromExpiredCache);
    EXPECT_FALSE(fallback->toResponse(true).isFromCache);
}

TEST(ApiCacheManager, TheEntryBeyond150EvictsTheLeastRecentlyLookedUp)
{
    test::ManualClock clock;
    ApiCacheManager cache(clock);
    for (int n = 1; n <= 150; ++n)
        cache.putResponse(key(n), answer(200, n), std::nullopt);
    // A stale lookup is a use too: entry 1 becomes the newest, 2 the oldest.
    EXPECT_FALSE(cache.getEntry(key(1), 0s));
    // One entry too many, so one has to go. Had the failed lookup of entry 1 not counted as a use,
    // entry 1 would be evicted here instead of 2.
    cache.putResponse(key(151), answer(200, 151), std::nullopt);
    EXPECT_EQ(cache.size(), 150);
    EXPECT_FALSE(cache.getEntry(key(2), std::nullopt));
    EXPECT_TRUE(cache.getEntry(key(1), std::nullopt));
    EXPECT_TRUE(cache.getEntry(key(151), std::nullopt));

    // Replacing an entry does not grow the cache.
    cache.putResponse(key(151), answer(200, 152), std::nullopt);
    EXPECT_EQ(cache.size(), 150);
    EXPECT_EQ(cache.getEntry(key(151), std::nullopt)->data, JsonValue(152));
}

TEST(ApiCacheManager, InvalidatingAStoreDropsItsEntriesOnly)
{
    test::ManualClock clock;
    ApiCacheManager cache(clock);
    cache.putResponse("tok_A_http://h/api/sales", answer(200, 1), QStringLiteral("A"));
    cache.putResponse("tok_B_http://h/api/sales", answer(200, 2), QStringLiteral("B"));
    // Recognised by its key even when its store id was not recorded.
    cache.putResponse("tok_A_http://h/api/products", answer(200, 3), std::nullopt);
    cache.putResponse("tok_AB_http://h/api/products", answer(200, 4), QStringLiteral("AB"));

    // An empty id must match nothing; otherwise a caller without a store would wipe entries.
    cache.invalidateStore(QString());
    EXPECT_EQ(cache.size(), 4);
    // Two entries go: the sale recorded under A and the product with _A_ in its key. AB stays
    // because the id is compared whole, not as a prefix.
    cache.invalidateStore("A");
    EXPECT_EQ(cache.size(), 2);
    EXPECT_TRUE(cache.getEntry("tok_B_http://h/api/sales", std::nullopt));
    EXPECT_TRUE(cache.getEntry("tok_AB_http://h/api/products", std::nullopt));
}
