#pragma once

#include <QObject>

namespace corvanta {

class ApiCacheManager;

// The counters that screens showing store data watch: the store counter moves on every store
// switch, the identity counter on every sign-in and sign-out. A screen that sees a counter move
// resets its state and reloads in a queued call.
class AppStateProvider : public QObject
{
    Q_OBJECT

public:
    explicit AppStateProvider(ApiCacheManager &cache, QObject *parent = nullptr);

    int storeGeneration() const { return _storeGeneration; }
    int identityGeneration() const { return _identityGeneration; }

    // After the session's active store changed and the response cache was emptied.
    void bumpStoreGeneration();
    // At the start of every sign-in and sign-out: nothing cached for the previous user may be
    // shown to the next one.
    void resetForIdentityChange();

    // Afterwards nothing notifies.
    void dispose();

Q_SIGNALS:
    void changed();

private:
    void notify();

    ApiCacheManager &_cache;
    int _storeGeneration = 0;
    int _identityGeneration = 0;
    bool _disposed = false;
};

} // namespace corvanta
