/*
 * Checks the two generation counters of AppStateProvider and their effect on a shared response
 * cache and on listeners. An identity reset raises its counter and empties the cache, while a
 * store bump leaves the cache alone. Both go on counting after dispose, when the changed signal
 * falls silent.
 */
#include "core/network/api_cache_manager.h"
#include "core/providers/app_state_provider.h"

#include "support/manual_clock.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace corvanta;
using namespace corvanta::test;

namespace {

TEST(AppStateProvider, CountersMoveAndTheIdentityResetEmptiesTheCacheWithOrWithoutListeners)
{
    ManualClock clock;
    ApiCacheManager cache(clock);
    AppStateProvider state(cache);
    const auto fillCache = [&] {
        ApiResponse answer;
        answer.statusCode = 200;
        answer.data = JsonValue(1);
        cache.putResponse("key", answer, "S1");
    };

    fillCache();
    state.resetForIdentityChange();
    EXPECT_EQ(cache.size(), 0);
    EXPECT_EQ(state.identityGeneration(), 1);

    QSignalSpy changes(&state, &AppStateProvider::changed);
    fillCache();
    state.bumpStoreGeneration();
    EXPECT_EQ(state.storeGeneration(), 1);
    EXPECT_EQ(cache.size(), 1); // the store switcher empties the cache itself
    state.resetForIdentityChange();
    EXPECT_EQ(changes.size(), 2);

    state.dispose();
    state.bumpStoreGeneration();
    state.resetForIdentityChange();
    EXPECT_EQ(changes.size(), 2);
    EXPECT_EQ(state.storeGeneration(), 2);
    // One reset came before the spy, one after it and one after dispose.
    EXPECT_EQ(state.identityGeneration(), 3);
}

} // namespace
