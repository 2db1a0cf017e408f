/*
 * Raises one of two counters, then emits one shared signal; an identity change also empties the
 * response cache before notifying, so a listener that reloads at once finds nothing cached for the
 * previous user.
 */
#include "core/providers/app_state_provider.h"

#include "core/network/api_cache_manager.h"

namespace corvanta {

AppStateProvider::AppStateProvider(ApiCacheManager &cache, QObject *parent)
    : QObject(parent)
    , _cache(cache)
{}

void AppStateProvider::bumpStoreGeneration()
{
    ++_storeGeneration;
    notify();
}

void AppStateProvider::resetForIdentityChange()
{
    ++_identityGeneration;
    _cache.clear();
    notify();
}

void AppStateProvider::dispose()
{
    _disposed = true;
    disconnect(this, &AppStateProvider::changed, nullptr, nullptr);
}

void AppStateProvider::notify()
{
    if (!_disposed)
        Q_EMIT changed();
}

} // namespace corvanta
