/*
 * Runs a screen's reload only after the cached answers are marked stale.
 */
#include "core/widgets/refresh_from_server.h"

#include "core/network/api_cache_manager.h"

namespace corvanta {

QCoro::Task<void> refreshFromServer(ApiCacheManager &cache, ReloadOperation reload)
{
    cache.markAllStale();
    co_await reload();
}

} // namespace corvanta
