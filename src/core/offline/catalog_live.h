#pragma once

#include "core/offline/catalog_events.h"

#include <QObject>

#include <functional>
#include <memory>
#include <optional>

namespace corvanta {

class ApiClient;
class AppLifecycle;
class CachedProducts;

// Keeps the offline catalogue in step with the backend for the whole run: while a user is signed
// in and the program is in the foreground it listens to the catalogue's change events, and on every
// one it marks the cached product answers stale, brings the offline catalogue up to date (unless a
// screen has claimed that job) and tells the screens that listen to `rings`.
class CatalogLive : public QObject
{
    Q_OBJECT
public:
    // What the live catalogue reads of the session, each time it reconciles.
    struct Session
    {
        // A token is held and has not expired by its own expiry claim.
        std::function<bool()> hasValidToken;
        // The counter that moves on every store switch.
        std::function<int()> storeGeneration;
    };

    CatalogLive(CachedProducts &catalog, ApiClient &client, AppLifecycle &lifecycle,
                Session session, CatalogEvents::Timing timing = {}, QObject *parent = nullptr);

    // Reconciles after every change notification of `sender` (the session, the store counter).
    template <typename Sender, typename Signal>
    void reconcileOn(const Sender *sender, Signal signal)
    {
        connect(sender, signal, this, &CatalogLive::reconcile);
    }
    // Follows the program's life cycle and reconciles once.
    void attach();
    // Runs the events when signed in and in the foreground (a new connection after a store
    // switch), else stops them.
    void reconcile();

    // While claimed, rings do not refresh the offline catalogue: the claimer (the till, while open)
    // refreshes its own product source on `rings`. The release function gives the claim back; only
    // its first call counts.
    std::function<void()> claim();

    bool isRunning() const { return _running; }
    int claims() const { return _claims; }

Q_SIGNALS:
    void rings();

private:
    CatalogEvents &events();
    void onRing();
    void onResumed();
    void onPaused();
    void stopEvents();

    CachedProducts &_catalog;
    ApiClient &_client;
    AppLifecycle &_lifecycle;
    Session _session;
    CatalogEvents::Timing _timing;
    std::unique_ptr<CatalogEvents> _events;
    bool _inForeground = true;
    bool _running = false;
    std::optional<int> _lastStoreGeneration;
    int _claims = 0;
};

} // namespace corvanta
