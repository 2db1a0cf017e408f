/*
 * Takes an AuthProvider through sign-in, restart, refresh, store switch and sign-out, with a fake
 * backend answering its requests. The tests compare three views of the session: the provider's
 * getters, what is saved in the preferences and the secret store, and the changed signal. Changes
 * have to be saved before listeners hear of them, so a listener that reads the preferences sees
 * the new state. Hooks for identity change and sign-in run at fixed points around that, and their
 * order is checked too.
 */
#include "core/network/api_cache_manager.h"
#include "core/services/active_store.h"

#include "support/session_fixture.h"

#include <QFile>

using namespace corvanta;
using namespace corvanta::test;
using namespace std::chrono_literals;
using fake::FakeResponse;
using fake::Fault;

namespace {

// The preference keys that must be gone once nobody is signed in. The token is not among them
// because it is kept in the secret store.
const QStringList kSessionKeys{"auth_user", "auth_stores", "active_store_id"};

// Completes at once, for a hook that has to return a task but has nothing to wait for.
QCoro::Task<> finished()
{
    co_return;
}

TEST_F(SessionTest, ASessionSurvivesARestartWithTheTokenKeptOutOfThePreferencesFile)
{
    const QString token = validToken();
    // The user is assigned S2, the second store, so finding S2 active after the restart cannot
    // come from a fallback to the first one.
    signIn(user("u1", "S2"), {store("S1"), store("S2")}, token);

    AuthProvider &session = restart();
    EXPECT_TRUE(session.isAuthenticated());
    EXPECT_EQ(session.token(), token);
    ASSERT_TRUE(session.user());
    EXPECT_EQ(*session.user(), user("u1", "S2"));
    EXPECT_EQ(session.stores(), (QList<StoreInfo>{store("S1"), store("S2")}));
    EXPECT_EQ(session.activeStoreId(), QString("S2"));
    EXPECT_EQ(_run->format.currency, QString("INR"));

    QFile file(preferencesPath());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray onDisk = file.readAll();
    // Searching for the part between the dots finds the token's payload even if the file held it
    // without the rest of the token.
    EXPECT_FALSE(onDisk.contains(token.split('.').at(1).toUtf8()));
    EXPECT_FALSE(onDisk.contains("auth_token"));

    // Every request of the new run carries the session.
    backend.on("GET", "/stores", FakeResponse::json(storesJson({store("S1"), store("S2")})));
    await(session.refreshStores());
    const auto sent = backend.requestsTo("GET", "/stores");
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(sent[0].header("authorization"), "Bearer " + token.toUtf8());
    EXPECT_EQ(sent[0].header("x-store-id"), QByteArray("S2"));
}

TEST_F(SessionTest, ASavedSessionThatCannotBeUsedSignsOutAtStart)
{
    // An empty savedUser keeps the good user that signIn saved. The first three cases therefore
    // fail on the token alone, and the last two on the user alone.
    const struct
    {
        const char *name;
        QString token;
        QString savedUser;
    } cases[] = {
        {"expired token", tokenWith({{QStringLiteral("exp"), qint64(1'735'689'599)}}), {}},
        {"token without expiry", tokenWith({}), {}},
        {"token that does not decode", QStringLiteral("garbage"), {}},
        {"saved user not JSON", validToken(), QStringLiteral("{not json")},
        {"saved user missing its id", validToken(), QStringLiteral(R"({"name":"x"})")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // A complete, usable session is saved first, then one piece of it is overwritten, so that
        // piece is the sole reason for the sign-out.
        signIn(user("u1"), {store("S1")}, validToken());
        await(secrets.write(c.token));
        if (!c.savedUser.isEmpty())
            preferences().setString("auth_user", c.savedUser);

        int identityChanges = 0;
        // The old run is destroyed before the new one is built. Assigning directly would construct
        // the new run while the old one still existed.
        _run.reset();
        _run = std::make_unique<ProgramRun>(*this);
        // The hook is attached before the wait for initialisation, since the sign-out under test
        // happens during start-up.
        _run->auth.setOnIdentityChange([&] { ++identityChanges; });
        ASSERT_TRUE(QTest::qWaitFor([this] { return auth().isInitialized(); }, 5000));

        EXPECT_FALSE(auth().isAuthenticated());
        EXPECT_FALSE(auth().token());
        EXPECT_FALSE(auth().user());
        EXPECT_TRUE(auth().stores().isEmpty());
        // This sign-out is silent: no message key is left for the user to see.
        EXPECT_FALSE(auth().consumeSessionMessageKey());
        EXPECT_FALSE(secrets.cached());
        for (const QString &key : kSessionKeys)
            EXPECT_FALSE(preferences().contains(key)) << key.toStdString();
        EXPECT_EQ(identityChanges, 1);
    }
}

TEST_F(SessionTest, TheTokensRolesReplaceTheSavedOnesAtStart)
{
    // The saved user is a plain cashier, so an owner role after the restart can only come from the
    // token.
    UserInfo cashier = user("u1");
    cashier.role = Role::cashier;
    cashier.setRoles({Role::cashier});
    const JsonArray ownerAdmin{QStringLiteral("OWNER"), QStringLiteral("ADMIN")};

    signIn(cashier, {},
           validToken({{QStringLiteral("role"), QStringLiteral("owner")},
                       {QStringLiteral("roles"), ownerAdmin}}));
    AuthProvider &rewritten = restart();
    EXPECT_EQ(rewritten.user()->role, Role::owner);
    EXPECT_EQ(rewritten.user()->roles(), (QList<Role>{Role::owner, Role::admin}));
    // The corrected user is also written back, so the saved copy agrees with the one in memory.
    EXPECT_EQ(UserInfo::fromJson(parseJson(preferences().getString("auth_user")->toUtf8()).toMap()),
              *rewritten.user());

    // A role the token names that is no role at all leaves the saved user as it is.
    signIn(cashier, {}, validToken({{QStringLiteral("role"), QStringLiteral("boss")}}));
    AuthProvider &kept = restart();
    EXPECT_TRUE(kept.isAuthenticated());
    EXPECT_EQ(*kept.user(), cashier);
}

TEST_F(SessionTest, SignInRunsTheIdentityHookFirstAndTheSignedInHookOnceStored)
{
    // Nobody is signed in yet, so the identity hook can tell by the user whether it runs before or
    // after the new session is set.
    AuthProvider &session = restart();
    QSignalSpy changes(&session, &AuthProvider::changed);
    QStringList steps;
    session.setOnIdentityChange([&] {
        steps.append(session.user() ? "identity with user" : "identity before any change");
    });
    // By now the token, the user and the active store are saved, but listeners have heard nothing.
    // The order is identity hook, saving, signed-in hook, changed signal.
    session.setOnSignedIn([&](QString userId) {
        steps.append("signed in " + userId);
        EXPECT_EQ(secrets.cached(), session.token());
        EXPECT_TRUE(preferences().contains("auth_user"));
        EXPECT_EQ(activeStoreId(preferences()), QString("S1"));
        EXPECT_EQ(changes.size(), 0);
        return finished();
    });

    await(session.setAuth(validToken(), user("u7"), {store("S1")}));
    EXPECT_EQ(steps, (QStringList{"identity before any change", "signed in u7"}));
    EXPECT_EQ(changes.size(), 1);
    EXPECT_TRUE(session.isAuthenticated());

    await(session.logout());
    EXPECT_EQ(steps.size(), 3);
    // On sign-out the identity hook again runs before the change, so it still sees the user who is
    // leaving.
    EXPECT_EQ(steps.last(), QString("identity with user"));
}

TEST_F(SessionTest, SignInTakesTheAssignedStoreAsItIsElseTheFirstStore)
{
    const QList<StoreInfo> two{store("S1"), store("S2")};
    // An assigned store wins even when the list lacks it: S9 becomes active although just S1 and
    // S2 are known. The first listed store is used when none is assigned.
    const struct
    {
        const char *name;
        std::optional<QString> assigned;
        QList<StoreInfo> stores;
        std::optional<QString> active;
    } cases[] = {
        {"assigned and listed", "S2", two, "S2"},
        {"assigned but not listed", "S9", two, "S9"},
        {"not assigned", std::nullopt, two, "S1"},
        {"assigned, stores not known", "S9", {}, "S9"},
        {"nothing to choose", std::nullopt, {}, std::nullopt},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The previous case's store must not linger.
        signIn(user("u1", "S1"), two);
        // Signing in over the live session has to replace S1. In the last case there is nothing to
        // choose, so the saved id must be removed as well and not left at S1.
        AuthProvider &session = signIn(user("u1", c.assigned), c.stores);
        EXPECT_EQ(session.activeStoreId(), c.active);
        EXPECT_EQ(activeStoreId(preferences()), c.active);
    }
}

TEST_F(SessionTest, SignOutForgetsTheSessionAndShowsItsMessageOnce)
{
    AuthProvider &session = signIn(user("u1"), {store("S1")});
    QSignalSpy changes(&session, &AuthProvider::changed);

    await(session.logout(QStringLiteral("auth.sessionExpired")));
    EXPECT_EQ(changes.size(), 1);
    EXPECT_FALSE(session.isAuthenticated());
    EXPECT_FALSE(session.user());
    EXPECT_FALSE(session.activeStoreId());
    EXPECT_FALSE(secrets.cached());
    // The currency of the signed-out organisation must not stay behind in the shared format
    // settings.
    EXPECT_EQ(_run->format.currency, FormatContext::defaultCurrency());
    for (const QString &key : kSessionKeys)
        EXPECT_FALSE(preferences().contains(key)) << key.toStdString();
    EXPECT_EQ(session.consumeSessionMessageKey(), QString("auth.sessionExpired"));
    // Reading the message key also clears it, and does so without another changed signal, as the
    // count below shows.
    EXPECT_FALSE(session.consumeSessionMessageKey());
    EXPECT_EQ(changes.size(), 1);
}

TEST_F(SessionTest, ATokenThatExpiresWhileRunningEndsTheSessionsRequests)
{
    AuthProvider &session = signIn(user("u1"), {store("S1")});
    backend.on("GET", "/stores", FakeResponse::json(storesJson({store("S1")})));
    // The token is still good an hour on, at its exact expiry second, and is refused one second
    // later.
    clock.advance(1h);
    EXPECT_TRUE(session.isAuthenticated());
    clock.advance(1s);
    EXPECT_FALSE(session.isAuthenticated());

    await(session.refreshStores());
    await(session.refreshUser());
    session.checkOrgCountry("BD");
    // checkOrgCountry gives back nothing to await. The marker goes out last through the same
    // client, so a request started by the calls above would show up in the count next to it.
    sendMarkerRequest(_run->client);
    EXPECT_EQ(backend.requests().size(), 1) << "the marker alone";
}

TEST_F(SessionTest, RefreshedStoresKeepTheActiveStoreWhileItIsListed)
{
    // The choice runs from the current store to the assigned one, then to the first listed, then
    // to none. In the first row S1 stays active although S2 is listed ahead of it; in the second
    // S1 is gone, so the assigned S3 beats the first listed S2.
    const struct
    {
        const char *name;
        std::optional<QString> assigned;
        QList<StoreInfo> fresh;
        std::optional<QString> active;
    } cases[] = {
        {"still listed", "S3", {store("S2"), store("S1")}, "S1"},
        {"gone, assigned one listed", "S3", {store("S2"), store("S3")}, "S3"},
        {"gone, not assigned", std::nullopt, {store("S2"), store("S3")}, "S2"},
        {"no stores left", "S3", {}, std::nullopt},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        AuthProvider &session = signIn(user("u1", c.assigned), {store("S1"), store("S2")});
        // Signing in would have activated the assigned S3, so S1 is chosen explicitly. The spy is
        // attached afterwards and counts the refresh alone.
        session.setActiveStore("S1");
        QSignalSpy changes(&session, &AuthProvider::changed);
        backend.on("GET", "/stores", FakeResponse::json(storesJson(c.fresh)));

        await(session.refreshStores());
        EXPECT_EQ(changes.size(), 1);
        EXPECT_EQ(session.stores(), c.fresh);
        EXPECT_EQ(session.activeStoreId(), c.active);
        EXPECT_EQ(activeStoreId(preferences()), c.active);
        // The saved list holds one entry per store, so its size must follow the fresh list, down
        // to 0 when no stores are left.
        EXPECT_EQ(preferences().getStringList("auth_stores")->size(), c.fresh.size());
    }
}

TEST_F(SessionTest, RefreshedStoresChangeNothingWhenTheSameOrWhenTheRequestFails)
{
    AuthProvider &session = signIn(user("u1"), {store("S1"), store("S2")});
    QSignalSpy changes(&session, &AuthProvider::changed);
    const QList<StoreInfo> before = session.stores();

    backend.on("GET", "/stores", FakeResponse::json(storesJson(before)));
    await(session.refreshStores());
    // A store with nothing but an id cannot be read. The whole refresh then counts as failed, and
    // the session does not shrink to one store.
    backend.on("GET", "/stores", FakeResponse::json(R"([{"id":"S1"}])"));
    // With the earlier answer still cached, the next refresh might not reach the backend, and the
    // count of 3 requests below would not hold.
    _run->client.cache().clear();
    await(session.refreshStores());
    backend.on("GET", "/stores", FakeResponse::error(500, "INTERNAL", "down"));
    _run->client.cache().clear();
    await(session.refreshStores());

    EXPECT_EQ(hits("GET", "/stores"), 3);
    EXPECT_EQ(changes.size(), 0);
    EXPECT_EQ(session.stores(), before);
}

TEST_F(SessionTest, SwitchingStoreStoresItBeforeListenersHearAndRefusesStrangers)
{
    AuthProvider &session = signIn(user("u1"), {store("S1"), store("S2")});
    std::optional<QString> seenByListener;
    // The listener reads the preferences and not the provider, which proves that the store was
    // saved before the signal went out.
    QObject::connect(&session, &AuthProvider::changed,
                     [&] { seenByListener = activeStoreId(preferences()); });

    session.setActiveStore("S2");
    EXPECT_EQ(session.activeStoreId(), QString("S2"));
    EXPECT_EQ(seenByListener, QString("S2"));

    seenByListener.reset();
    // A store outside the session's list is refused before anything changes: the active store, the
    // saved id and the listeners all stay as they were.
    EXPECT_THROW(session.setActiveStore("S9"), std::invalid_argument);
    EXPECT_EQ(session.activeStoreId(), QString("S2"));
    EXPECT_EQ(activeStoreId(preferences()), QString("S2"));
    EXPECT_FALSE(seenByListener);
}

TEST_F(SessionTest, ConcurrentUserRefreshesShareOneRequest)
{
    AuthProvider &session = signIn(user("u1"), {store("S1")});
    UserInfo renamed = user("u1");
    renamed.name = "Renamed";
    backend.on("GET", "/users/me", FakeResponse::json(meJson(renamed, {store("S1")})));
    // The delay keeps the first request open while the second refresh is asked for. Without it the
    // two might not overlap.
    backend.fault("GET", "/users/me", Fault::delayed(100ms));

    auto first = session.refreshUser();
    auto second = session.refreshUser();
    // The second caller is awaited first, which shows that a refresh that joined a running one
    // also completes.
    await(std::move(second));
    await(std::move(first));
    EXPECT_EQ(hits("GET", "/users/me"), 1);
    EXPECT_EQ(session.user()->name, QString("Renamed"));

    // Once it has ended, the next refresh asks again, past the response cache.
    await(session.refreshUser());
    EXPECT_EQ(hits("GET", "/users/me"), 2);
}

TEST_F(SessionTest, ARefreshedUserEmptiesTheResponseCacheOnlyWhenTheOrganisationChanged)
{
    AuthProvider &session = signIn(user("u1"), {store("S1")});
    backend.on("GET", "/stores", FakeResponse::json(storesJson({store("S1")})));
    QSignalSpy changes(&session, &AuthProvider::changed);
    // Loads "/stores" before refreshing, so the cache holds an unrelated answer whose survival
    // shows whether the refresh emptied it.
    const auto refreshTo = [&](const UserInfo &fresh) {
        backend.on("GET", "/users/me", FakeResponse::json(meJson(fresh, {store("S1")})));
        await(_run->client.get("/stores"));
        await(session.refreshUser());
    };

    UserInfo renamed = user("u1");
    renamed.name = "Renamed";
    refreshTo(renamed);
    EXPECT_EQ(changes.size(), 1);
    EXPECT_TRUE(preferences().getString("auth_user")->contains("Renamed"));
    EXPECT_EQ(_run->client.cache().size(), 2); // "/stores" and "/users/me"

    // The same user again is no change, so no signal is sent.
    refreshTo(renamed);
    EXPECT_EQ(changes.size(), 1);

    UserInfo moved = renamed;
    // A new timezone counts as a change of the organisation, so answers cached under the old one
    // are dropped. The new name above did not have that effect.
    moved.organizationTimezone = "Asia/Dhaka";
    refreshTo(moved);
    EXPECT_EQ(changes.size(), 2);
    EXPECT_EQ(_run->client.cache().size(), 0);
    EXPECT_EQ(session.user()->organizationTimezone, QString("Asia/Dhaka"));

    UserInfo otherCurrency = moved;
    otherCurrency.organizationCurrency = "BDT";
    refreshTo(otherCurrency);
    // The refreshed user's currency also has to reach the shared format settings.
    EXPECT_EQ(_run->format.currency, QString("BDT"));
}

TEST_F(SessionTest, AFailedUserRefreshIsSwallowedAndKeepsTheSession)
{
    AuthProvider &session = signIn(user("u1"), {store("S1")});
    QSignalSpy changes(&session, &AuthProvider::changed);
    // Answers with status 200 that cannot be used: an incomplete user, stores that are not a list,
    // and a body that is not an object.
    const QByteArray answers[] = {
        R"({"user":{"id":"u1"}})", // a user without its required fields
        R"({"stores":"S1"})",
        R"([1,2])",
    };
    for (const QByteArray &answer : answers) {
        SCOPED_TRACE(answer.toStdString());
        backend.on("GET", "/users/me", FakeResponse::json(answer));
        await(session.refreshUser());
    }
    backend.on("GET", "/users/me", FakeResponse::error(500, "INTERNAL", "down"));
    await(session.refreshUser());

    // Three unusable answers and one server error. The count proves that each refresh really
    // asked, so the unchanged session is not due to skipped requests.
    EXPECT_EQ(hits("GET", "/users/me"), 4);
    EXPECT_EQ(changes.size(), 0);
    EXPECT_EQ(*session.user(), user("u1"));
    EXPECT_EQ(session.stores(), QList<StoreInfo>{store("S1")});
}

TEST_F(SessionTest, AnAnswerForASessionThatEndedMeanwhileIsDropped)
{
    AuthProvider &session = signIn(user("u1"), {store("S1")});
    // The answer lists S2 where the session has S1, and it arrives 150 ms late, after the sign-out
    // below.
    backend.on("GET", "/users/me", FakeResponse::json(meJson(user("u1"), {store("S2")})));
    backend.fault("GET", "/users/me", Fault::delayed(150ms));

    auto refresh = session.refreshUser();
    await(session.logout());
    // The late answer must not bring the user or the stores back, neither in memory nor in the
    // preferences.
    await(std::move(refresh));

    EXPECT_FALSE(session.user());
    EXPECT_TRUE(session.stores().isEmpty());
    for (const QString &key : kSessionKeys)
        EXPECT_FALSE(preferences().contains(key)) << key.toStdString();
}

TEST_F(SessionTest, AnAnnouncedOrganisationCountryRefreshesTheUserOnlyWhenItDiffers)
{
    AuthProvider &session = signIn(user("u1"), {store("S1")});
    backend.on("GET", "/users/me", FakeResponse::json(meJson(user("u1"), {store("S1")})));

    session.checkOrgCountry("IN");
    // A refresh started by mistake would run unseen, so the marker request gives it the chance to
    // reach the backend before the count of 0 is checked.
    sendMarkerRequest(_run->client);
    EXPECT_EQ(hits("GET", "/users/me"), 0);

    session.checkOrgCountry("BD");
    // The refresh runs in the background with no task to await, so the test waits for the request
    // itself.
    EXPECT_TRUE(QTest::qWaitFor([&] { return hits("GET", "/users/me") == 1; }, 3000));
}

TEST_F(SessionTest, UserChangesAreStoredBeforeListenersHear)
{
    AuthProvider &session = signIn(user("u1"), {store("S1")});
    std::optional<UserInfo> seenByListener;
    QObject::connect(&session, &AuthProvider::changed, [&] {
        const auto saved = preferences().getString("auth_user");
        // Cleared first, so a signal sent while no user is saved leaves nothing here and not the
        // user from an earlier signal.
        seenByListener.reset();
        if (saved)
            seenByListener = UserInfo::fromJson(parseJson(saved->toUtf8()).toMap());
    });

    ShopTaxSettings tax;
    tax.enabled = true;
    tax.defaultRate = 7.5;
    session.applyTaxSettings(tax);
    ASSERT_TRUE(seenByListener);
    EXPECT_EQ(seenByListener->organizationTax, tax);
    EXPECT_EQ(session.user()->organizationTax, tax);

    UserInfo updated = user("u1");
    updated.organizationCurrency = "BDT";
    session.updateUser(updated);
    EXPECT_EQ(seenByListener, updated);
    EXPECT_EQ(_run->format.currency, QString("BDT"));

    await(session.logout());
    // Signing out sends a signal of its own, so the listener's value is cleared before the call
    // under test.
    seenByListener.reset();
    // With no user there is nothing to apply the settings to: no user appears and no signal is
    // sent.
    session.applyTaxSettings(tax);
    EXPECT_FALSE(session.user());
    EXPECT_FALSE(seenByListener);
}

} // namespace
