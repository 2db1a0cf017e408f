/*
 * Checks which parts of a page header appear for given options and window widths, and what its
 * back and refresh actions do. Each test fills in PageHeader::Options, lets header() build the
 * widget at a chosen width, and then looks up child widgets by object name or type. Actions are
 * run in three ways: by a click on the button, through the callable the header hands out, and
 * through PageActions as the keyboard would. The fixture's router, cache and fake reload record
 * the effect.
 */
#include "core/widgets/page_header.h"

#include "core/i18n/translator.h"
#include "core/keyboard/page_actions.h"
#include "core/network/api_cache_manager.h"
#include "core/router/route_definition.h"
#include "core/router/router.h"
#include "core/widgets/app_refresh_action.h"

#include "fake_reload.h"
#include "support/manual_clock.h"
#include "support/qt_printers.h"
#include "widget_window.h"

#include <QLabel>
#include <QPushButton>
#include <QToolButton>

#include <gtest/gtest.h>

namespace corvanta::test {
namespace {

class PageHeaderTest : public ::testing::Test
{
protected:
    // Sets the width before the header is built, so it starts out in the layout for that width.
    // The options come in by value, so a test can change its own copy and build another header
    // from it.
    PageHeader *header(PageHeader::Options options, int width = 1280)
    {
        _window.resizeTo(width);
        return _window.add(new PageHeader(_translator, _cache, std::move(options)));
    }

    static PageHeader::Options titled()
    {
        PageHeader::Options options;
        options.title = QStringLiteral("Products");
        return options;
    }

    // A null widget counts as not shown, so a check for absence passes both for a part that was
    // never made and for one that is hidden.
    static bool shows(const QWidget *widget) { return widget && widget->isVisible(); }

    QString shownPath() const { return _router.currentLocation().path; }

    // The order of these members matters: the cache is built from the clock, and the window comes
    // last so that it is destroyed before the translator and cache its headers were built with.
    ManualClock _clock;
    Router _router{{{QStringLiteral("/products"), QStringLiteral("Products"), QString()},
                    {QStringLiteral("/detail"), QStringLiteral("Detail"), QString()}},
                   nullptr};
    ApiCacheManager _cache{_clock};
    Translator _translator;
    FakeReload _reload;
    WidgetWindow _window{{1280, 300}};
};

TEST_F(PageHeaderTest, WithoutActionsOrRefreshThereIsNoActionsArea)
{
    PageHeader *page = header(titled());
    EXPECT_FALSE(shows(page->findChild<QWidget *>(QStringLiteral("pageHeaderActions"))));
    // Both actions are callables that test as false when there is nothing to run, so a caller must
    // check them before calling.
    EXPECT_FALSE(page->backAction());
    EXPECT_FALSE(page->refreshAction());
}

TEST_F(PageHeaderTest, TheRefreshButtonShowsFromLargeWindowsButTheKeyWorksAtEveryWidth)
{
    PageHeader::Options options = titled();
    options.onRefresh = _reload.operation();
    // The button is missing at 1000 and there at 1024, so the limit lies between the two.
    PageHeader *page = header(options, 1000);
    EXPECT_FALSE(shows(page->findChild<AppRefreshAction *>()));

    ApiResponse answer;
    answer.statusCode = 200;
    answer.data = JsonValue(QStringLiteral("cached"));
    // Gives the cache something to lose. The test never advances the manual clock, so when the
    // entry is gone afterwards it was dropped by the refresh and did not grow too old.
    _cache.putResponse(QStringLiteral("k"), answer, std::nullopt);
    ASSERT_TRUE(page->refreshAction());
    page->refreshAction()();
    EXPECT_EQ(_reload.started, 1);
    EXPECT_FALSE(_cache.getEntry(QStringLiteral("k"), std::chrono::hours(1)))
        << "the reload must not be served from the cache";
    Q_EMIT _reload.finish();

    _window.resizeTo(1024);
    EXPECT_TRUE(shows(page->findChild<AppRefreshAction *>()));
}

TEST_F(PageHeaderTest, BackNeedsABackTarget)
{
    PageHeader::Options options = titled();
    int ownBacks = 0;
    options.onBack = [&ownBacks] { ++ownBacks; };
    PageHeader *without = header(options);
    // A callback alone makes no button: without backTo, onBack is ignored.
    EXPECT_EQ(without->findChild<QToolButton *>(QStringLiteral("pageBack")), nullptr);
    EXPECT_FALSE(without->backAction());

    options.backTo = QStringLiteral("/products");
    PageHeader *with = header(options);
    QTest::mouseClick(with->findChild<QToolButton *>(QStringLiteral("pageBack")), Qt::LeftButton);
    with->backAction()();
    // One from the click and one from the direct call: both ways lead to the host's callback,
    // which replaces the default.
    EXPECT_EQ(ownBacks, 2);

    // The default back goes to the back target without the host doing anything.
    options.onBack = nullptr;
    options.router = &_router;
    PageHeader *plain = header(options);
    _router.go(u"/detail");
    plain->backAction()();
    EXPECT_EQ(shownPath(), QStringLiteral("/products"));
    // Leaves the back target again, as otherwise the second way back would find the path already
    // at /products and prove nothing.
    _router.go(u"/detail");
    QTest::mouseClick(plain->findChild<QToolButton *>(QStringLiteral("pageBack")), Qt::LeftButton);
    EXPECT_EQ(shownPath(), QStringLiteral("/products"));

    // A back button with nowhere to go is refused where the page is made, not found dead later.
    options.router = nullptr;
    // At this point backTo is still set while both onBack and the router are null.
    EXPECT_THROW(header(options), std::invalid_argument);
}

TEST_F(PageHeaderTest, TheBackAndRefreshKeysRunTheHeadersActionsAtEveryWidth)
{
    PageHeader::Options options = titled();
    options.onRefresh = _reload.operation();
    options.backTo = QStringLiteral("/products");
    options.router = &_router;
    PageHeader *page = header(options, 500);
    _router.go(u"/detail");

    // The run names no header: the one on the page has to have offered its actions by itself. At a
    // width of 500 the refresh button is not shown, yet the reload starts.
    ASSERT_TRUE(PageActions::run(PageActionKind::refresh));
    EXPECT_EQ(_reload.started, 1);
    Q_EMIT _reload.finish();
    ASSERT_TRUE(PageActions::run(PageActionKind::back));
    EXPECT_EQ(shownPath(), QStringLiteral("/products"));

    // A header without a back target or a reload leaves both keys to the shell.
    delete page;
    // The first header had to be deleted before this one, or its actions could still answer the
    // two runs below.
    header(titled(), 1280);
    EXPECT_FALSE(PageActions::run(PageActionKind::back));
    EXPECT_FALSE(PageActions::run(PageActionKind::refresh));
}

TEST_F(PageHeaderTest, TheSecondLineShowsOnlyOnWideWindowsAndNotWhenCompact)
{
    PageHeader::Options options = titled();
    options.subtitle = QStringLiteral("All products");
    options.description = new QLabel(QStringLiteral("Described"));
    options.description->setObjectName(QStringLiteral("described"));
    // With both a description and a subtitle given, the description takes the second line and no
    // subtitle label is made.
    PageHeader *page = header(options, 800);
    EXPECT_TRUE(shows(page->findChild<QLabel *>(QStringLiteral("described"))));
    EXPECT_EQ(page->findChild<QLabel *>(QStringLiteral("pageSubtitle")), nullptr);
    _window.resizeTo(700);
    EXPECT_FALSE(shows(page->findChild<QLabel *>(QStringLiteral("described"))));

    PageHeader::Options compact = titled();
    compact.subtitle = QStringLiteral("All products");
    compact.compact = true;
    EXPECT_FALSE(shows(header(compact, 1280)->findChild<QLabel *>(QStringLiteral("pageSubtitle"))));
}

TEST_F(PageHeaderTest, NarrowWindowsPutTheActionsUnderTheTitleUnlessCompact)
{
    for (const bool compact : {false, true}) {
        SCOPED_TRACE(compact);
        PageHeader::Options options = titled();
        options.compact = compact;
        options.actions = new QPushButton(QStringLiteral("Add"));
        PageHeader *page = header(options, 600);
        QWidget *area = page->findChild<QWidget *>(QStringLiteral("pageHeaderActions"));
        const QLabel *title = page->findChild<QLabel *>(QStringLiteral("pageTitle"));
        // The bottom edge of the title in the header's coordinates, as the mark to hold the top of
        // the actions area against.
        const int titleBottom = title->mapTo(page, QPoint(0, title->height())).y();
        // Comparing the two booleans checks both directions: the area must start below the title
        // when not compact, and must not when compact.
        EXPECT_EQ(area->y() >= titleBottom, !compact);
    }
}

TEST_F(PageHeaderTest, RightToLeftPutsTheRefreshSquareAfterTheActions)
{
    // Set before the header is made, so that it is built as a child of a right-to-left host.
    _window.host().setLayoutDirection(Qt::RightToLeft);
    PageHeader::Options options = titled();
    options.onRefresh = _reload.operation();
    options.actions = new QPushButton(QStringLiteral("Add"));
    PageHeader *page = header(options);
    const auto *refresh = page->findChild<AppRefreshAction *>();
    ASSERT_TRUE(shows(refresh));
    // x() counts from the left in either direction, so this puts the refresh button to the right
    // of the actions.
    EXPECT_GT(refresh->x(), options.actions->x() + options.actions->width());
    EXPECT_EQ(refresh->height(), refresh->width());
}

} // namespace
} // namespace corvanta::test
