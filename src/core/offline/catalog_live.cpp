/*
 * Decides when the event stream runs and what a ring sets off. Session changes, store switches and
 * the life cycle all end in reconcile or stopEvents, which compare the wanted state with _running
 * and _lastStoreGeneration. Rings from the stream and from reconcile itself share onRing.
 */
#include "core/offline/catalog_live.h"

#include "core/network/api_client.h"
#include "core/offline/cached_products.h"
#include "core/platform/app_lifecycle.h"

#include <QPointer>

namespace corvanta {

CatalogLive::CatalogLive(CachedProducts &catalog, ApiClient &client, AppLifecycle &lifecycle,
                         Session session, CatalogEvents::Timing timing, QObject *parent)
    : QObject(parent)
    , _catalog(catalog)
    , _client(client)
    , _lifecycle(lifecycle)
    , _session(std::move(session))
    , _timing(timing)
{}

void CatalogLive::attach()
{
    connect(&_lifecycle, &AppLifecycle::resumed, this, &CatalogLive::onResumed);
    connect(&_lifecycle, &AppLifecycle::paused, this, &CatalogLive::onPaused);
    reconcile();
}

void CatalogLive::reconcile()
{
    if (!_session.hasValidToken()) {
        stopEvents();
        _lastStoreGeneration.reset();
        return;
    }
    if (!_inForeground)
        return;
    const int storeGeneration = _session.storeGeneration();
    if (_running) {
        // Repeated notifications for the same store end here, without a new connection or a ring.
        if (_lastStoreGeneration == storeGeneration)
            return;
        // Another store: a new connection for it.
        _lastStoreGeneration = storeGeneration;
        // start does nothing while the stream runs, so it has to be stopped first.
        events().stop();
        events().start();
    } else {
        _lastStoreGeneration = storeGeneration;
        _running = true;
        events().start();
    }
    // Catch up at once rather than at the next change.
    onRing();
}

std::function<void()> CatalogLive::claim()
{
    ++_claims;
    // Copies of the function share one flag, so a claim is given back once; with two claims, one
    // release leaves _claims at 1 and refreshes stay off.
    return [self = QPointer(this), released = std::make_shared<bool>(false)] {
        if (*released)
            return;
        *released = true;
        if (self)
            --self->_claims;
    };
}

CatalogEvents &CatalogLive::events()
{
    if (!_events)
        _events = std::make_unique<CatalogEvents>(
            _client, [this] { onRing(); }, _timing);
    return *_events;
}

void CatalogLive::onRing()
{
    // Marked stale first, so that screens reloading on `rings` find the mark already set.
    _client.cache().markStalePrefix(QStringLiteral("/products"));
    if (_claims == 0)
        _catalog.startRefresh();
    Q_EMIT rings();
}

void CatalogLive::onResumed()
{
    _inForeground = true;
    reconcile();
}

void CatalogLive::onPaused()
{
    _inForeground = false;
    stopEvents();
}

void CatalogLive::stopEvents()
{
    if (_events)
        _events->stop();
    _running = false;
}

} // namespace corvanta
