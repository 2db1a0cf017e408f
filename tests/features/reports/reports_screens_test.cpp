/*
 * These tests drive the reports screens inside the started program: figures, routes, period steps,
 * paging, store switches, reloads and pictures. The fixture connects the fake backend to one sales
 * ledger, so a sale submitted at the till is what the report answers are worked out from. A test
 * usually saves a session, starts the program, opens a route, picks up the visible screen and
 * waits for its load before comparing. Where exact rows matter, the endpoint's answer is replaced
 * instead. The response cache outlives a single load, so tests mark it stale or clear it when a
 * reload has to reach the backend.
 */
#include "features/reports/providers/reports_provider.h"
#include "features/reports/screens/report_product_sales_screen.h"
#include "features/reports/screens/reports_screen.h"
#include "features/reports/widgets/sales_trend_chart.h"

#include "core/i18n/translator.h"
#include "core/network/api_client.h"
#include "core/providers/app_state_provider.h"
#include "core/router/router.h"
#include "core/services/sales_api_service.h"
#include "core/shop/money_format.h"
#include "core/sync/sale_submitter.h"
#include "core/sync/sync_engine.h"
#include "core/widgets/stat_hero.h"
#include "support/await.h"
#include "support/checked_picture.h"
#include "support/ledger_sync.h"
#include "support/settled_layout.h"
#include "support/shown_widgets.h"
#include "support/startup_fixture.h"

#include "demo_reports.h"
#include "demo_sales.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>

#include <algorithm>

using namespace corvanta;
using namespace corvanta::test;

namespace {

using fake::FakeResponse;
using fake::RecordedRequest;

// The ledger stamps sales at 11:30 on 1 January 2025 in Kolkata, the shop's day on the test clock.
const QDateTime kLedgerNow = QDateTime(QDate(2025, 1, 1), QTime(6, 0), Qt::UTC);

// The program against the dev server's sales ledger and the reports it works out.
class ReportsScreensTest : public StartupTest
{
protected:
    ReportsScreensTest()
    {
        ledger.install(backend);
        // The reports get the same fixed time and the same offset of 19800 seconds (5 hours 30
        // minutes) as the ledger, so a sale falls on the day that "today" asks for.
        fake::installDemoReports(backend, ledger,
                                 fake::DemoClock([] { return kLedgerNow; }, 19800));
        sendSalesToLedger(backend, ledger);
    }

    // Two teas at a known cost and a biscuit sold as a quick sale (no cost), at the till.
    void sellAtTill()
    {
        // Prices include the 5% tax: 2 x 52.5 + 26.25 = 131.25, the total submitted below. Without
        // tax that is 100 for the teas and 25 for the biscuit. The biscuit has no costPrice key at
        // all, which differs from a cost of 0.
        const JsonArray items{
            JsonObject{{QStringLiteral("productName"), QStringLiteral("Masala Tea")},
                       {QStringLiteral("quantity"), 2},
                       {QStringLiteral("unitPrice"), 52.5},
                       {QStringLiteral("costPrice"), 40},
                       {QStringLiteral("taxRate"), 5}},
            JsonObject{{QStringLiteral("productName"), QStringLiteral("Biscuit")},
                       {QStringLiteral("quantity"), 1},
                       {QStringLiteral("unitPrice"), 26.25},
                       {QStringLiteral("taxRate"), 5}}};
        const JsonObject payload{{QStringLiteral("paymentMethod"), QStringLiteral("CASH")},
                                 {QStringLiteral("discount"), 0},
                                 {QStringLiteral("items"), items},
                                 {QStringLiteral("taxMode"), QStringLiteral("inclusive")}};
        // Counted first because a test may sell more than once; the wait below is for one sale
        // more than before.
        const qsizetype before = ledger.sales(QStringLiteral("s1")).size();
        await(context().saleSubmitter->submit(payload, QStringLiteral("s1"), 131.25));
        // Recorded by the backend and taken as sent here (which drops the answers cached before).
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                // Both sides have to agree. The ledger may hold the sale before the sync engine
                // has counted it as sent, and a report loaded in between could still come from the
                // cache.
                if (ledger.sales(QStringLiteral("s1")).size() == before + 1 &&
                    context().syncEngine->syncedCount() >= before + 1)
                    return true;
                // A sale queued while a drain ran waits for the next one.
                context().syncEngine->requestDrain();
                return false;
            },
            20000));
    }

    // Shows the main window on first use, then polls for a visible screen of the given type. After
    // three seconds without one it records a failure and returns null, so callers assert the
    // result before using it.
    template <typename Screen>
    Screen *shown()
    {
        if (!root->isVisible()) {
            root->resize(1280, 720);
            root->show();
        }
        Screen *screen = nullptr;
        EXPECT_TRUE(QTest::qWaitFor(
            [&] {
                const QList<Screen *> screens = shownChildren<Screen>(*root);
                // Looked up afresh on each turn. When several match, the last one is taken.
                screen = screens.isEmpty() ? nullptr : screens.last();
                return screen != nullptr;
            },
            3000));
        return screen;
    }

    static void settle(const ReportsProvider &provider)
    {
        EXPECT_TRUE(QTest::qWaitFor([&] { return !provider.loading(); }, 5000));
        // The load may end before the widgets have handled the events it posted, so these run
        // before a test looks at them.
        QCoreApplication::processEvents();
    }

    static void settle(const ReportProductSalesScreen &screen)
    {
        EXPECT_TRUE(QTest::qWaitFor([&] { return !screen.isLoading(); }, 5000));
        QCoreApplication::processEvents();
    }

    // Takes the place of saveOwnerSession where the tax report is needed: tax is switched on for
    // the owner's organization. It has to run before start(), like the plain session.
    void saveOwnerWithTax()
    {
        UserInfo owner = user(QStringLiteral("u-1"));
        ShopTaxSettings tax;
        tax.enabled = true;
        tax.label = QStringLiteral("GST");
        owner.organizationTax = tax;
        saveSession(owner, {store(QStringLiteral("s1"))});
    }

    fake::DemoSalesLedger ledger{fake::DemoClock([] { return kLedgerNow; }, 19800), false};

private:
};

// The shown labels' texts below a widget.
QStringList textsOf(const QWidget &widget)
{
    QStringList texts;
    for (const QLabel *label : widget.findChildren<QLabel *>())
        texts.append(label->text());
    return texts;
}

TEST_F(ReportsScreensTest, ATillSaleShowsInTheFiguresAndTheSalesPerProductAndAVoidTakesItOut)
{
    saveOwnerSession();
    start();
    sellAtTill();
    // The page is opened after the sale has been recorded and synced, so its first load already
    // includes it.
    app().router().go(u"/reports?period=today");
    ReportsScreen *reports = shown<ReportsScreen>();
    ASSERT_TRUE(reports);
    settle(reports->provider());
    EXPECT_EQ(backend.requestsTo("GET", "/reports/summary").last().rawQuery,
              "from=2025-01-01T00%3A00%3A00.000Z&to=2025-01-01T23%3A59%3A59.999Z");
    ASSERT_TRUE(reports->provider().summary());
    EXPECT_EQ(reports->provider().summary()->totalRevenue, 131.25);
    EXPECT_EQ(reports->provider().summary()->saleCount, 1);
    // The teas cost 80 and sold for 105; nobody knows what the biscuit cost.
    EXPECT_EQ(reports->provider().summary()->grossProfit, 25.0);
    // Revenue without a known cost is reported apart, so the profit of 25 does not pass the
    // biscuit's 26.25 off as gain.
    EXPECT_EQ(reports->provider().summary()->untrackedRevenue, 26.25);
    EXPECT_EQ(reports->provider().topProducts().size(), 2);
    // The shop charges no tax: three reports, no tax breakdown.
    EXPECT_TRUE(backend.requestsTo("GET", "/reports/tax").isEmpty());

    const QList<StatHero *> hero =
        shownChildren<StatHero>(*reports, QStringLiteral("reportRevenueHero"));
    ASSERT_EQ(hero.size(), 1);
    QTest::mouseClick(hero.first(), Qt::LeftButton);
    ReportProductSalesScreen *perProduct = shown<ReportProductSalesScreen>();
    ASSERT_TRUE(perProduct);
    settle(*perProduct);
    // The route carries the range for the request, and also the period and custom days. Those are
    // what the back button needs to return to the same choice, as checked further down.
    EXPECT_EQ(location(), "/reports/product-sales?from=2025-01-01T00%3A00%3A00.000Z&to=2025-01-"
                          "01T23%3A59%3A59.999Z&period=today&customFrom=&customTo=");
    ASSERT_EQ(perProduct->rows().size(), 2);
    EXPECT_EQ(perProduct->rows().first().productName, QStringLiteral("Masala Tea"));
    EXPECT_EQ(perProduct->rows().first().totalProfit, 25);
    // Two rows fit on one page, so there is a total line but no page bar.
    EXPECT_EQ(shownChildren<QWidget>(*perProduct, QStringLiteral("productSalesTotal")).size(), 1);
    EXPECT_TRUE(
        shownChildren<QWidget>(*perProduct, QStringLiteral("productSalesPageBar")).isEmpty());
    QTest::mouseClick(
        shownChildren<QPushButton>(*perProduct, QStringLiteral("productSalesBack")).first(),
        Qt::LeftButton);
    EXPECT_EQ(location(), "/reports?period=today&customFrom=&customTo=");

    // The void is a write: the next load reads the figures after it, not a cached copy.
    const QString id = ledger.sales(QStringLiteral("s1")).first()[QLatin1String("id")].toString();
    SalesApiService sales(*context().api);
    await(sales.voidSale(id));
    // Going back may have built another screen, so the pointer from before the click is not used
    // again.
    reports = shown<ReportsScreen>();
    ASSERT_TRUE(reports);
    settle(reports->provider());
    // Waits for a load that surely began after the void, whatever the screen had loaded on its
    // return.
    await(reports->provider().fetchAll());
    EXPECT_EQ(reports->provider().summary()->totalRevenue, 0);
    EXPECT_TRUE(reports->provider().topProducts().isEmpty());
}

TEST_F(ReportsScreensTest, TheRouteChoosesThePeriodAndTheKeysStepThroughThem)
{
    saveOwnerSession();
    start();
    app().router().go(u"/reports?period=custom&customFrom=2024-03-01&customTo=2024-03-15");
    ReportsScreen *reports = shown<ReportsScreen>();
    ASSERT_TRUE(reports);
    settle(reports->provider());
    // The range begins with the first custom day, read from the route without any click.
    EXPECT_EQ(reports->provider().range().from, QStringLiteral("2024-03-01T00:00:00.000Z"));
    const QList<QPushButton *> custom =
        shownChildren<QPushButton>(*reports, QStringLiteral("reportPeriod_custom"));
    ASSERT_EQ(custom.size(), 1);
    // The custom button shows its chosen days in place of a general name.
    EXPECT_EQ(custom.first()->text(), QStringLiteral("MAR 01 - MAR 15"));
    // From a custom range either key chooses the month; the month steps back to the week and
    // today, and no further.
    reports->stepPeriod(-1);
    EXPECT_EQ(reports->provider().period(), QStringLiteral("month"));
    reports->stepPeriod(+1);
    EXPECT_EQ(reports->provider().period(), QStringLiteral("month"));
    // One step more than needed: month to week, week to today, and a third that must change
    // nothing.
    for (int i = 0; i < 3; ++i)
        reports->stepPeriod(-1);
    EXPECT_EQ(reports->provider().period(), QStringLiteral("today"));
    settle(reports->provider());

    // A period name the screen does not know must not be taken over from the route.
    app().router().go(u"/reports?period=year");
    reports = shown<ReportsScreen>();
    settle(reports->provider());
    EXPECT_EQ(reports->provider().period(), QStringLiteral("today"));
}

// The till's day-close shortcut lands on the reports with the day close open, once.
TEST_F(ReportsScreensTest, TheDayCloseShortcutOpensTheDayCloseOnce)
{
    saveOwnerSession();
    start();
    app().router().go(u"/reports?dayClose=open");
    ReportsScreen *reports = shown<ReportsScreen>();
    ASSERT_TRUE(reports);
    // The day close need not be open as soon as the screen is visible, so it is awaited before
    // being counted.
    ASSERT_TRUE(QTest::qWaitFor(
        [this] { return root->findChild<QWidget *>(QStringLiteral("dayCloseModal")); }, 3000));
    EXPECT_EQ(root->findChildren<QWidget *>(QStringLiteral("dayCloseModal")).size(), 1);
    // Hiding and showing the page repeats its show event while the route still asks for the day
    // close. The request has to count as used up after the first time.
    reports->hide();
    reports->show();
    // A second one would open within the show or through the event queue.
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(root->findChildren<QWidget *>(QStringLiteral("dayCloseModal")).size(), 1);
}

TEST_F(ReportsScreensTest, AStoreSwitchDropsTheFiguresAndAFailedReloadShowsTheError)
{
    saveOwnerSession();
    start();
    sellAtTill();
    app().router().go(u"/reports");
    ReportsScreen *reports = shown<ReportsScreen>();
    settle(reports->provider());
    ASSERT_EQ(reports->provider().summary()->saleCount, 1);
    // Taken before the switch, so that the wait below can recognise the one request the switch
    // causes.
    const qsizetype loads = backend.requestsTo("GET", "/reports/summary").size();
    backend.fault("GET", "/reports/summary",
                  fake::Fault::answer(
                      FakeResponse::error(500, QStringLiteral("BOOM"), QStringLiteral("Down"))));
    // Another store's answers are cached under its own keys: none answers for it yet.
    context().api->cache().clear();
    // Nothing here calls fetchAll: the screen itself has to notice the new generation and reload.
    context().appState->bumpStoreGeneration();
    // The request is awaited before settling. Otherwise settle could find nothing loading yet and
    // return before the reload had begun.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return backend.requestsTo("GET", "/reports/summary").size() == loads + 1; }, 3000));
    settle(reports->provider());
    // No figure of the store left behind stands under the new one.
    EXPECT_FALSE(reports->provider().summary());
    EXPECT_EQ(reports->provider().error(), QStringLiteral("Down"));
    // The error takes the place of the chart; the two are not shown together.
    EXPECT_EQ(shownChildren<QWidget>(*reports, QStringLiteral("queryErrorState")).size(), 1);
    EXPECT_TRUE(shownChildren<QWidget>(*reports, QStringLiteral("reportTrendChart")).isEmpty());
}

TEST_F(ReportsScreensTest, AScreenOpenedAfterAnEarlierStoreSwitchLoadsOnceMore)
{
    saveOwnerSession();
    start();
    // The week's figures, which the home behind the page never asks for: a first visit leaves
    // them in the response cache.
    const ReportsRouteArgs week{.period = QStringLiteral("week")};
    QByteArray weekQuery;
    {
        // The first screen lives only in this block. Once it is gone, a second request for the
        // week can only come from the screen built later.
        ReportsScreen first(context(), app().router(), week);
        settle(first.provider());
        weekQuery = backend.requestsTo("GET", "/reports/summary").last().rawQuery;
    }
    // Counts only requests with the week's exact query, since other parts of the program may ask
    // for the same summary with another range.
    const auto weekLoads = [&] {
        const QList<fake::RecordedRequest> all = backend.requestsTo("GET", "/reports/summary");
        return std::count_if(all.begin(), all.end(), [&](const fake::RecordedRequest &request) {
            return request.rawQuery == weekQuery;
        });
    };
    ASSERT_EQ(weekLoads(), 1);
    // The generation changes before the second screen exists, so that screen cannot be told of it
    // by a signal and must find out when it is shown.
    context().appState->bumpStoreGeneration();
    ReportsScreen reports(context(), app().router(), week);
    // Its first load was answered by the cache at once; only a reload can reach the backend now.
    ASSERT_FALSE(reports.provider().loading());
    // With the cached answer stale, a reload has to go to the backend, where it can be counted.
    context().api->cache().markAllStale();
    reports.resize(1280, 720);
    reports.show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return weekLoads() == 2; }, 5000));
    settle(reports.provider());
    // An answered later request gives a surplus reload time to arrive, so the count of 2 means one
    // reload and no more.
    sendMarkerRequest(*context().api);
    EXPECT_EQ(weekLoads(), 2);
}

TEST_F(ReportsScreensTest, TheSalesPerProductPagesByFifteenAndTotalsEveryRow)
{
    QJsonArray rows;
    // 31 rows make two full pages of 15 and a third with a single row, which covers a full page, a
    // short one and both ends of the page bar.
    for (int i = 1; i <= 31; ++i) {
        rows.append(QJsonObject{{"productName", QStringLiteral("Product %1").arg(i)},
                                {"totalQuantity", 1},
                                {"totalRevenue", 10},
                                {"totalProfit", i == 1 ? -40 : 1}});
    }
    backend.on("GET", "/reports/product-sales",
               FakeResponse::json(QJsonDocument(rows).toJson(QJsonDocument::Compact)));
    saveOwnerSession();
    start();
    app().router().go(u"/reports/product-sales?period=week");
    ReportProductSalesScreen *screen = shown<ReportProductSalesScreen>();
    ASSERT_TRUE(screen);
    settle(*screen);
    // The route has a period but no from or to, and the screen does not work out a range from the
    // period: the query stays empty.
    EXPECT_EQ(backend.requestsTo("GET", "/reports/product-sales").last().rawQuery, "");
    EXPECT_EQ(screen->totalPages(), 3);
    EXPECT_EQ(shownChildren<QWidget>(*screen, QStringLiteral("productSalesRow")).size(), 15);
    // The first page has nothing before it, so the button is there but disabled; the next button
    // is checked the same way on the last page.
    EXPECT_FALSE(shownChildren<QPushButton>(*screen, QStringLiteral("productSalesPrevious"))
                     .first()
                     ->isEnabled());
    QTest::mouseClick(
        shownChildren<QPushButton>(*screen, QStringLiteral("productSalesNext")).first(),
        Qt::LeftButton);
    EXPECT_EQ(screen->page(), 2);
    // Jumps by method instead of by click. The rows follow later, hence the wait for the single
    // one.
    screen->setPage(3);
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            return shownChildren<QWidget>(*screen, QStringLiteral("productSalesRow")).size() == 1;
        },
        3000));
    EXPECT_FALSE(shownChildren<QPushButton>(*screen, QStringLiteral("productSalesNext"))
                     .first()
                     ->isEnabled());
    EXPECT_EQ(
        shownChildren<QLabel>(*screen, QStringLiteral("productSalesPageText")).first()->text(),
        QStringLiteral("Page 3 of 3"));

    // A reload with fewer rows shows the last page there is.
    rows = QJsonArray{rows.at(0)};
    backend.on("GET", "/reports/product-sales",
               FakeResponse::json(QJsonDocument(rows).toJson(QJsonDocument::Compact)));
    context().api->cache().markAllStale();
    await(screen->load());
    EXPECT_EQ(screen->page(), 1);
    // Rows added to the shown page show on the event loop's next turn.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            return shownChildren<QWidget>(*screen, QStringLiteral("productSalesRow")).size() == 1;
        },
        3000));
    EXPECT_TRUE(shownChildren<QWidget>(*screen, QStringLiteral("productSalesPageBar")).isEmpty());

    // Profits whose sum is a hair below 0 total 0, shown in the colour of 0.
    rows = QJsonArray{};
    // In doubles, -0.1 - 0.2 gives slightly less than -0.3, so adding 0.3 leaves about
    // -0.00000000000000006. A colour chosen by the raw sign would treat this as a loss.
    for (const double profit : {-0.1, -0.2, 0.3}) {
        rows.append(QJsonObject{{"productName", QStringLiteral("Tea")},
                                {"totalQuantity", 1},
                                {"totalRevenue", 10},
                                {"totalProfit", profit}});
    }
    // Guards the premise: if this sum were not below 0, the colour check would pass without
    // testing anything.
    ASSERT_LT(-0.1 + -0.2 + 0.3, 0.0);
    backend.on("GET", "/reports/product-sales",
               FakeResponse::json(QJsonDocument(rows).toJson(QJsonDocument::Compact)));
    context().api->cache().markAllStale();
    await(screen->load());
    const QString zero = formatTotal(0, *context().format);
    QLabel *totalProfit = nullptr;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            // The label is found by its text. The other totals are 3 sold and a revenue of 30, so
            // only the profit is expected to read as 0. The search repeats because the total line
            // is updated after the load.
            for (QWidget *line :
                 shownChildren<QWidget>(*screen, QStringLiteral("productSalesTotal")))
                for (QLabel *label : line->findChildren<QLabel *>())
                    if (label->text() == zero)
                        totalProfit = label;
            return totalProfit != nullptr;
        },
        3000));
    EXPECT_EQ(totalProfit->palette().color(QPalette::WindowText), QColor(0xFF2563EB));
}

TEST_F(ReportsScreensTest, AReloadUpdatesTheBestSellersAndTaxRowsInPlace)
{
    saveOwnerWithTax();
    start();
    sellAtTill();
    app().router().go(u"/reports?period=today");
    ReportsScreen *reports = shown<ReportsScreen>();
    ASSERT_TRUE(reports);
    settle(reports->provider());
    const struct
    {
        const char *name;
        // Two products were sold. The tax rows are also two, a heading and the single 5% rate.
        qsizetype count;
    } lists[] = {{"reportTopProduct", 2}, {"reportTaxRow", 2}};
    // Keeps the widgets themselves, not their texts, so that the later comparison can tell an
    // updated row from a rebuilt one.
    QList<QList<QWidget *>> before;
    for (const auto &list : lists) {
        before.append(shownChildren<QWidget>(*reports, QLatin1String(list.name)));
        ASSERT_EQ(before.last().size(), list.count) << list.name;
    }

    sellAtTill();
    // Not awaited: the loop below waits both for the load to end and for the new quantity to reach
    // the label.
    reports->provider().fetchAll();
    // Two sales sold four teas.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            const QList<QWidget *> top =
                shownChildren<QWidget>(*reports, QStringLiteral("reportTopProduct"));
            return !reports->provider().loading() && top.size() == 2 &&
                   textsOf(*top.first()).contains(QStringLiteral("4 SOLD"));
        },
        5000));
    // Equal lists mean the same widgets in the same order. A rebuild would show the right texts
    // but fail here.
    for (qsizetype i = 0; i < before.size(); ++i) {
        EXPECT_EQ(shownChildren<QWidget>(*reports, QLatin1String(lists[i].name)), before.at(i))
            << lists[i].name;
    }
    // The heading, then the one rate: its net taxable amount over both sales.
    const QStringList rate = textsOf(*before.at(1).last());
    // Each sale is worth 131.25 with tax, and 131.25 / 1.05 = 125 without it, so two sales make
    // 250.
    EXPECT_TRUE(rate.contains(formatTotal(250, *context().format)))
        << rate.join(u'|').toStdString();
}

TEST_F(ReportsScreensTest, AReloadOfTheSamePageOfProductsUpdatesItsLinesAndTotalInPlace)
{
    // Sets the endpoint's answer with a chosen revenue for the tea. The names, their order and the
    // biscuit stay the same, so only figures differ between two loads.
    const auto answer = [this](double teaRevenue) {
        const QJsonArray rows{QJsonObject{{"productName", "Masala Tea"},
                                          {"totalQuantity", 2},
                                          {"totalRevenue", teaRevenue},
                                          {"totalProfit", 5}},
                              QJsonObject{{"productName", "Biscuit"},
                                          {"totalQuantity", 1},
                                          {"totalRevenue", 26.25},
                                          {"totalProfit", 0}}};
        backend.on("GET", "/reports/product-sales",
                   FakeResponse::json(QJsonDocument(rows).toJson(QJsonDocument::Compact)));
    };
    answer(105);
    saveOwnerSession();
    start();
    app().router().go(u"/reports/product-sales?period=week");
    ReportProductSalesScreen *screen = shown<ReportProductSalesScreen>();
    ASSERT_TRUE(screen);
    settle(*screen);
    const QList<QWidget *> before =
        shownChildren<QWidget>(*screen, QStringLiteral("productSalesRow"));
    ASSERT_EQ(before.size(), 2);
    QWidget *total = shownChild<QWidget>(*screen, QStringLiteral("productSalesTotal"));
    ASSERT_TRUE(total);

    answer(150);
    // Without this the reload could be served the earlier answer with 105 from the cache.
    context().api->cache().markAllStale();
    screen->load();
    const QString tea = formatTotal(150, *context().format);
    // The total follows the changed row: 150 + 26.25 = 176.25.
    const QString all = formatTotal(176.25, *context().format);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            // Looks at the old first row on purpose. Had the list been rebuilt, the new text would
            // appear in another widget and the wait would run out.
            return !screen->isLoading() && before.first()->isVisible() &&
                   textsOf(*before.first()).contains(tea);
        },
        5000));
    EXPECT_EQ(shownChildren<QWidget>(*screen, QStringLiteral("productSalesRow")), before);
    // The total line is held to the same rule as the rows: the same widget, with a new text.
    EXPECT_EQ(shownChild<QWidget>(*screen, QStringLiteral("productSalesTotal")), total);
    EXPECT_TRUE(textsOf(*total).contains(all)) << textsOf(*total).join(u'|').toStdString();
}

TEST(SalesTrendChart, BarsScaleAgainstTheBestDayOfTheWholeTrend)
{
    FormatContext format;
    // 4 March 2024 was a Monday, which fixes the weekday names expected below. The last entry has
    // neither a readable date nor a positive revenue.
    const QList<DailyTrendDay> week{{QStringLiteral("2024-03-04"), 0},
                                    {QStringLiteral("2024-03-05"), 50},
                                    {QStringLiteral("2024-03-06"), 100},
                                    {QStringLiteral("not a day"), -5}};
    QList<double> ratios;
    QStringList days;
    for (const DailyTrendDay &day : week) {
        TrendBar bar(day, 100, format);
        ratios.append(bar.ratio());
        days.append(bar.weekday());
    }
    // Against the best day of 100, a revenue of 50 gives 0.5. Both 0 and -5 are raised to the
    // smallest ratio of 0.04, so such days still have a visible bar.
    EXPECT_EQ(ratios, (QList<double>{0.04, 0.5, 1.0, 0.04}));
    // A date that does not read leaves its bar without a weekday instead of failing.
    EXPECT_EQ(days, (QStringList{"MON", "TUE", "WED", ""}));
    EXPECT_EQ(trendWeekday(QStringLiteral("2024-03-04"), QStringLiteral("bn")),
              QLocale(QLocale::Bengali).toString(QDate(2024, 3, 4), QStringLiteral("ddd")));
}

TEST_F(ReportsScreensTest, Pictures)
{
    saveOwnerWithTax();
    start();
    sellAtTill();
    // Each language is drawn wide and narrow. Arabic brings the right-to-left layout, Bengali a
    // script of its own.
    for (const auto &[width, height, language] :
         {std::tuple{1280, 720, "en"}, std::tuple{400, 800, "en"}, std::tuple{1280, 720, "ar"},
          std::tuple{400, 800, "ar"}, std::tuple{1280, 720, "bn"}, std::tuple{400, 800, "bn"}}) {
        SCOPED_TRACE(std::to_string(width) + language);
        // Set before the screens are built, so that they take their texts in this language from
        // the beginning.
        context().translator->setLanguage(QString::fromLatin1(language));
        // Built directly instead of through the router, so its size can be chosen freely. It is
        // destroyed at the end of each round.
        ReportsScreen reports(context(), app().router(), {.period = QStringLiteral("today")});
        reports.resize(width, height);
        reports.show();
        settle(reports.provider());
        // Without a tax report there would be no tax tile to look for.
        ASSERT_TRUE(reports.provider().taxReport());
        waitForSettledLayout(reports);
        // The tax tile reads in the language's own direction, the shop's label inside it.
        const QString taxTile =
            context().translator->trParams(QStringLiteral("reports.taxCollected"),
                                           {{QStringLiteral("label"), QStringLiteral("GST")}});
        bool tileShown = false;
        for (const QLabel *label : reports.findChildren<QLabel *>()) {
            // Case is ignored because the tile may show its text in capitals.
            if (label->text().compare(taxTile, Qt::CaseInsensitive) != 0)
                continue;
            tileShown = true;
            // The Latin letters of "GST" must not turn the Arabic text around: only Arabic may
            // read from right to left.
            EXPECT_EQ(label->text().isRightToLeft(), std::string(language) == "ar");
        }
        // Without this, a missing tile would let the loop pass with nothing checked.
        EXPECT_TRUE(tileShown);
        saveCheckedPicture(reports, QStringLiteral("reports-%1-%2.png").arg(width).arg(language));
        // Takes the range from the reports' provider, so both pictures of a round show the same
        // day's sales.
        ReportProductSalesScreen perProduct(context(), app().router(),
                                            {.from = reports.provider().range().from,
                                             .to = reports.provider().range().to,
                                             .period = QStringLiteral("today")});
        perProduct.resize(width, height);
        perProduct.show();
        settle(perProduct);
        // The picture is taken only once the layout has come to rest, since a half-finished one
        // would be saved as it stands.
        waitForSettledLayout(perProduct);
        saveCheckedPicture(perProduct,
                           QStringLiteral("product-sales-%1-%2.png").arg(width).arg(language));
    }
}

} // namespace
