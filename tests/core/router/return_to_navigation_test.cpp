/*
 * Runs the return-target helpers against a real application router signed in as a cashier.
 * goWithReturn opens a page with the shown location in its returnTo, backTargetOr reads that
 * target or gives the fallback, and goBackOr navigates to the result, which the router's redirect
 * may still change.
 */
#include "core/router/return_to_navigation.h"

#include "core/router/app_router.h"
#include "fake_router_session.h"
#include "support/qt_printers.h"

#include <gtest/gtest.h>

#include <memory>

using namespace corvanta;
using test::FakeRouterSession;

namespace {

struct ReturnToNavigationTest : ::testing::Test
{
    FakeRouterSession session;
    std::unique_ptr<Router> router;

    void SetUp() override
    {
        // Set before the router is built, because its first location is already redirected by this
        // state.
        session.authenticated = true;
        session.roles = QList{Role::cashier};
        router.reset(createAppRouter(session));
    }

    QString shown() const { return ReturnToNavigation::currentLocation(*router).toString(); }
};

} // namespace

TEST_F(ReturnToNavigationTest, OpenedWithAReturnTargetGoesBackThere)
{
    router->go(u"/sales?date=today");
    ReturnToNavigation::goWithReturn(*router, u"/customers/c1");
    EXPECT_EQ(shown(), u"/customers/c1?returnTo=%2Fsales%3Fdate%3Dtoday");
    // Nothing is stacked: the way back lives in the location's query, not in the router's stack.
    EXPECT_FALSE(router->canPop());
    EXPECT_EQ(ReturnToNavigation::backTargetOr(*router, QStringLiteral("/customers")),
              u"/sales?date=today");

    ReturnToNavigation::goBackOr(*router, QStringLiteral("/customers"));
    EXPECT_EQ(shown(), u"/sales?date=today");
}

TEST_F(ReturnToNavigationTest, WithoutAUsableReturnTargetGoesToTheFallback)
{
    for (const char *location : {"/customers/c1", "/customers/c1?returnTo=%2F%2Fevil.example",
                                 "/customers/c1?returnTo=https%3A%2F%2Fevil.example%2Fpos"}) {
        SCOPED_TRACE(location);
        router->go(QString::fromUtf8(location));
        EXPECT_EQ(ReturnToNavigation::backTargetOr(*router, QStringLiteral("/customers")),
                  u"/customers");
        ReturnToNavigation::goBackOr(*router, QStringLiteral("/customers"));
        EXPECT_EQ(shown(), u"/customers");
    }
}

TEST_F(ReturnToNavigationTest, TheRoleRulesStillApplyToTheReturnTarget)
{
    // A cashier handed a link back into the reports lands on the till instead.
    router->go(u"/customers/c1?returnTo=%2Freports");
    // "/reports" is a local page, so it is taken as the target and "/customers" is not used. The
    // redirect then denies it to a cashier and leads to that role's own fallback.
    ReturnToNavigation::goBackOr(*router, QStringLiteral("/customers"));
    EXPECT_EQ(shown(), u"/pos");
}
