/*
 * Checks how moves between pages are classified and how a list's scroll offset is kept and
 * restored. PageJourney names the kind of each arrival, ScrollOffsets stores offsets by full
 * location, and the fixture lets both work through a real Router and RouterView, where a back move
 * brings the saved offset back. A page looks for its list in a queued event and its rows may come
 * later still, so the tests deliver events or wait before they rely on the scroll bar.
 */
#include "core/router/transitions.h"

#include "core/router/app_routes.h"
#include "core/router/router.h"
#include "core/router/router_view.h"
#include "core/router/scroll_memory.h"
#include "support/await.h"
#include "support/qt_printers.h"

#include <QCoreApplication>
#include <QListWidget>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

#include <gtest/gtest.h>

using namespace corvanta;

TEST(PageJourney, MovesBetweenLocations)
{
    const struct
    {
        const char *from;
        const char *to;
        PageMove move;
    } cases[] = {
        {"/products", "/products/new", PageMove::deeper},
        {"/products/new", "/products", PageMove::back},
        {"/products", "/customers", PageMove::lateral},
        {"/purchases/p1", "/purchases/p1/pay", PageMove::deeper},
        {"/purchases/p1/pay", "/purchases/p1", PageMove::back},
        {"/purchases/p1/pay", "/purchases", PageMove::lateral},
        {"/reports/product-sales?period=week", "/reports?period=week", PageMove::back},
        {"/customers/c1?returnTo=%2Fpos", "/pos", PageMove::back},
        {"/pos", "/customers/c1?returnTo=%2Fpos", PageMove::deeper},
        {"/sales", "/sales?date=today", PageMove::lateral},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.from) + " -> " + c.to);
        // A move is back when it lands on the back target of the page it leaves, and deeper when
        // the same holds the other way round. From "/purchases/p1/pay" that target is
        // "/purchases/p1", so jumping to "/purchases" is lateral.
        EXPECT_EQ(PageJourney::classify(QString::fromUtf8(c.from), QString::fromUtf8(c.to)),
                  c.move);
    }
}

TEST(PageJourney, FirstArrivalIsLateralAndARebuildChangesNothing)
{
    PageJourney journey;
    journey.arriveAt(QStringLiteral("/products/new"));
    EXPECT_EQ(journey.move(), PageMove::lateral);
    journey.arriveAt(QStringLiteral("/products"));
    EXPECT_EQ(journey.move(), PageMove::back);
    // Arriving where the journey already stands keeps the last move; counted as a new one, it
    // would turn back into lateral.
    journey.arriveAt(QStringLiteral("/products"));
    EXPECT_EQ(journey.move(), PageMove::back);
    EXPECT_TRUE(journey.isArriving(QStringLiteral("/products")));
    EXPECT_FALSE(journey.isArriving(QStringLiteral("/products/new")));
}

TEST(ScrollOffsets, KeepsTheNewestFortyLocations)
{
    ScrollOffsets offsets;
    // Of these 45 saves, the 40 newest remain: "/sales/5" to "/sales/44".
    for (int i = 0; i < 45; ++i)
        offsets.save(QStringLiteral("/sales/%1").arg(i), i * 10);
    // Saving again makes "/sales/5" the newest entry, and the negative offset is stored as 0. The
    // next save is therefore one too many for "/sales/6", now the oldest, and pushes that out
    // instead.
    offsets.save(QStringLiteral("/sales/5"), -30);
    offsets.save(QStringLiteral("/sales?date=today"), 70);

    EXPECT_EQ(offsets.size(), ScrollOffsets::kCapacity);
    EXPECT_EQ(offsets.offsetFor(QStringLiteral("/sales/5")), 0);
    EXPECT_EQ(offsets.offsetFor(QStringLiteral("/sales?date=today")), 70);
    // The query is part of the key, so the offset of "/sales?date=today" does not answer for
    // "/sales".
    EXPECT_EQ(offsets.offsetFor(QStringLiteral("/sales")), std::nullopt);
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(offsets.offsetFor(QStringLiteral("/sales/%1").arg(i)),
                  i == 5 ? std::optional(0) : std::nullopt);
    EXPECT_EQ(offsets.offsetFor(QStringLiteral("/sales/7")), 70);
}

namespace {

// A list page whose rows arrive after `delay` (at once when 0), behind a horizontal strip that
// scrolls on its own and must not count.
QWidget *listPage(int delay)
{
    auto *page = new QWidget;
    auto *layout = new QVBoxLayout(page);
    auto *strip = new QScrollArea;
    strip->setObjectName(QStringLiteral("strip"));
    strip->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    strip->setFixedHeight(40);
    layout->addWidget(strip);
    auto *list = new QListWidget;
    list->setObjectName(QStringLiteral("list"));
    // Makes the bar count pixels. Counted in rows, 300 of them could never reach the offsets 900
    // and 1200 used below.
    list->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    layout->addWidget(list);
    const auto fill = [list] {
        for (int i = 0; i < 300; ++i)
            list->addItem(QStringLiteral("Row %1").arg(i));
    };
    // The list is the timer's context object, so if the page is deleted before the delay is over,
    // the fill is dropped and never touches a dead list.
    if (delay == 0)
        fill();
    else
        QTimer::singleShot(delay, list, fill);
    return page;
}

struct ScrollMemoryTest : ::testing::Test
{
    Router router{appRoutes(), nullptr};
    RouterView view{router, nullptr};
    // Read each time a "/products" page is built, so a change affects the next page and not the
    // one shown.
    int listDelay = 0;

    void SetUp() override
    {
        router.setPage(QStringLiteral("/products"),
                       [this](const RouteMatch &, RouteContext &) { return listPage(listDelay); });
        // The window is small enough for the rows to overflow, and it is shown so that they are
        // laid out; the bar has no range otherwise.
        view.resize(400, 300);
        view.show();
    }

    QScrollBar *bar() const
    {
        // Looked up on each call, because a navigation may have replaced the page and its bar. The
        // current page must be the product list.
        return view.currentPage()
            ->findChild<QListWidget *>(QStringLiteral("list"))
            ->verticalScrollBar();
    }

    // Lets the page find its list (a queued look for it) and lay out the rows it has.
    void settle()
    {
        QCoreApplication::sendPostedEvents();
        ASSERT_TRUE(QTest::qWaitFor(
            [this] {
                QWidget *page = view.currentPage();
                auto *list =
                    page ? page->findChild<QListWidget *>(QStringLiteral("list")) : nullptr;
                // A range above 0 is the sign that rows are present and laid out.
                return list && list->verticalScrollBar()->maximum() > 0;
            },
            5000));
    }

    // Leaves the list scrolled to the offset and comes back to it while its rows still load.
    void returnToAListThatLoadsLate(int offset)
    {
        router.go(u"/products");
        settle();
        bar()->setValue(offset);
        // A step deeper, so that the return below counts as a back move, the kind that restores an
        // offset.
        router.go(u"/products/new");

        // Raised only now: the first visit needed its rows at once to be scrolled at all.
        listDelay = 300;
        router.go(u"/products");
        // The page finds its list and makes its first attempt; the rows are still to come.
        QCoreApplication::sendPostedEvents();
    }
};

} // namespace

TEST_F(ScrollMemoryTest, BackMoveRestoresTheOffsetAndOtherMovesStartAtTheTop)
{
    router.go(u"/products");
    settle();
    bar()->setValue(900);
    EXPECT_EQ(router.scrollOffsets()->offsetFor(QStringLiteral("/products")), 900);

    router.go(u"/products/new");
    router.go(u"/products");
    // The restore does not happen within go(), so the value is waited for.
    EXPECT_TRUE(QTest::qWaitFor([this] { return bar()->value() == 900; }, 5000));

    router.go(u"/customers");
    // Coming from "/customers" is a lateral move: the saved 900 is not applied, but it is not
    // erased either.
    router.go(u"/products");
    settle();
    EXPECT_EQ(bar()->value(), 0);
    // Only the page's own list counts, never the strip above it.
    EXPECT_EQ(router.scrollOffsets()->offsetFor(QStringLiteral("/products")), 900);
}

TEST_F(ScrollMemoryTest, RowsThatArriveLateAreScrolledToOnceTheListIsLongEnough)
{
    returnToAListThatLoadsLate(1200);
    // Without rows the bar cannot reach 1200 yet, so the first attempt has to leave the restore
    // pending.
    EXPECT_EQ(bar()->value(), 0);
    EXPECT_TRUE(QTest::qWaitFor([this] { return bar()->value() == 1200; }, 2000));
}

TEST_F(ScrollMemoryTest, TheUsersOwnScrollingCancelsTheRestore)
{
    returnToAListThatLoadsLate(1200);
    // Acts like a user's step: unlike setValue(), triggerAction() emits actionTriggered, even
    // though the empty list cannot move yet.
    bar()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    // Once the rows are there, a restore still waiting would take the next retry.
    ASSERT_TRUE(QTest::qWaitFor([this] { return bar()->maximum() >= 1200; }, 5000));
    test::waitOutTimersOf(std::chrono::milliseconds(50));
    // Leaves room for a small step, while a restore would have gone to 1200.
    EXPECT_LT(bar()->value(), 100);
}
