#pragma once

#include "core/network/shared_outcome.h"
#include "domain/shop_tax_settings.h"
#include "domain/store_info.h"
#include "domain/user_info.h"

#include <QList>
#include <QObject>
#include <QString>

#include <QCoroTask>

#include <functional>
#include <memory>
#include <optional>

namespace corvanta {

class ApiClient;
class Clock;
class Preferences;
class SecretStore;
struct FormatContext;

// The signed-in session: the bearer token, the user, the user's stores and the store in use. It
// keeps the session between runs (the token in the secret store, the rest in the preferences) and
// is the only writer of those keys. The HTTP client reads the token and the active store from
// there for every request, so every operation stores what it changed before it notifies.
class AuthProvider : public QObject
{
    Q_OBJECT

public:
    using SignedInHook = std::function<QCoro::Task<>(QString userId)>;

    // Loads the saved session on the next turn of the event loop, so that start-up can bind the
    // hooks first.
    AuthProvider(Preferences &preferences, SecretStore &secrets, ApiClient &api,
                 FormatContext &format, const Clock &clock, QObject *parent = nullptr);

    const std::optional<QString> &token() const { return _token; }
    const std::optional<UserInfo> &user() const { return _user; }
    const QList<StoreInfo> &stores() const { return _stores; }
    const std::optional<QString> &activeStoreId() const { return _activeStoreId; }
    bool isInitialized() const { return _isInitialized; }
    // A token is present and has not expired.
    bool isAuthenticated() const;

    // Runs at the very start of every sign-in and sign-out, before anything changes.
    void setOnIdentityChange(std::function<void()> hook) { _onIdentityChange = std::move(hook); }
    // Awaited at the end of every sign-in, once the session is stored and before listeners hear.
    void setOnSignedIn(SignedInHook hook) { _onSignedIn = std::move(hook); }

    // Begins a session after sign-in. The active store is the user's assigned store when the
    // stores include it (or there are none), else the first store. Storage failures propagate.
    QCoro::Task<> setAuth(QString token, UserInfo user, QList<StoreInfo> stores);
    // Ends the session; `sessionMessageKey` is shown once on the sign-in page.
    QCoro::Task<> logout(std::optional<QString> sessionMessageKey = std::nullopt);
    // Reloads the user and the stores. Concurrent calls share one request; failures are reported
    // and never reach the caller.
    QCoro::Task<> refreshUser();
    // Reloads the stores; failures are reported and never reach the caller.
    QCoro::Task<> refreshStores();
    QCoro::Task<> refreshToken(QString token);

    // Throws std::invalid_argument for a store that is not among the user's stores (when the
    // session knows any).
    void setActiveStore(const QString &storeId);
    void updateUser(const UserInfo &user);
    // Does nothing when nobody is signed in.
    void applyTaxSettings(const ShopTaxSettings &tax);
    // The organisation country the backend announced; a different one than the user's starts a
    // refresh of the user.
    void checkOrgCountry(const QString &country);
    // The message of the last forced sign-out, once.
    std::optional<QString> consumeSessionMessageKey();

    // Afterwards nothing notifies.
    void dispose();

Q_SIGNALS:
    void changed();

private:
    // Settled when the refresh in flight ends.
    using RefreshDone = SharedOutcome<bool>;

    QCoro::Task<> load();
    // Takes over the saved session; false when it has expired. Throws when it cannot be read.
    bool restore(const std::optional<QString> &savedToken);
    QCoro::Task<> reloadUser();
    // Sets the new stores, chooses the active store among them and stores both; false when the
    // list is the same as before.
    bool applyStores(const QList<StoreInfo> &stores);
    void saveUser();
    void saveStores();
    void saveActiveStore();
    void notify();

    Preferences &_preferences;
    SecretStore &_secrets;
    ApiClient &_api;
    FormatContext &_format;
    const Clock &_clock;

    std::optional<QString> _token;
    std::optional<UserInfo> _user;
    QList<StoreInfo> _stores;
    std::optional<QString> _activeStoreId;
    bool _isInitialized = false;
    bool _disposed = false;
    std::optional<QString> _sessionMessageKey;
    std::shared_ptr<RefreshDone> _refreshInFlight;
    // Counts sign-ins and sign-outs, so that an answer asked for by an earlier session is dropped.
    quint64 _sessionGeneration = 0;

    std::function<void()> _onIdentityChange;
    SignedInHook _onSignedIn;
};

} // namespace corvanta
