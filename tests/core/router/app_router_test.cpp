/*
 * Checks the application's redirect rules at two levels: appRedirect called directly with a fake
 * session and a path, and a whole Router from createAppRouter whose stack is read after go, push
 * and session changes. The fixture holds one fake session that its router reads. A test sets that
 * session before start(), because building the router already settles a first location. Writing
 * the fake's fields moves nothing by itself; the shown page follows at the next navigation, or
 * when a signal the router listens to goes out.
 */
#include "core/router/app_router.h"

#include "core/router/app_routes.h"
#include "core/router/route_access.h"
#include "fake_router_session.h"
#include "support/qt_printers.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <memory>

using namespace corvanta;
using test::FakeRouterSession;

namespace {

QString shownPath(const Router &router)
{
    return router.currentLocation().path;
}

struct AppRouterTest : ::testing::Test
{
    // Declared before the router so that it outlives it: members are destroyed in reverse order,
    // and the router is built on this session.
    FakeRouterSession session;
    std::unique_ptr<Router> router;

    void start() { router.reset(createAppRouter(session)); }
};

} // namespace

TEST(AppRedirect, BySessionState)
{
    const struct
    {
        bool initialized;
        bool authenticated;
        std::optional<QList<Role>> roles;
        const char *path;
        // Null means the path is let through, and becomes nullopt in the comparison below.
        const char *redirect;
    } cases[] = {
        // Loading: the splash page, and only it.
        {false, false, std::nullopt, "/", "/splash"},
        {false, true, QList{Role::owner}, "/home", "/splash"},
        {false, false, std::nullopt, "/splash", nullptr},
        // Signed out: the signed-out pages, "/onboarding" for everything else.
        {true, false, std::nullopt, "/splash", "/onboarding"},
        {true, false, std::nullopt, "/home", "/onboarding"},
        {true, false, std::nullopt, "/nowhere", "/onboarding"},
        {true, false, std::nullopt, "/onboarding", nullptr},
        {true, false, std::nullopt, "/login", nullptr},
        {true, false, std::nullopt, "/register", nullptr},
        {true, false, std::nullopt, "/forgot-password", nullptr},
        // Signed in: the landing page instead of a signed-out page.
        {true, true, QList{Role::owner}, "/login", "/home"},
        {true, true, QList{Role::admin}, "/splash", "/home"},
        {true, true, QList{Role::cashier}, "/onboarding", "/pos"},
        {true, true, QList{Role::stockManager}, "/register", "/products"},
        {true, true, QList{Role::superAdmin}, "/forgot-password", "/profile"},
        // A valid token without a loaded user counts as a cashier.
        {true, true, std::nullopt, "/login", "/pos"},
        {true, true, std::nullopt, "/reports", "/pos"},
        // The fallback page instead of a part the roles may not open.
        {true, true, QList{Role::owner}, "/profile", "/pos"},
        {true, true, QList{Role::cashier}, "/reports", "/pos"},
        {true, true, QList{Role::stockManager}, "/pos", "/products"},
        {true, true, QList{Role::cashier}, "/settings/section/devices", "/pos"},
        {true, true, QList{Role::superAdmin}, "/profile", "/profile"},
        {true, true, QList{Role::owner}, "/settings/section/profile", nullptr},
        // The pay screen itself sends a cashier back once it has loaded.
        {true, true, QList{Role::cashier}, "/purchases/p1/pay", nullptr},
        {true, true, QList{Role::cashier}, "/purchases/new", nullptr},
        // What no row governs stays, to show the route error page.
        {true, true, QList{Role::cashier}, "/productsX", nullptr},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.path) + (c.authenticated ? " signed in" : " signed out") +
                     (c.initialized ? "" : " loading"));
        FakeRouterSession session;
        session.initialized = c.initialized;
        session.authenticated = c.authenticated;
        session.roles = c.roles;
        const std::optional<QString> redirect = appRedirect(session, QString::fromUtf8(c.path));
        // A redirect to the path already asked for is still a redirect: a super admin at
        // "/profile" is denied by the table and gets the fallback, which is "/profile" again, not
        // nullopt.
        EXPECT_EQ(redirect,
                  c.redirect ? std::optional(QString::fromUtf8(c.redirect)) : std::nullopt);
    }
}

TEST(AppRedirect, RolesOfTheSession)
{
    FakeRouterSession session;
    // The fake starts without roles, which yields the cashier role and not an empty list.
    EXPECT_EQ(sessionRoles(session), QStringList{"CASHIER"});
    session.roles = QList{Role::stockManager, Role::superAdmin};
    // The texts are the ones canAccessRoute compares exactly, in the order the session lists its
    // roles.
    EXPECT_EQ(sessionRoles(session), QStringList({"STOCK_MANAGER", "SUPER_ADMIN"}));
}

TEST_F(AppRouterTest, SplashUntilLoadedThenFollowsTheSession)
{
    session.initialized = false;
    start();
    EXPECT_EQ(shownPath(*router), u"/splash");

    // The field alone would leave the splash page up; the signal is what makes the router ask
    // again.
    session.initialized = true;
    Q_EMIT session.changed();
    EXPECT_EQ(shownPath(*router), u"/onboarding");

    router->push(u"/login");
    EXPECT_EQ(shownPath(*router), u"/login");
    EXPECT_TRUE(router->canPop());

    // signIn sets both fields before it emits, so the redirect run by the signal already sees a
    // cashier and turns "/login" into "/pos". The page beneath the pushed one goes too, hence
    // nothing is left to pop.
    session.signIn({Role::cashier});
    EXPECT_EQ(shownPath(*router), u"/pos");
    EXPECT_FALSE(router->canPop());

    router->go(u"/sales/s1?from=home");
    // Compares the whole text, since an allowed location must keep its query through the redirect
    // check.
    EXPECT_EQ(router->currentLocation().toString(), u"/sales/s1?from=home");

    session.signOut();
    EXPECT_EQ(shownPath(*router), u"/onboarding");
}

TEST_F(AppRouterTest, ADeniedLocationNeverShows)
{
    session.authenticated = true;
    session.roles = QList{Role::stockManager};
    start();
    // The test has not navigated yet: the first location was already redirected to the landing
    // page of a stock manager.
    EXPECT_EQ(shownPath(*router), u"/products");

    // Attached after the first location has settled, so it counts only what the two refused moves
    // below cause.
    QSignalSpy changes(router.get(), &Router::stackChanged);
    router->go(u"/pos?addBarcode=123");
    EXPECT_EQ(shownPath(*router), u"/products");
    // Sent back where it already is: nothing moved.
    EXPECT_EQ(changes.count(), 0);

    // A push that is redirected to the location already on top adds no second entry, so the stack
    // stays at 1.
    router->push(u"/reports");
    EXPECT_EQ(router->stack().size(), 1);
    EXPECT_EQ(changes.count(), 0);
}

TEST_F(AppRouterTest, ExpiredTokenLeadsToOnboardingAtTheNextRedirect)
{
    session.authenticated = true;
    session.roles = QList{Role::owner};
    start();
    router->go(u"/reports");
    EXPECT_EQ(shownPath(*router), u"/reports");

    session.authenticated = false; // the token's expiry passed; nothing notified
    EXPECT_EQ(shownPath(*router), u"/reports");
    // An owner may open "/sales", but go runs the redirect first, and that now reads a signed-out
    // session.
    router->go(u"/sales");
    EXPECT_EQ(shownPath(*router), u"/onboarding");
}

TEST_F(AppRouterTest, StoreChangesRerunTheRedirect)
{
    session.authenticated = true;
    session.roles = QList{Role::admin};
    start();
    FakeRouterSession storeHolder; // stands in for any other change-notifying source
    // The router does not read this object's state; its signal is merely one more trigger for
    // asking the real session again.
    router->refreshOn(&storeHolder, &RouterSession::changed);
    router->go(u"/settings");

    // Changed without session.changed(), so the move from "/settings" to "/pos" can come only from
    // storeHolder's signal.
    session.roles = QList{Role::cashier};
    Q_EMIT storeHolder.changed();
    EXPECT_EQ(shownPath(*router), u"/pos");
}

TEST_F(AppRouterTest, EveryRouteOfTheTableIsMatchedInOrder)
{
    session.authenticated = true;
    // An admin may open each part used below, so no redirect can hide a wrong match.
    session.roles = QList{Role::admin};
    start();
    const struct
    {
        const char *location;
        const char *route;
        // Empty for a route without an ":id" segment.
        const char *id;
    } cases[] = {
        {"/products/new?barcode=1", "/products/new", ""},
        {"/products/p%2F1/edit", "/products/:id/edit", "p/1"},
        {"/purchases/new?productIds=a,b", "/purchases/new", ""},
        {"/purchases/p1", "/purchases/:id", "p1"},
        {"/purchases/p1/pay", "/purchases/:id/pay", "p1"},
        {"/suppliers/s1", "/suppliers/:id", "s1"},
        {"/settings/section/devices", "/settings/section/:id", "devices"},
        {"/support/t9", "/support/:id", "t9"},
    };
    // Order decides where two patterns fit: "/purchases/new" would also match "/purchases/:id"
    // with the id "new". The path is split before it is decoded, so "p%2F1" stays one segment and
    // gives the id "p/1".
    for (const auto &c : cases) {
        SCOPED_TRACE(c.location);
        router->go(QString::fromUtf8(c.location));
        const RouteMatch &shown = router->stack().last().match;
        // Must stop the test here, because the next lines dereference the route.
        ASSERT_TRUE(shown.route);
        EXPECT_EQ(shown.route->path, QString::fromUtf8(c.route));
        EXPECT_EQ(shown.route->shell, kAppShell);
        EXPECT_EQ(shown.param(QStringLiteral("id")), QString::fromUtf8(c.id));
    }

    for (const RouteDefinition &route : appRoutes()) {
        SCOPED_TRACE(route.path.toStdString());
        EXPECT_FALSE(route.title.isEmpty());
        // Puts a plain segment in place of the parameter, so "/products/:id/edit" is tried as
        // "/products/x/edit". The copy is needed because replace() edits in place and the route is
        // const.
        EXPECT_TRUE(isAppRoutePath(
            QString(route.path).replace(QStringLiteral(":id"), QStringLiteral("x"))));
    }

    // An empty id, a trailing slash, another letter case and a longer word each match no route.
    // The router keeps such a path as it was given and leaves the match without a route.
    for (const char *unmatched : {"/products//edit", "/products/", "/Products", "/productsX"}) {
        SCOPED_TRACE(unmatched);
        router->go(QString::fromUtf8(unmatched));
        EXPECT_EQ(shownPath(*router), QString::fromUtf8(unmatched));
        EXPECT_FALSE(router->stack().last().match.route);
    }
}
