/*
 * Drives the application shell through its fixture: signing in with given roles, moving between
 * locations and reading back the tiles, labels and pages that result. The tests cover which pages
 * each role sees, how the sidebar reacts to session and location changes, and the order in which a
 * back request is offered to its handlers. Layout choice is checked through the static chromeFor,
 * without building a shell. Answers to confirmation dialogs are set before the back request that
 * may ask for them.
 */
#include "core/i18n/translator.h"
#include "core/layout/app_layout.h"
#include "core/layout/back_interceptor.h"
#include "core/layout/nav_tile.h"
#include "core/layout/store_switcher.h"
#include "core/layout/top_bar.h"
#include "core/services/pos_layout_prefs.h"
#include "core/widgets/confirmation_dialog.h"
#include "core/widgets/dirty_form_guard.h"

#include "support/await.h"
#include "support/shell_fixture.h"

#include <QApplication>
#include <QLabel>
#include <QPointer>

using namespace corvanta;
using namespace corvanta::test;

TEST_F(AppShellTest, SidebarShowsThePagesOfTheRoles)
{
    // The lists are compared in order, so a moved tile fails as well as a missing one. The owner's
    // list is not a plain union of the two above it: it adds pages such as /settings but has no
    // /profile.
    const struct
    {
        const char *name;
        QList<Role> roles;
        QStringList paths;
    } cases[] = {
        {"cashier",
         {Role::cashier},
         {"/home", "/pos", "/sales?date=today", "/customers", "/purchases", "/profile"}},
        {"stock manager",
         {Role::stockManager},
         {"/home", "/promotions", "/products", "/inventory", "/market-prices", "/custom-barcodes",
          "/purchases", "/suppliers", "/profile"}},
        {"owner",
         {Role::owner},
         {"/home", "/pos", "/sales?date=today", "/customers", "/promotions", "/products",
          "/inventory", "/market-prices", "/custom-barcodes", "/purchases", "/suppliers",
          "/expenses", "/reports", "/activity", "/settings"}},
        {"super admin only", {Role::superAdmin}, {"/profile"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The previous case's widgets go before the next sign-in builds its own.
        root.reset();
        startSignedIn(c.roles);
        EXPECT_EQ(sidebarPaths(), c.paths);
    }
}

TEST_F(AppShellTest, UsersWithoutRolesSeeACashiersPages)
{
    // Asks visibleNavItems directly, with no roles and no shell; the expected list equals the
    // cashier's row in the test above.
    QStringList paths;
    for (const NavItem &item : visibleNavItems({}))
        paths.append(item.path);
    EXPECT_EQ(paths, (QStringList{"/home", "/pos", "/sales?date=today", "/customers", "/purchases",
                                  "/profile"}));
}

TEST_F(AppShellTest, ASessionChangeRenamesTheAccountRowAndKeepsTheTilesWhileTheRolesStay)
{
    startSignedIn({Role::cashier});
    // A QPointer becomes null when its widget is destroyed, which shows whether the tiles were
    // kept or rebuilt.
    const QPointer<NavTile> tile = root->findChild<NavTile *>();
    ASSERT_TRUE(tile);
    UserInfo renamed = *context().auth->user();
    renamed.name = QStringLiteral("Nadia Karim");
    context().auth->updateUser(renamed);
    QCoreApplication::processEvents();
    EXPECT_TRUE(tile);
    const auto *sidebar = root->findChild<QWidget *>(QStringLiteral("sidebar"));
    EXPECT_EQ(sidebar->findChild<QLabel *>(QStringLiteral("navUserName"))->text(),
              QStringLiteral("Nadia Karim"));
    EXPECT_EQ(sidebar->findChild<QLabel *>(QStringLiteral("navAvatar"))->text(),
              QStringLiteral("N"));

    // With other roles the old tile must be gone. /products is a good probe because a stock
    // manager has it and a cashier does not.
    renamed.setRoles({Role::stockManager});
    context().auth->updateUser(renamed);
    QCoreApplication::processEvents();
    EXPECT_FALSE(tile);
    EXPECT_TRUE(sidebarPaths().contains(QStringLiteral("/products")));
}

TEST_F(AppShellTest, ActiveTileFollowsTheLocation)
{
    startSignedIn({Role::owner});
    // A single sale has no tile of its own, so the sales tile must light up, although its path
    // carries a query that this location lacks.
    go(QStringLiteral("/sales/8f14e45f-ceea-467a-9f0e-0b3a7f4e2c11"));
    // Collecting every active tile, not just looking for the expected one, makes a second lit tile
    // fail the test.
    QStringList active;
    for (const NavTile *tile : root->findChildren<NavTile *>()) {
        if (tile->isActive())
            active.append(tile->item().path);
    }
    EXPECT_EQ(active, QStringList{QStringLiteral("/sales?date=today")});
    go(QStringLiteral("/customers"));
    active.clear();
    for (const NavTile *tile : root->findChildren<NavTile *>()) {
        if (tile->isActive())
            active.append(tile->item().path);
    }
    EXPECT_EQ(active, QStringList{QStringLiteral("/customers")});
}

// Follows the order of a back request: interceptors from newest to oldest, then the dirty form
// guard, then the page's back target, and the landing page when there is none. On the landing page
// itself the user is asked about leaving.
TEST_F(AppShellTest, BackWalksInterceptorsDirtyFormsTargetsAndTheLandingPage)
{
    AppLayout &shell = startSignedIn({Role::owner});
    go(QStringLiteral("/products/new"));
    await(shell.handleBack());
    EXPECT_EQ(location(), QStringLiteral("/products"));

    go(QStringLiteral("/sales"));
    QStringList asked;
    bool newerTakes = true;
    // Both interceptors record that they were asked. This older one always declines, so it shows
    // up in the list only when the newer one has declined too.
    new BackInterceptor(currentPage(shell), [&] {
        asked << QStringLiteral("older");
        return false;
    });
    new BackInterceptor(currentPage(shell), [&] {
        asked << QStringLiteral("newer");
        return newerTakes;
    });
    // The newer interceptor returns true and ends the request: the older is not asked and the
    // location stays.
    await(shell.handleBack());
    EXPECT_EQ(asked, QStringList{QStringLiteral("newer")});
    EXPECT_EQ(location(), QStringLiteral("/sales"));
    newerTakes = false;
    asked.clear();

    bool dirty = true;
    // The interceptors remain on the page but now both decline, so the request gets as far as this
    // guard.
    new DirtyFormGuard(currentPage(shell), [&] { return dirty; });
    ConfirmationDialog::setNextAnswer(false);
    await(shell.handleBack());
    EXPECT_EQ(asked, (QStringList{QStringLiteral("newer"), QStringLiteral("older")}));
    EXPECT_EQ(location(), QStringLiteral("/sales")) << "the user keeps editing";
    // The form is still dirty; only the answer differs, and now the page may be left.
    ConfirmationDialog::setNextAnswer(true);
    await(shell.handleBack());
    EXPECT_EQ(location(), QStringLiteral("/home")) << "no back target: the landing page";

    ConfirmationDialog::setNextAnswer(false);
    await(shell.handleBack());
    EXPECT_EQ(location(), QStringLiteral("/home"));
    EXPECT_TRUE(root->isVisible()) << "the exit question was declined";
}

TEST_F(AppShellTest, BackWithAnOpenSheetClosesOnlyTheSheet)
{
    AppLayout &shell = startSignedIn({Role::owner});
    go(QStringLiteral("/customers"));
    // The key goes to the focused widget, as real typing would, or to the root when nothing has
    // the focus.
    QWidget *focus = QApplication::focusWidget();
    QTest::keyClick(focus ? focus : root.get(), Qt::Key_Question, Qt::ShiftModifier);
    auto *help = root->findChild<QWidget *>(QStringLiteral("shortcutHelp"));
    ASSERT_NE(help, nullptr);
    ASSERT_TRUE(help->isVisible());
    // The location check below shows that the open sheet used up the whole request.
    await(shell.handleBack());
    EXPECT_FALSE(help->isVisible());
    EXPECT_EQ(location(), QStringLiteral("/customers"));
}

TEST_F(AppShellTest, NavigationByWidthAndTillLayout)
{
    // The rows sit on both sides of two width limits. With the grid till, 1024 has a sidebar and
    // 1023 does not. The mobile choice counts only below 768: at 768 "drawer" still gives the
    // bottom bar, at 767 it gives the drawer. The counter and big tills have no sidebar even at
    // 1280.
    const struct
    {
        int width;
        const char *till;
        const char *mobile;
        bool sidebar, collapsed, bottom, drawer;
        TopbarVariant topbar;
    } cases[] = {
        {1280, "grid", "bar", true, false, false, false, TopbarVariant::full},
        {1024, "grid", "bar", true, false, false, false, TopbarVariant::full},
        {1024, "cart", "bar", true, true, false, false, TopbarVariant::full},
        {1280, "counter", "bar", false, false, false, true, TopbarVariant::slim},
        {1280, "big", "bar", false, false, true, false, TopbarVariant::compact},
        {1023, "grid", "bar", false, false, true, false, TopbarVariant::full},
        {768, "counter", "drawer", false, false, true, false, TopbarVariant::slim},
        {767, "grid", "bar", false, false, true, false, TopbarVariant::full},
        {767, "grid", "drawer", false, false, false, true, TopbarVariant::full},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " " + c.till + " " + c.mobile);
        const AppLayout::Chrome chrome = AppLayout::chromeFor(c.width, QString::fromLatin1(c.till),
                                                              QString::fromLatin1(c.mobile));
        EXPECT_EQ(chrome.sidebar, c.sidebar);
        // The collapsed flag is compared only where a sidebar is expected, so the rows without one
        // leave its value open.
        if (c.sidebar) {
            EXPECT_EQ(chrome.sidebarCollapsed, c.collapsed);
        }
        EXPECT_EQ(chrome.bottomNav, c.bottom);
        EXPECT_EQ(chrome.drawer, c.drawer);
        EXPECT_EQ(chrome.topbar, c.topbar);
    }
}

// The phone drawer carries the store switcher in its dark form, filling its header row; the top
// bar's stays light.
TEST_F(AppShellTest, ThePhoneDrawersStoreSwitcherIsItsDarkForm)
{
    startSignedIn({Role::owner}, {400, 800},
                  {store(QStringLiteral("s1")), store(QStringLiteral("s2"))});
    context().posLayoutPrefs->setMobileLayout(QStringLiteral("drawer"));
    QWidget *menu = nullptr;
    // The menu button is looked up anew on each poll, since it may appear only some time after the
    // layout preference changes.
    ASSERT_TRUE(QTest::qWaitFor([&] {
        menu = root->findChild<QWidget *>(QStringLiteral("topbarMenu"));
        return menu && menu->isVisible();
    }));
    QTest::mouseClick(menu, Qt::LeftButton);
    QWidget *drawer = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] {
        drawer = root->findChild<QWidget *>(QStringLiteral("navDrawer"));
        return drawer && drawer->isVisible();
    }));
    auto *switcher = drawer->findChild<StoreSwitcher *>();
    ASSERT_NE(switcher, nullptr);
    // Only the dark form wears its chevron at a phone's width.
    EXPECT_NE(switcher->findChild<QWidget *>(QStringLiteral("storeChevron")), nullptr);
}
