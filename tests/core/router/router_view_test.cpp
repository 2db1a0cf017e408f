/*
 * Checks that RouterView keeps its widgets in step with a Router's stack: which page is built for
 * a match, which pages live on beneath a pushed one, and how long a shell frame lasts. In all but
 * the first test a small route table replaces the application's. Replaced widgets are deleted
 * later through the event queue, so a test that expects one to be gone first delivers the
 * DeferredDelete events itself.
 */
#include "core/router/router_view.h"

#include "core/router/app_router.h"
#include "core/router/app_routes.h"
#include "core/router/router.h"
#include "core/router/scroll_memory.h"
#include "core/widgets/error_fallback.h"
#include "fake_router_session.h"
#include "support/qt_printers.h"

#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

using namespace corvanta;
using test::FakeRouterSession;

namespace {

// Finds the placeholder's label by its object name. A null page or one without that label gives an
// empty text, so a wrong page fails the comparison instead of crashing the test.
QString titleOf(const QWidget *page)
{
    const auto *label =
        page ? page->findChild<QLabel *>(QStringLiteral("placeholderTitle")) : nullptr;
    return label ? label->text() : QString();
}

// A shell that records what it was told.
class RecordingShell : public ShellFrame
{
public:
    // The counter belongs to the test, because it must outlast a shell that is deleted and built
    // again.
    explicit RecordingShell(int *built) { ++*built; }
    void showLocation(const RouteMatch &match) override { shown.append(match.fullLocation()); }
    QStringList shown;
};

QList<RouteDefinition> testRoutes()
{
    // Two routes without a shell and two inside one, so a test can move within the shell as well
    // as out of it.
    return {
        {QStringLiteral("/a"), QStringLiteral("A"), QString()},
        {QStringLiteral("/b"), QStringLiteral("B"), QString()},
        {QStringLiteral("/s/one"), QStringLiteral("One"), kAppShell},
        {QStringLiteral("/s/item/:id"), QStringLiteral("Item"), kAppShell},
    };
}

// Pages of a shell are wrapped in a ScrollMemory; this gives the page itself.
QWidget *contentOf(QWidget *page)
{
    // A page outside a shell is not wrapped and is returned as it is, and so is null.
    auto *memory = qobject_cast<ScrollMemory *>(page);
    return memory ? memory->content() : page;
}

} // namespace

TEST(RouterView, ShowsThePlaceholderOfARouteWithoutItsScreen)
{
    FakeRouterSession session;
    session.authenticated = true;
    session.roles = QList{Role::owner};
    std::unique_ptr<Router> router(createAppRouter(session));
    RouterView view(*router, nullptr);

    EXPECT_EQ(titleOf(contentOf(view.currentPage())), u"Home");
    router->go(u"/purchases/p1/pay");
    EXPECT_EQ(titleOf(contentOf(view.currentPage())), u"Purchase payment");
    router->go(u"/no-such-page");
    EXPECT_EQ(titleOf(view.currentPage()), u"Page not found");
}

TEST(RouterView, RegisteredPagesGetTheirMatchAndContext)
{
    Router router(testRoutes(), nullptr);
    QStringList built;
    router.setPage(QStringLiteral("/s/item/:id"),
                   [&built, &router](const RouteMatch &match, RouteContext &context) {
                       built.append(match.param(QStringLiteral("id")) + u' ' +
                                    match.query(u"tab", QStringLiteral("none")));
                       EXPECT_EQ(&context.router, &router);
                       EXPECT_EQ(context.app, nullptr);
                       return new QLabel(QStringLiteral("item"));
                   });
    RouterView view(router, nullptr);
    router.go(u"/s/item/42?tab=ledger");
    // Same route, other id: this is a new location, so the page is built again instead of reused.
    // Without a "tab" in the query, the default given to query() is recorded.
    router.go(u"/s/item/7");
    EXPECT_EQ(built, QStringList({"42 ledger", "7 none"}));
    EXPECT_EQ(qobject_cast<QLabel *>(contentOf(view.currentPage()))->text(), u"item");
}

TEST(RouterView, PushedPagesKeepThePageBeneath)
{
    Router router(testRoutes(), nullptr);
    RouterView view(router, nullptr);
    router.go(u"/a");
    // Turns null when the widget is deleted, which tells a page that was kept from one that was
    // rebuilt.
    const QPointer<QWidget> first = view.currentPage();
    router.push(u"/b");
    EXPECT_EQ(titleOf(view.currentPage()), u"B");
    EXPECT_FALSE(first.isNull());

    router.pop();
    EXPECT_EQ(view.currentPage(), first.data());
    // Without a shell the page itself is the view's current widget; within a shell that would be
    // the frame.
    EXPECT_EQ(view.currentWidget(), first.data());
    EXPECT_FALSE(router.canPop());
    // With a single entry left, pop changes nothing.
    router.pop();
    EXPECT_EQ(view.currentPage(), first.data());

    // Going to the shown location keeps its page; going elsewhere replaces it.
    router.go(u"/a");
    EXPECT_EQ(view.currentPage(), first.data());
    router.go(u"/b");
    // No event loop runs here, so the pending deletion of the replaced page has to be delivered by
    // hand.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(first.isNull());
}

TEST(RouterView, ShellFrameLivesWhileItsPagesAreShown)
{
    Router router(testRoutes(), nullptr);
    RouterView view(router, nullptr);
    int shellsBuilt = 0;
    QPointer<RecordingShell> shell;
    view.setShellFactory(kAppShell, [&](RouteContext &) {
        // The test only watches the shell; the view takes it over and decides when it is deleted.
        shell = new RecordingShell(&shellsBuilt);
        return shell.data();
    });

    router.go(u"/s/one");
    router.push(u"/s/item/1?x=y");
    ASSERT_TRUE(shell);
    EXPECT_EQ(view.currentWidget(), shell.data());
    EXPECT_EQ(shell->pageArea()->currentWidget(), view.currentPage());
    // The pushed page joins the one beneath it in the same frame, so one shell holds both.
    EXPECT_EQ(shell->pageArea()->count(), 2);
    router.pop();
    // The shell is told of each location shown, also of the one a pop uncovers: three entries for
    // two pages.
    EXPECT_EQ(shell->shown, QStringList({"/s/one", "/s/item/1?x=y", "/s/one"}));
    EXPECT_EQ(shellsBuilt, 1);

    router.go(u"/a");
    EXPECT_EQ(titleOf(view.currentPage()), u"A");
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(shell.isNull());

    router.go(u"/s/one");
    // The first frame went when the router left for "/a", so coming back needs a new one.
    EXPECT_EQ(shellsBuilt, 2);
}

TEST(RouterView, RedirectLoopShowsTheErrorPage)
{
    // "/a" and "/b" point at each other, so neither can settle. Other paths pass, which lets the
    // router start normally.
    Router router(testRoutes(), [](const RouteLocation &location) -> std::optional<QString> {
        if (location.path == u"/a")
            return QStringLiteral("/b");
        if (location.path == u"/b")
            return QStringLiteral("/a");
        return std::nullopt;
    });
    router.setErrorPage([](const RouteMatch &match, RouteContext &) {
        return new QLabel(QStringLiteral("error at ") + match.fullLocation());
    });
    RouterView view(router, nullptr);
    router.go(u"/a");
    EXPECT_FALSE(router.stack().last().match.route);
    // Only the beginning is compared, leaving open at which of the two paths the router gives up.
    EXPECT_TRUE(qobject_cast<QLabel *>(view.currentPage())->text().startsWith(u"error at /"));
}

// A page may navigate from its own button, or even while it is being built.
TEST(RouterView, PagesThatNavigateThemselves)
{
    Router router(testRoutes(), nullptr);
    router.setPage(QStringLiteral("/a"), [](const RouteMatch &, RouteContext &context) {
        auto *button = new QPushButton(QStringLiteral("to B"));
        // Binds the router itself and not the context, so the later click does not depend on the
        // context still existing. With the button as receiver, the connection ends with it.
        QObject::connect(button, &QPushButton::clicked, button,
                         [&router = context.router] { router.go(u"/b"); });
        return button;
    });
    router.setPage(QStringLiteral("/s/one"), [](const RouteMatch &, RouteContext &context) {
        // Navigates before this page has been handed to the view. The label returned below is out
        // of date by then and must not cover the page of "/a".
        context.router.go(u"/a");
        return new QLabel(QStringLiteral("gone at once"));
    });
    RouterView view(router, nullptr);

    router.go(u"/a");
    // go runs inside the button's own click handler, so the button must survive until that call
    // has returned; deleting it at once would pull it away beneath its own signal.
    QTest::mouseClick(qobject_cast<QPushButton *>(view.currentPage()), Qt::LeftButton);
    EXPECT_EQ(titleOf(view.currentPage()), u"B");

    router.go(u"/s/one");
    EXPECT_EQ(router.currentLocation().path, u"/a");
    EXPECT_EQ(qobject_cast<QPushButton *>(view.currentPage())->text(), u"to B");
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Only the current "/a" page is left: the earlier pages and the label that came too late are
    // gone.
    EXPECT_EQ(view.count(), 1);
}

TEST(RouterView, APageThatFailsToBuildGivesWayToTheErrorView)
{
    Router router(testRoutes(), nullptr);
    // The return type is spelled out because a body that only throws would be deduced as void,
    // which does not fit a page builder.
    router.setPage(QStringLiteral("/s/one"), [](const RouteMatch &, RouteContext &) -> QWidget * {
        throw std::runtime_error("no data");
    });
    RouterView view(router, nullptr);
    router.go(u"/s/one");
    // The exception must not leave go(); the view catches the failure and shows this widget in the
    // page's place.
    EXPECT_NE(qobject_cast<ErrorFallback *>(contentOf(view.currentPage())), nullptr);
    // The router goes on working.
    router.go(u"/a");
    EXPECT_EQ(titleOf(view.currentPage()), u"A");
}
