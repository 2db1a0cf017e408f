/*
 * Presses page-wide keys on a series of routes and checks their effect: F5 has to cause new
 * backend requests, the slash has to focus the page's search field, and Alt+Left has to lead to
 * the expected parent page. A test signs in and dismisses the announcement once, then navigates
 * from route to route within the same window. The refresh and search tests wait until the loaders
 * are gone before pressing, so that the key meets a finished page.
 */
#include "core/keyboard/page_actions.h"
#include "core/layout/app_layout.h"
#include "core/widgets/page_loader.h"

#include "support/shell_fixture.h"

#include <QApplication>
#include <QLineEdit>

using namespace corvanta;
using namespace corvanta::test;

namespace {

// The keys that every page with a header or a search field answers, pressed as a user presses
// them: on the window, with no text field holding the focus.
class PageKeysTest : public AppShellTest
{
protected:
    void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        // A text field with the focus would take the slash as a character and the arrow as a
        // cursor movement.
        if (QWidget *focus = QApplication::focusWidget())
            focus->clearFocus();
        QTest::keyClick(root.get(), key, modifiers);
    }

    // The page has drawn its first answer (or its failure): no loader stands in for it.
    void waitSettled(AppLayout &shell)
    {
        (void)QTest::qWaitFor(
            [&] {
                // Loaders are searched at every depth of the page. The wait's result is dropped,
                // so a page still loading after five seconds shows up in the caller's checks.
                for (const PageLoader *loader : currentPage(shell)->findChildren<PageLoader *>()) {
                    if (loader->isVisible())
                        return false;
                }
                return true;
            },
            5000);
    }
};

TEST_F(PageKeysTest, RefreshOnEveryHeaderPageAsksTheBackendAgain)
{
    AppLayout &shell = startSignedIn({Role::owner}, {1000, 900});
    dismissAnnouncement();
    const char *routes[] = {
        "/sales",    "/activity",        "/purchases",      "/suppliers",       "/customers",
        "/expenses", "/inventory",       "/products",       "/custom-barcodes", "/promotions",
        "/reports",  "/settings/stores", "/settings/users", "/support",
    };
    for (const char *route : routes) {
        SCOPED_TRACE(route);
        go(QString::fromLatin1(route));
        waitSettled(shell);
        // The header offers the key below the width where its button shows.
        ASSERT_TRUE(PageActions::handlerFor(PageActionKind::refresh));
        // Counted just before the key, so that the requests of the page's first load do not pass
        // for the refresh.
        const qsizetype before = backend.requests().size();
        press(Qt::Key_F5);
        EXPECT_TRUE(QTest::qWaitFor([&] { return backend.requests().size() > before; }, 5000));
    }
}

TEST_F(PageKeysTest, SlashPutsTheFocusIntoTheSearchOfEveryListPage)
{
    AppLayout &shell = startSignedIn({Role::owner});
    dismissAnnouncement();
    const char *routes[] = {
        "/sales",     "/activity", "/purchases",       "/suppliers",  "/customers",     "/expenses",
        "/inventory", "/products", "/custom-barcodes", "/promotions", "/market-prices",
    };
    for (const char *route : routes) {
        SCOPED_TRACE(route);
        go(QString::fromLatin1(route));
        waitSettled(shell);
        press(Qt::Key_Slash);
        // The cast gives null both when nothing has the focus and when another kind of widget has
        // it.
        auto *focused = qobject_cast<QLineEdit *>(QApplication::focusWidget());
        ASSERT_NE(focused, nullptr);
        EXPECT_EQ(focused->objectName(), QStringLiteral("searchInput"));
        EXPECT_TRUE(currentPage(shell)->isAncestorOf(focused));
        EXPECT_TRUE(focused->text().isEmpty()) << "the key is not typed into the field";
    }
}

TEST_F(PageKeysTest, TheBackKeyFollowsTheHeadersBackButton)
{
    startSignedIn({Role::owner}, {600, 900});
    dismissAnnouncement();
    // In the last case %2F decodes to a slash, so returnTo names /pos and the key leads there, not
    // to the list of products.
    const struct
    {
        const char *from;
        const char *to;
    } cases[] = {
        {"/settings/stores", "/settings"},
        {"/settings/users", "/settings"},
        {"/sales/s-404", "/sales"},
        {"/settings/printers", "/settings"},
        {"/products/new?returnTo=%2Fpos", "/pos"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.from);
        go(QString::fromLatin1(c.from));
        ASSERT_TRUE(PageActions::handlerFor(PageActionKind::back));
        press(Qt::Key_Left, Qt::AltModifier);
        EXPECT_TRUE(QTest::qWaitFor([&] { return location() == QString::fromLatin1(c.to); }, 3000))
            << location().toStdString();
    }
}

} // namespace
