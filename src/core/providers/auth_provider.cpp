/*
 * Restores a saved session, replaces or ends it, and refreshes the user and stores from the
 * backend, keeping the members, the secret store, the preferences and the active currency in step.
 * The queued load() calls restore() and falls back to logout() when that yields no session.
 * setAuth() and logout() raise the session generation; reloadUser() and refreshStores() compare it
 * after their request and pass new store lists to applyStores(). The object may be destroyed while
 * a coroutine is suspended, so each one checks a QPointer before it touches members again.
 */
#include "core/providers/auth_provider.h"

#include "core/network/api_client.h"
#include "core/observability/error_reporter.h"
#include "core/platform/clock.h"
#include "core/platform/preferences.h"
#include "core/platform/secret_store.h"
#include "core/providers/session_token.h"
#include "core/services/active_store.h"
#include "core/shop/money_format.h"
#include "domain/json_reader.h"

#include <QPointer>

#include <stdexcept>

namespace corvanta {

namespace {

const QString kUserPreference = QStringLiteral("auth_user");
const QString kStoresPreference = QStringLiteral("auth_stores");

// Serves both for saving and as the equality test in reloadUser() and applyStores(): two values
// count as equal when they would be saved alike.
QString storedText(const JsonObject &json)
{
    return QString::fromUtf8(toJsonBytes(json));
}

QStringList storedTexts(const QList<StoreInfo> &stores)
{
    QStringList texts;
    for (const StoreInfo &store : stores)
        texts.append(storedText(store.toJson()));
    return texts;
}

// Broken JSON and JSON of another type both end as MalformedResponseException naming the key,
// which load() turns into a sign-out.
JsonObject savedObject(const QString &text, const QString &key)
{
    JsonValue value;
    try {
        value = parseJson(text.toUtf8());
    } catch (const JsonSyntaxError &) {
        throw MalformedResponseException(QStringLiteral("saved ") + key +
                                         QStringLiteral(" is not JSON"));
    }
    if (!value.isMap())
        throw MalformedResponseException(QStringLiteral("saved ") + key +
                                         QStringLiteral(" is not an object"));
    return value.toMap();
}

QList<StoreInfo> readStores(const QList<JsonObject> &objects)
{
    QList<StoreInfo> stores;
    for (const JsonObject &object : objects)
        stores.append(StoreInfo::fromJson(object));
    return stores;
}

bool hasStore(const QList<StoreInfo> &stores, const std::optional<QString> &id)
{
    return id && std::any_of(stores.begin(), stores.end(),
                             [&](const StoreInfo &store) { return store.id == *id; });
}

// The store in use after the list of stores changed: the current one while it is listed, else the
// user's assigned store when listed, else the first one.
std::optional<QString> storeToKeep(const QList<StoreInfo> &stores,
                                   const std::optional<QString> &current,
                                   const std::optional<UserInfo> &user)
{
    if (hasStore(stores, current))
        return current;
    // With stores A and B, current C and assigned B, this picks B; with D assigned instead, the
    // first store, A, is picked below.
    if (user && hasStore(stores, user->assignedStoreId))
        return user->assignedStoreId;
    if (!stores.isEmpty())
        return stores.constFirst().id;
    return std::nullopt;
}

// The store in use at sign-in: the assigned store as the backend names it, listed or not; else
// the first one.
std::optional<QString> storeAtSignIn(const QList<StoreInfo> &stores, const UserInfo &user)
{
    if (user.assignedStoreId)
        return user.assignedStoreId;
    if (!stores.isEmpty())
        return stores.constFirst().id;
    return std::nullopt;
}

bool organisationChanged(const std::optional<UserInfo> &before, const UserInfo &after)
{
    // With no earlier user, one known value is enough to count as a change.
    if (!before)
        return after.organizationCountry || after.organizationCurrency ||
               after.organizationTimezone;
    return before->organizationCountry != after.organizationCountry ||
           before->organizationCurrency != after.organizationCurrency ||
           before->organizationTimezone != after.organizationTimezone;
}

// The saved user with the roles its token names, when they differ from the saved ones.
std::optional<UserInfo> withTokenRoles(const UserInfo &user, const QString &token)
{
    const SessionTokenRoles claimed = sessionTokenRoles(token);
    // Without a role in the token the saved user stands as it is, even if the token lists roles.
    if (!claimed.role)
        return std::nullopt;
    // Size and membership are compared, not order: saved A, B against claimed B, A is no
    // difference, while claimed A, C is, because C is not among the saved roles.
    const bool rolesDiffer =
        claimed.roles && (claimed.roles->size() != user.roles().size() ||
                          std::any_of(claimed.roles->begin(), claimed.roles->end(),
                                      [&](Role role) { return !user.roles().contains(role); }));
    if (*claimed.role == user.role && !rolesDiffer)
        return std::nullopt;
    return user.copyWith({.role = claimed.role, .roles = claimed.roles});
}

} // namespace

AuthProvider::AuthProvider(Preferences &preferences, SecretStore &secrets, ApiClient &api,
                           FormatContext &format, const Clock &clock, QObject *parent)
    : QObject(parent)
    , _preferences(preferences)
    , _secrets(secrets)
    , _api(api)
    , _format(format)
    , _clock(clock)
{
    // With `this` as the context, Qt drops the queued call if the provider is destroyed first.
    QMetaObject::invokeMethod(
        this, [this] { load(); }, Qt::QueuedConnection);
}

bool AuthProvider::isAuthenticated() const
{
    // Expiry is tested against the clock on each call, so the result can turn false without
    // changed() being emitted.
    return _token && !isSessionTokenExpired(*_token, _clock.now());
}

QCoro::Task<> AuthProvider::load()
{
    QPointer<AuthProvider> self(this);
    bool restored = false;
    try {
        const std::optional<QString> savedToken = co_await _secrets.read();
        if (!self)
            co_return;
        restored = restore(savedToken);
    } catch (...) {
        // A saved session that cannot be read is dropped: the user signs in again.
        ErrorReporter::report(std::current_exception(), QStringLiteral("AuthProvider.load"));
    }
    if (!self)
        co_return;
    if (!restored) {
        try {
            // Removes what is left of the unusable session from storage. logout() notifies while
            // _isInitialized is still false, so listeners hear once here and again below. A
            // failure is only reported, so that initialization still completes.
            co_await logout();
        } catch (...) {
            ErrorReporter::report(std::current_exception(), QStringLiteral("AuthProvider.load"));
        }
        if (!self)
            co_return;
    }
    _isInitialized = true;
    notify();
}

bool AuthProvider::restore(const std::optional<QString> &savedToken)
{
    // Only a token that is present and expired ends the restore. With no token the saved user and
    // stores are still taken over, though isAuthenticated() stays false.
    if (savedToken && isSessionTokenExpired(*savedToken, _clock.now()))
        return false;

    // Everything is parsed into locals first, so a malformed entry throws before any member has
    // changed.
    std::optional<UserInfo> user;
    std::optional<UserInfo> rewritten;
    if (_preferences.contains(kUserPreference)) {
        const auto text = _preferences.getString(kUserPreference);
        if (!text)
            throw MalformedResponseException(QStringLiteral("saved auth_user is not a text"));
        user = UserInfo::fromJson(savedObject(*text, kUserPreference));
        if (savedToken)
            rewritten = withTokenRoles(*user, *savedToken);
    }
    QList<StoreInfo> stores;
    if (_preferences.contains(kStoresPreference)) {
        const auto texts = _preferences.getStringList(kStoresPreference);
        if (!texts)
            throw MalformedResponseException(QStringLiteral("saved auth_stores is not a list"));
        for (const QString &text : *texts)
            stores.append(StoreInfo::fromJson(savedObject(text, kStoresPreference)));
    }

    _token = savedToken;
    _user = rewritten ? rewritten : user;
    // Writes the token's roles back, so the saved user agrees with the token at the next start.
    if (rewritten)
        saveUser();
    _format.setActiveCurrency(_user ? _user->organizationCurrency : std::nullopt);
    _stores = stores;
    // The qualified name is needed: inside the class, the member activeStoreId() hides the free
    // function.
    _activeStoreId = corvanta::activeStoreId(_preferences);
    return true;
}

QCoro::Task<> AuthProvider::setAuth(QString token, UserInfo user, QList<StoreInfo> stores)
{
    QPointer<AuthProvider> self(this);
    if (_onIdentityChange)
        _onIdentityChange();
    // Raised before the first await, so a request still waiting belongs to an older number: a
    // reload that began at 4 finds 5 and drops its answer.
    ++_sessionGeneration;
    _format.setActiveCurrency(user.organizationCurrency);
    _token = token;
    _activeStoreId = storeAtSignIn(stores, user);
    // Copied rather than moved, because user.id is still needed for the hook after the token is
    // written.
    _user = user;
    _stores = std::move(stores);

    // The members are already set here, so code that runs during the write sees the new session.
    co_await _secrets.write(token);
    if (!self)
        co_return;
    saveUser();
    saveStores();
    saveActiveStore();
    if (_onSignedIn) {
        co_await _onSignedIn(user.id);
        if (!self)
            co_return;
    }
    notify();
}

QCoro::Task<> AuthProvider::logout(std::optional<QString> sessionMessageKey)
{
    QPointer<AuthProvider> self(this);
    if (_onIdentityChange)
        _onIdentityChange();
    ++_sessionGeneration;
    _format.setActiveCurrency(std::nullopt);
    // A logout without a key also discards an earlier message that nobody has consumed yet.
    _sessionMessageKey = std::move(sessionMessageKey);
    // The members are emptied before the first await, so isAuthenticated() is false while the
    // stored token is still being removed.
    _token.reset();
    _user.reset();
    _activeStoreId.reset();
    _stores.clear();

    co_await _secrets.remove();
    if (!self)
        co_return;
    _preferences.remove(kUserPreference);
    _preferences.remove(kStoresPreference);
    _preferences.remove(kActiveStorePreference);
    notify();
}

QCoro::Task<> AuthProvider::refreshUser()
{
    if (!isAuthenticated())
        co_return;
    // A later caller sends nothing itself; it waits for the running refresh and returns when that
    // one ends.
    if (_refreshInFlight) {
        const std::shared_ptr<RefreshDone> running = _refreshInFlight;
        co_await RefreshDone::wait(running);
        co_return;
    }
    QPointer<AuthProvider> self(this);
    const auto done = std::make_shared<RefreshDone>();
    _refreshInFlight = done;
    co_await reloadUser();
    // Freed before settling, so a waiting caller that resumes can start a new refresh instead of
    // joining the finished one.
    if (self && _refreshInFlight == done)
        _refreshInFlight.reset();
    // The coroutine holds its own reference to `done`, so it settles even if the provider is gone;
    // without this, the callers that joined would keep waiting.
    done->settle(true);
}

QCoro::Task<> AuthProvider::reloadUser()
{
    QPointer<AuthProvider> self(this);
    const quint64 generation = _sessionGeneration;
    try {
        const QString path = QStringLiteral("/users/me");
        ApiRequestOptions options{.refresh = true};
        const ApiResponse response = co_await _api.get(path, std::move(options));
        // An answer for a session that has ended since must not bring it back.
        if (!self || generation != _sessionGeneration)
            co_return;
        // An answer without a body leaves the user and the stores as they are.
        if (response.data.isNull() || response.data.isUndefined())
            co_return;
        if (!response.data.isMap())
            JsonReader::wrongType("/users/me", response.data, "object");
        const JsonObject body = response.data.toMap();

        bool userChanged = false;
        if (const auto json = JsonReader::objOrNull(body, "user")) {
            const UserInfo fresh = UserInfo::fromJson(*json);
            // An unchanged user skips the save, the cache clearing and the notification.
            if (!_user || storedText(_user->toJson()) != storedText(fresh.toJson())) {
                // Must be worked out before _user is overwritten, as it compares the old user with
                // the new one.
                const bool contextChanged = organisationChanged(_user, fresh);
                _user = fresh;
                _format.setActiveCurrency(fresh.organizationCurrency);
                // Cached responses were fetched under the previous country, currency or timezone.
                if (contextChanged)
                    _api.cache().clear();
                saveUser();
                userChanged = true;
            }
        }
        bool storesChanged = false;
        // Stores come after the user, because storeToKeep() may fall back to the assigned store of
        // the user just set.
        if (const auto stores = JsonReader::objectsOrNull(body, "stores"))
            storesChanged = applyStores(readStores(*stores));
        if (userChanged || storesChanged)
            notify();
    } catch (...) {
        ErrorReporter::report(std::current_exception(), QStringLiteral("AuthProvider.refreshUser"));
    }
}

QCoro::Task<> AuthProvider::refreshStores()
{
    if (!isAuthenticated())
        co_return;
    QPointer<AuthProvider> self(this);
    const quint64 generation = _sessionGeneration;
    try {
        const QString path = QStringLiteral("/stores");
        const ApiResponse response = co_await _api.get(path);
        if (!self || generation != _sessionGeneration)
            co_return;
        // An empty body is an empty list.
        const JsonObject wrapped{{QStringLiteral("stores"), response.data}};
        // The body is itself the list; it was wrapped under a key because the reader looks fields
        // up by name.
        if (applyStores(readStores(JsonReader::objects(wrapped, "stores"))))
            notify();
    } catch (...) {
        ErrorReporter::report(std::current_exception(),
                              QStringLiteral("AuthProvider.refreshStores"));
    }
}

QCoro::Task<> AuthProvider::refreshToken(QString token)
{
    QPointer<AuthProvider> self(this);
    // The session generation stays as it is: the same session goes on, and requests under way keep
    // their answers.
    _token = token;
    co_await _secrets.write(token);
    if (!self)
        co_return;
    notify();
}

void AuthProvider::setActiveStore(const QString &storeId)
{
    // Checked before anything changes, so a refused store leaves the active one in place. With an
    // empty list, any id is accepted.
    if (!_stores.isEmpty() && !hasStore(_stores, storeId))
        throw std::invalid_argument("not one of the user's stores: " + storeId.toStdString());
    _activeStoreId = storeId;
    saveActiveStore();
    notify();
}

void AuthProvider::updateUser(const UserInfo &user)
{
    _format.setActiveCurrency(user.organizationCurrency);
    _user = user;
    saveUser();
    notify();
}

void AuthProvider::applyTaxSettings(const ShopTaxSettings &tax)
{
    if (!_user)
        return;
    // Replaces the tax settings in the copy held here and saves it; nothing is sent to the
    // backend.
    _user = _user->copyWith({.organizationTax = tax});
    saveUser();
    notify();
}

void AuthProvider::checkOrgCountry(const QString &country)
{
    // A user without a known country differs from any announced one, so that starts a refresh too.
    // Repeated announcements join the refresh already running.
    if (!isAuthenticated() || !_user || _user->organizationCountry == country)
        return;
    // Reports its own failures.
    refreshUser();
}

std::optional<QString> AuthProvider::consumeSessionMessageKey()
{
    // Reads and empties the key in one step, so a second call gets nothing.
    return std::exchange(_sessionMessageKey, std::nullopt);
}

void AuthProvider::dispose()
{
    // Silences only the signal; a coroutine still running goes on to update members and storage.
    _disposed = true;
    disconnect(this, &AuthProvider::changed, nullptr, nullptr);
}

bool AuthProvider::applyStores(const QList<StoreInfo> &stores)
{
    // Order counts: A, B against B, A is a change and is saved, though the active store stays the
    // same while it is listed.
    if (storedTexts(stores) == storedTexts(_stores))
        return false;
    _stores = stores;
    // Chosen from the new list, so _stores must be set first. An empty list leaves no active
    // store, and saveActiveStore() then removes its key.
    _activeStoreId = storeToKeep(_stores, _activeStoreId, _user);
    saveStores();
    saveActiveStore();
    return true;
}

void AuthProvider::saveUser()
{
    // restore() tests whether the key exists, so having no user is stored as a missing key, not as
    // an empty text.
    if (_user)
        _preferences.setString(kUserPreference, storedText(_user->toJson()));
    else
        _preferences.remove(kUserPreference);
}

void AuthProvider::saveStores()
{
    _preferences.setStringList(kStoresPreference, storedTexts(_stores));
}

void AuthProvider::saveActiveStore()
{
    if (_activeStoreId)
        _preferences.setString(kActiveStorePreference, *_activeStoreId);
    else
        _preferences.remove(kActiveStorePreference);
}

void AuthProvider::notify()
{
    if (!_disposed)
        Q_EMIT changed();
}

} // namespace corvanta
