/*
 * Runs the activity screen against a fake backend whose sales ledger answers its requests. Most
 * tests save an owner session, start the app, put sales into the ledger and then open the screen,
 * so that its first load already finds them. From there they change tabs, filters or search
 * through the screen's provider, let the load finish with settle(), and look at the widgets shown
 * or at the router's location. The fixture holds the opened screen in one pointer which settle()
 * reads, so a screen has to exist before settle() is called.
 */
#include "core/sync/sync_engine.h"
#include "features/activity/providers/activity_provider.h"
#include "features/activity/screens/activity_screen.h"
#include "features/activity/widgets/activity_cards.h"
#include "features/activity/widgets/activity_list_items.h"
#include "features/activity/widgets/activity_styles.h"

#include "core/i18n/translator.h"
#include "core/network/api_client.h"
#include "core/providers/app_state_provider.h"
#include "core/router/router.h"
#include "core/services/sales_api_service.h"
#include "core/sync/sale_submitter.h"
#include "core/widgets/bounce_tap.h"
#include "support/await.h"
#include "support/checked_picture.h"
#include "support/ledger_sync.h"
#include "support/settled_layout.h"
#include "support/shown_widgets.h"
#include "support/startup_fixture.h"

#include "demo_sales.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>

using namespace corvanta;
using namespace corvanta::test;

namespace {

using fake::FakeResponse;

// The ledger's clock returns this one instant on each call, so what counts as today neither moves
// during a test nor depends on the day it runs.
const QDateTime kLedgerNow = QDateTime(QDate(2025, 1, 1), QTime(6, 0), Qt::UTC);

// The activity screen against the dev server's sales ledger, which the till feeds.
class ActivityScreenTest : public StartupTest
{
protected:
    // Both calls happen before a test body runs, so the backend is already wired to the ledger
    // when start() and sellAtTill() are called.
    ActivityScreenTest()
    {
        ledger.install(backend);
        sendSalesToLedger(backend, ledger);
    }

    // Sells two units at 52.5, which is 105, less a discount of 5 and without tax: 100, the total
    // handed to submit(). It returns once the ledger holds the sale. The ASSERT leaves only this
    // helper when the wait fails, so the calling test goes on and fails at its own checks.
    void sellAtTill()
    {
        const JsonArray items{
            JsonObject{{QStringLiteral("productName"), QStringLiteral("Tea & Milk")},
                       {QStringLiteral("quantity"), 2},
                       {QStringLiteral("unitPrice"), 52.5}}};
        const JsonObject payload{{QStringLiteral("paymentMethod"), QStringLiteral("CASH")},
                                 {QStringLiteral("discount"), 5},
                                 {QStringLiteral("items"), items},
                                 {QStringLiteral("taxMode"), QStringLiteral("none")}};
        // Waiting for one more than this count lets a test call the helper twice: the second call
        // starts at 1 and waits for 2, so the first sale cannot satisfy it.
        const qsizetype before = ledger.sales(QStringLiteral("s1")).size();
        await(context().saleSubmitter->submit(payload, QStringLiteral("s1"), 100));
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                if (ledger.sales(QStringLiteral("s1")).size() == before + 1)
                    return true;
                // A sale queued while a drain ran waits for the next one.
                context().syncEngine->requestDrain();
                return false;
            },
            20000));
    }

    // Builds, shows and loads a new screen. The new one is constructed before the assignment
    // destroys the previous one, so a reference from an earlier open() must not be used after the
    // next call.
    ActivityScreen &open(int width = 1280, int height = 720)
    {
        screen = std::make_unique<ActivityScreen>(context(), app().router());
        screen->resize(width, height);
        screen->show();
        settle();
        return *screen;
    }

    // Waits for the provider to finish loading, then lets the widgets catch up. The two turns of
    // the event loop are both needed when work done in the first turn posts more for the second. A
    // load that takes over five seconds is a non-fatal failure, so the test continues after it.
    void settle()
    {
        EXPECT_TRUE(QTest::qWaitFor([this] { return !screen->provider().isLoading(); }, 5000));
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
    }

    // Members are destroyed in reverse order: the screen goes first, then the ledger, and after
    // both whatever StartupTest owns. Keep the ledger declared above the screen.
    fake::DemoSalesLedger ledger{fake::DemoClock([] { return kLedgerNow; }, 19800), false};
    std::unique_ptr<ActivityScreen> screen;
};

// Follows a single sale through the overview, the stock tab and the discounts tab. One sale makes
// two feed entries, itself and one stock movement, so the sale count and the movement count are
// each 1 while the feed holds 2.
TEST_F(ActivityScreenTest, ATillSaleShowsInTheFeedAndItsEntriesOpenTheirPages)
{
    saveOwnerSession();
    start();
    sellAtTill();
    ActivityScreen &activity = open();
    // settle() only watches isLoading(), so the total gets a wait of its own before the exact
    // figures are compared.
    ASSERT_TRUE(QTest::qWaitFor([&] { return activity.provider().totalSalesToday() > 0; }, 3000));
    EXPECT_EQ(activity.provider().totalSalesToday(), 100);
    EXPECT_EQ(activity.provider().movementsToday(), 1);
    // The sale and the stock it took out, newest first.
    EXPECT_EQ(activity.provider().feed().size(), 2);
    EXPECT_EQ(shownChildren<ActivitySaleCard>(activity).size(), 1);
    EXPECT_EQ(shownChildren<ActivityAdjustmentCard>(activity).size(), 1);

    // The id is read back from the ledger because the route is built from it and the test does not
    // choose it.
    const QString id = ledger.sales(QStringLiteral("s1")).first()[QLatin1String("id")].toString();
    QTest::mouseClick(shownChildren<ActivitySaleCard>(activity).first()->findChild<BounceTap *>(),
                      Qt::LeftButton);
    EXPECT_TRUE(location().startsWith(QStringLiteral("/sales/") + id)) << location().toStdString();

    // The click above moved the router, but this screen belongs to the test and not to the
    // router's pages, so it is still shown and its tabs can be switched.
    activity.provider().setActiveTab(QStringLiteral("stock"));
    settle();
    const QList<ActivityAdjustmentListItem *> rows =
        shownChildren<ActivityAdjustmentListItem>(activity);
    ASSERT_EQ(rows.size(), 1);
    ActivityAdjustmentListItem *row = rows.first();
    // The two units sold leave the stock, hence a negative quantity.
    EXPECT_EQ(row->findChild<QLabel *>(QStringLiteral("activityStockQuantity"))->text(),
              QStringLiteral("-2"));
    QTest::mouseClick(row->findChild<BounceTap *>(), Qt::LeftButton);
    // The product name travels as a query value: spaces become + and the ampersand becomes %26. A
    // bare ampersand would end the value after "Tea".
    EXPECT_TRUE(location().startsWith(QStringLiteral("/inventory?q=Tea+%26+Milk")))
        << location().toStdString();

    activity.provider().setActiveTab(QStringLiteral("discounts"));
    settle();
    const QList<ActivityDiscountListItem *> discounts =
        shownChildren<ActivityDiscountListItem>(activity);
    ASSERT_EQ(discounts.size(), 1);
    ActivityDiscountListItem *discount = discounts.first();
    // A discount of 5 on 105 is about 4.76 percent, and the label is expected to give it as a
    // whole number.
    EXPECT_EQ(discount->findChild<QLabel *>(QStringLiteral("activityDiscountPercent"))->text(),
              QStringLiteral("5%"));
}

// The shown labels' texts of a row.
QStringList textsOf(const QWidget *row)
{
    QStringList texts;
    // findChildren() searches at every depth, so labels nested in inner widgets of the row are
    // read too.
    for (const QLabel *label : row->findChildren<QLabel *>())
        texts.append(label->text());
    return texts;
}

// Proves row reuse by widget identity: of two sales one is voided, and after the reload the
// untouched sale must still be shown by the same widget while the voided one has a new widget at
// the old position.
TEST_F(ActivityScreenTest, AReloadRemakesOnlyTheRowOfTheRecordThatChanged)
{
    saveOwnerSession();
    start();
    sellAtTill();
    sellAtTill();
    ActivityScreen &activity = open();
    activity.provider().setActiveTab(QStringLiteral("sales"));
    settle();
    const QList<ActivitySaleListItem *> before = shownChildren<ActivitySaleListItem>(activity);
    ASSERT_EQ(before.size(), 2);
    const QJsonObject voided = ledger.sales(QStringLiteral("s1")).first();
    // Both sales have the same product, price and discount, so the receipt number is what tells
    // their rows apart.
    const QString receipt = u'#' + voided[QLatin1String("receiptNumber")].toString();
    ActivitySaleListItem *kept = nullptr;
    // If no row carries the receipt, this stays -1 and the wait further down times out instead of
    // passing on the wrong row.
    int voidedY = -1;
    for (ActivitySaleListItem *row : before) {
        if (textsOf(row).contains(receipt))
            voidedY = row->y();
        else
            kept = row;
    }
    ASSERT_TRUE(kept);
    const int keptY = kept->y();

    // The sale is voided through a separate service object, so the screen has to be told to
    // reload. The cache is marked stale before refresh(), since a fresh cached answer would bring
    // back the sale as it was before.
    await(SalesApiService(*context().api).voidSale(voided[QLatin1String("id")].toString()));
    context().api->cache().markAllStale();
    activity.provider().refresh();
    // A voided sale's amount is struck through.
    const auto struck = [](const QWidget *row) {
        return row->findChild<QLabel *>(QStringLiteral("activitySaleAmount"))->font().strikeOut();
    };
    const QWidget *remade = nullptr;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            const QList<ActivitySaleListItem *> after =
                shownChildren<ActivitySaleListItem>(activity);
            // Found anew on each poll, so that a row seen in an earlier poll and deleted since is
            // not kept.
            remade = nullptr;
            for (const ActivitySaleListItem *row : after) {
                if (struck(row))
                    remade = row;
            }
            // The position is part of the condition because a newly made row has its final place
            // only after the layout has run.
            return !activity.provider().isLoading() && after.size() == 2 && remade &&
                   remade->y() == voidedY;
        },
        5000));
    // The row of the sale that stayed as it was is the one made before, in its place; the voided
    // sale's row is made again where its old one stood.
    EXPECT_TRUE(kept->isVisible());
    EXPECT_EQ(kept->y(), keptY);
    // Only addresses are compared here. The voided sale's old row may be deleted by now, so its
    // entry in the list must not be dereferenced.
    EXPECT_FALSE(before.contains(remade));
    EXPECT_TRUE(textsOf(remade).contains(receipt));
    EXPECT_FALSE(struck(kept));
}

// Checks two ways the feed can come up without rows, a failed load and a search without matches,
// and that each shows its own message in place of the cards.
TEST_F(ActivityScreenTest, AFailedLoadUnderANewFilterShowsTheErrorNotTheOldRows)
{
    saveOwnerSession();
    start();
    sellAtTill();
    ActivityScreen &activity = open();
    // Without rows on screen beforehand, their absence after the failure would prove nothing.
    ASSERT_FALSE(activity.provider().feed().isEmpty());
    backend.fault("GET", "/activity/feed",
                  fake::Fault::answer(
                      FakeResponse::error(500, QStringLiteral("BOOM"), QStringLiteral("Down"))));
    activity.provider().setDateFilter(QStringLiteral("yesterday"));
    settle();
    EXPECT_EQ(activity.provider().errorText(), QStringLiteral("Down"));
    EXPECT_EQ(shownChildren<QWidget>(activity, QStringLiteral("queryErrorState")).size(), 1);
    EXPECT_TRUE(shownChildren<ActivitySaleCard>(activity).isEmpty());
    // The fault has to be lifted before the filter changes back, or the next feed load could fail
    // as well.
    backend.clearFaults();

    // Both changes are made before one settle(), so the check below sees the result of the search
    // under today's filter.
    activity.provider().setDateFilter(QStringLiteral("today"));
    activity.provider().setSearch(QStringLiteral("nothing like it"));
    settle();
    const QList<QLabel *> text =
        shownChildren<QLabel>(activity, QStringLiteral("activityEmptyText"));
    ASSERT_EQ(text.size(), 1);
    EXPECT_EQ(text.first()->text(), QStringLiteral("No activity found matching your search."));
    QTest::mouseClick(
        shownChildren<QPushButton>(activity, QStringLiteral("activityShowAll")).first(),
        Qt::LeftButton);
    settle();
    // The button drops the search text, and today's sale matches again, so its card returns.
    EXPECT_EQ(activity.provider().search(), QString());
    EXPECT_EQ(shownChildren<ActivitySaleCard>(activity).size(), 1);
}

// The store generation is raised while no screen exists. A screen built later must notice this
// when shown and reload exactly once, neither staying on cached answers nor loading twice.
TEST_F(ActivityScreenTest, AScreenOpenedAfterAnEarlierStoreSwitchLoadsOnceMore)
{
    saveOwnerSession();
    start();
    // A first visit leaves its answers in the response cache.
    open();
    // The first screen is destroyed before the generation is raised, so it cannot answer the
    // change with requests of its own and blur the counts.
    screen.reset();
    context().appState->bumpStoreGeneration();
    const int feedBefore = hits("GET", QStringLiteral("/activity/feed"));
    const int insightsBefore = hits("GET", QStringLiteral("/activity/insights"));
    // Built by hand and not through open(), because the cache has to be checked and marked stale
    // between construction and show().
    screen = std::make_unique<ActivityScreen>(context(), app().router());
    // Its first load was answered by the cache at once; only a reload can reach the backend now.
    ASSERT_TRUE(screen->provider().hasLoaded());
    context().api->cache().markAllStale();
    screen->resize(1280, 720);
    screen->show();
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return hits("GET", QStringLiteral("/activity/feed")) == feedBefore + 1; }, 5000));
    settle();
    // The counts are read again after a marker request, which gives a surplus reload sent before
    // it time to be counted.
    sendMarkerRequest(*context().api);
    EXPECT_EQ(hits("GET", QStringLiteral("/activity/feed")), feedBefore + 1);
    EXPECT_EQ(hits("GET", QStringLiteral("/activity/insights")), insightsBefore + 1);
}

// Type names are matched with their case: "manual_add" and "Damage" do not get the colours of
// MANUAL_ADD and DAMAGE but the same ink as SALE.
TEST(ActivityStyles, MovementsReadByTheirExactType)
{
    const struct
    {
        const char *type;
        QRgb ink;
    } cases[] = {{"MANUAL_ADD", 0xFF059669},    {"PURCHASE", 0xFF059669}, {"DAMAGE", 0xFFE11D48},
                 {"MANUAL_REMOVE", 0xFFE11D48}, {"RETURN", 0xFF2563EB},   {"SALE", 0xFFD97706},
                 {"manual_add", 0xFFD97706},    {"Damage", 0xFFD97706}};
    for (const auto &each : cases)
        EXPECT_EQ(adjTypeColors(QLatin1String(each.type)).ink, each.ink) << each.type;
    // Positive quantities get a plus sign and zero gets none. Whole numbers lose their decimals,
    // so 1.0 reads +1, and 10000 stays in plain digits without grouping or exponent.
    const std::pair<double, const char *> quantities[] = {
        {3, "+3"}, {2.5, "+2.5"}, {-4, "-4"},    {-0.75, "-0.75"},
        {0, "0"},  {1.0, "+1"},   {0.1, "+0.1"}, {10000, "+10000"}};
    for (const auto &[quantity, text] : quantities)
        EXPECT_EQ(adjQuantityText(quantity), QLatin1String(text)) << text;
}

// Shows the whole window and not a lone screen, so the page has only the width the sidebar leaves
// it. In each of three languages no part of the page may reach past the left or right edge of the
// scroll area.
TEST_F(ActivityScreenTest, AWindowOf1280By720ShowsThePageWholeBesideTheSidebar)
{
    saveOwnerSession();
    start();
    // Long methods, long names and large totals: what widens a card the most.
    const struct
    {
        const char *product;
        double price;
        const char *method;
    } sold[] = {{"Basmati Rice Premium Long Grain 5kg", 12345.5, "CONTACTLESS"},
                {"Tea", 12, "CREDIT"},
                {"Sugar", 99999.99, "MOBILE_BANKING"},
                {"Milk", 50, "SPLIT"}};
    int number = 0;
    for (const auto &[product, price, method] : sold) {
        ++number;
        const QJsonObject line{
            {"productName", QString::fromLatin1(product)}, {"quantity", 3}, {"unitPrice", price}};
        const QJsonObject payload{{"paymentMethod", QString::fromLatin1(method)},
                                  {"discount", 1},
                                  {"items", QJsonArray{line}},
                                  {"taxMode", "none"}};
        // Sales go straight into the ledger here, without the till, which lets the test choose the
        // receipt and sale ids. The number is padded to six digits, so the first receipt is
        // R-2025-000001.
        ledger.recordSale(QStringLiteral("s1"), payload,
                          QStringLiteral("R-2025-%1").arg(number, 6, 10, QLatin1Char('0')),
                          QStringLiteral("sale-%1").arg(number));
    }
    root->resize(1280, 720);
    root->show();
    app().router().go(u"/activity");
    for (const char *language : {"en", "ar", "bn"}) {
        SCOPED_TRACE(language);
        switchLanguage(QString::fromLatin1(language));
        ActivityScreen *activity = nullptr;
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                const QList<ActivityScreen *> shown = shownChildren<ActivityScreen>(*root);
                // Looked up on each poll, because a language switch may replace the screen and
                // leave an earlier pointer dangling.
                activity = shown.isEmpty() ? nullptr : shown.first();
                return activity && !activity->provider().isLoading() &&
                       shownChildren<QWidget>(*activity, QStringLiteral("activityCustomerCard"))
                               .size() == 1;
            },
            5000));
        // The rebuilt filters show on the turn after the rows.
        QCoreApplication::processEvents();
        waitForSettledLayout(*root);
        auto *page = shownChildren<QWidget>(*activity, QStringLiteral("activityPage")).first();
        QScrollArea *scroll = nullptr;
        // The page sits below the scroll area's viewport and not directly below the scroll area,
        // so the walk goes up through the parents until the cast succeeds.
        for (QWidget *up = page->parentWidget(); up && !scroll; up = up->parentWidget())
            scroll = qobject_cast<QScrollArea *>(up);
        ASSERT_TRUE(scroll);
        EXPECT_FALSE(scroll->horizontalScrollBar()->isVisible());
        // A hidden scroll bar alone does not prove a fit, since content can be cut off without
        // one, so the widths are compared as well.
        EXPECT_LE(scroll->widget()->width(), scroll->viewport()->width());
        const QRect viewport = scroll->viewport()->rect();
        const auto inside = [&](const QWidget *widget) {
            // Positions are mapped into the viewport before comparing. Only left and right count:
            // the page may be taller than the window and scroll downwards.
            const QRect place(widget->mapTo(scroll->viewport(), QPoint(0, 0)), widget->size());
            return place.left() >= viewport.left() && place.right() <= viewport.right();
        };
        QList<QWidget *> whole = {
            shownChildren<QWidget>(*activity, QStringLiteral("activityShopDate")).first(),
            shownChildren<QWidget>(*activity, QStringLiteral("activityDateSelect")).first(),
            shownChildren<QWidget>(*activity, QStringLiteral("activityTypeChips")).first()};
        // Every card of the grid, the four of its first row included.
        for (const char *card : {"activityCustomerCard", "activityStockCard", "activitySaleCard"})
            whole.append(shownChildren<QWidget>(*activity, QString::fromLatin1(card)));
        // Three header widgets and nine cards: one customer card, and for the four sales a stock
        // card and a sale card each. The exact count keeps the loop below from passing on a list
        // that lacks cards.
        ASSERT_EQ(whole.size(), 3 + 9);
        for (const QWidget *widget : whole)
            EXPECT_TRUE(inside(widget)) << widget->objectName().toStdString();
        saveCheckedPicture(
            *root,
            QStringLiteral("activity-window-1280x720-%1.png").arg(QString::fromLatin1(language)));
    }
    context().translator->setLanguage(QStringLiteral("en"));
}

// Saves the overview and the sales tab in three languages at a wide and a narrow size.
TEST_F(ActivityScreenTest, Pictures)
{
    saveOwnerSession();
    start();
    sellAtTill();
    for (const auto &[width, height, language] :
         {std::tuple{1280, 720, "en"}, std::tuple{400, 800, "en"}, std::tuple{1280, 720, "ar"},
          std::tuple{400, 800, "ar"}, std::tuple{1280, 720, "bn"}, std::tuple{400, 800, "bn"}}) {
        SCOPED_TRACE(std::to_string(width) + language);
        // Set before open(), so each screen is built in the language and needs no switch
        // afterwards.
        context().translator->setLanguage(QString::fromLatin1(language));
        ActivityScreen &activity = open(width, height);
        // The name holds the width and the language but not the height, as in activity-400-ar.png.
        // Two sizes of equal width would overwrite each other's pictures.
        saveCheckedPicture(activity, QStringLiteral("activity-%1-%2.png").arg(width).arg(language));
        activity.provider().setActiveTab(QStringLiteral("sales"));
        settle();
        saveCheckedPicture(activity,
                           QStringLiteral("activity-sales-%1-%2.png").arg(width).arg(language));
    }
}

} // namespace
