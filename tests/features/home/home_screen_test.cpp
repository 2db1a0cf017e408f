#include "features/home/providers/home_provider.h"
#include "features/home/screens/home_screen.h"
#include "features/home/widgets/today_hero.h"

#include "core/i18n/translator.h"
#include "core/network/api_client.h"
#include "core/providers/app_state_provider.h"
#include "core/providers/auth_provider.h"
#include "core/providers/coalesced_reload.h"
#include "core/router/router.h"
#include "core/services/day_summary_prefs.h"
#include "core/shop/money_format.h"
#include "core/sync/sale_submitter.h"
#include "core/sync/sync_engine.h"
#include "core/widgets/elided_label.h"
#include "core/widgets/fitted_label.h"
#include "core/widgets/refresh_from_server.h"
#include "support/await.h"
#include "support/checked_picture.h"
#include "support/ledger_sync.h"
#include "support/settled_layout.h"
#include "support/shown_widgets.h"
#include "support/startup_fixture.h"
#include "support/whole_figure.h"

#include "demo_reports.h"
#include "demo_sales.h"

#include <QAccessible>
#include <QJsonDocument>
#include <QLabel>
#include <QPushButton>
#include <QSet>

using namespace corvanta;
using namespace corvanta::test;

namespace {

using fake::FakeResponse;
using fake::RecordedRequest;

// The shop's clock reads 05:30 on 1 January 2025 in Kolkata; the ledger stamps sales then too.
const QDateTime kLedgerNow = QDateTime(QDate(2025, 1, 1), QTime(0, 0), Qt::UTC);

QByteArray jsonOf(const QJsonObject &object)
{
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

// The program against the dev server's sales ledger and the reports it makes of it.
class HomeScreenTest : public StartupTest
{
protected:
    HomeScreenTest()
    {
        ledger.install(backend);
        fake::installDemoReports(backend, ledger,
                                 fake::DemoClock([] { return kLedgerNow; }, 19800));
        sendSalesToLedger(backend, ledger);
        backend.on("GET", "/customers/stats",
                   FakeResponse::json(jsonOf(
                       {{"totalCustomers", 4}, {"customersWithDue", 2}, {"totalDue", 350}})));
        backend.on("GET", "/stock-purchases/summary",
                   FakeResponse::json(
                       jsonOf({{"total", 5000}, {"outstandingTotal", 1200}, {"count", 3}})));
        backend.on("GET", "/products",
                   FakeResponse::json(jsonOf({{"data", QJsonArray{}},
                                              {"total", 0},
                                              {"page", 1},
                                              {"limit", 5},
                                              {"totalPages", 1},
                                              {"meta", QJsonObject{{"totalCount", 9},
                                                                   {"lowStockCount", 2},
                                                                   {"outOfStockCount", 1}}}})));
        backend.on("GET", "/day-close", [this](const RecordedRequest &) {
            return FakeResponse::json(jsonOf(
                {{"close", dayClosed ? QJsonValue(QJsonObject{{"id", "close-1"}}) : QJsonValue()},
                 {"breakdown", QJsonObject{}},
                 {"suggestedOpeningFloat", 0}}));
        });
    }

    // A cash sale of two teas and a biscuit rung up at the till, the teas with their cost.
    void sellAtTill()
    {
        const JsonArray items{
            JsonObject{{QStringLiteral("productId"), QStringLiteral("p-tea")},
                       {QStringLiteral("productName"), QStringLiteral("Masala Tea")},
                       {QStringLiteral("quantity"), 2},
                       {QStringLiteral("unitPrice"), 52.5},
                       {QStringLiteral("costPrice"), 30}},
            JsonObject{{QStringLiteral("productName"), QStringLiteral("Biscuit")},
                       {QStringLiteral("quantity"), 1},
                       {QStringLiteral("unitPrice"), 26.25}}};
        const JsonObject payload{{QStringLiteral("paymentMethod"), QStringLiteral("CASH")},
                                 {QStringLiteral("discount"), 0},
                                 {QStringLiteral("items"), items},
                                 {QStringLiteral("taxMode"), QStringLiteral("none")}};
        await(context().saleSubmitter->submit(payload, QStringLiteral("s1"), 131.25));
    }

    void waitForSent(int count)
    {
        // Recorded by the backend and taken as sent here (which drops the answers cached before).
        ASSERT_TRUE(QTest::qWaitFor(
            [this, count] {
                if (ledger.sales(QStringLiteral("s1")).size() == count &&
                    context().syncEngine->syncedCount() >= count)
                    return true;
                // A sale queued while a drain ran waits for the next one.
                context().syncEngine->requestDrain();
                return false;
            },
            20000));
    }

    // The dashboard as the router shows it, on its route.
    HomeScreen &openHome(int width = 1280, int height = 720)
    {
        root->resize(width, height);
        root->show();
        // An owner starts on the dashboard; it is opened afresh, as when coming back from the till.
        app().router().go(u"/profile");
        app().router().go(u"/home");
        EXPECT_TRUE(QTest::qWaitFor(
            [this] {
                // The dashboard shown at start waits hidden for its deletion.
                home = shownOrNewestChild<HomeScreen>(*root, QString());
                return home && home->isVisible() && home->body();
            },
            3000));
        waitForSettled();
        return *home;
    }

    void waitForSettled()
    {
        EXPECT_TRUE(QTest::qWaitFor(
            [this] { return home && home->body() && !home->body()->provider().isRefreshing(); },
            20000));
        QCoreApplication::processEvents();
    }

    HomeProvider &state() const { return home->body()->provider(); }

    QString textOf(const char *name) const
    {
        auto *label = home->findChild<QLabel *>(QLatin1String(name));
        return label ? label->text() : QStringLiteral("<none>");
    }

    void signInAs(Role role)
    {
        UserInfo who = user(QStringLiteral("u-2"));
        who.role = role;
        who.setRoles({role});
        saveSession(who, {store(QStringLiteral("s1"))});
        start();
    }

    fake::DemoSalesLedger ledger{fake::DemoClock([] { return kLedgerNow; }, 19800), false};
    QPointer<HomeScreen> home;
    bool dayClosed = false;

private:
};

TEST_F(HomeScreenTest, ATillSaleShowsInTodaysFiguresTheRecentSalesAndTheTopSellers)
{
    saveOwnerSession();
    start();
    sellAtTill();
    waitForSent(1);
    openHome();

    ASSERT_TRUE(state().summary());
    EXPECT_EQ(state().summary()->saleCount, 1);
    EXPECT_EQ(TodayHero::takings(state()), 131.25);
    // The tea's profit is known; the biscuit, sold without a cost, is takings of unknown profit.
    EXPECT_EQ(state().summary()->netProfit, 45);
    EXPECT_EQ(state().summary()->untrackedRevenue, 26.25);
    EXPECT_EQ(textOf("homeTodayTakings"), formatTotal(131.25, *context().format));
    ASSERT_TRUE(state().recentSales());
    EXPECT_EQ(state().recentSales()->size(), 1);
    EXPECT_EQ(home->findChildren<QWidget *>(QStringLiteral("homeRecentSaleRow")).size(), 1);
    ASSERT_TRUE(state().topProducts());
    EXPECT_EQ(state().topProducts()->first().productName, QStringLiteral("Masala Tea"));

    // Figures belong to the shop's day: today's bounds, the seven days ending today, five newest.
    EXPECT_EQ(backend.requestsTo("GET", "/reports/summary").first().rawQuery,
              "from=2025-01-01T00%3A00%3A00.000Z&to=2025-01-01T23%3A59%3A59.999Z");
    EXPECT_EQ(backend.requestsTo("GET", "/reports/top-products").first().rawQuery,
              "from=2024-12-26T00%3A00%3A00.000Z&to=2025-01-01T23%3A59%3A59.999Z&limit=5");
    EXPECT_EQ(backend.requestsTo("GET", "/reports/daily-trend").first().rawQuery, "days=7");
    EXPECT_EQ(backend.requestsTo("GET", "/sales").first().rawQuery, "page=1&limit=5");
    // Attention: what customers owe and what the stock and suppliers need, in that order.
    QList<AttentionKind> kinds;
    for (const AttentionRow &row : state().attentionRows())
        kinds.append(row.kind);
    EXPECT_EQ(kinds, (QList<AttentionKind>{AttentionKind::customersDue, AttentionKind::outOfStock,
                                           AttentionKind::lowStock, AttentionKind::supplierDue}));
}

TEST_F(HomeScreenTest, TwelveDigitTakingsStandWholeInTheWideAndTheCompactHero)
{
    saveOwnerSession();
    start();
    const JsonObject payload = twelveDigitSale();
    await(context().saleSubmitter->submit(payload, QStringLiteral("s1"), kTwelveDigitTotal));
    waitForSent(1);
    for (const int width : {1280, 700, 400}) {
        SCOPED_TRACE(width);
        openHome(width, 800);
        waitForSettledLayout(*root);
        auto *takings = shownChild<FittedLabel>(*home, QStringLiteral("homeTodayTakings"));
        ASSERT_TRUE(takings);
        EXPECT_EQ(takings->text(), formatTotal(123456789012.0, *context().format));
        EXPECT_EQ(whyNotWhole(*takings), "");
        EXPECT_TRUE(takings->hasTabularFigures());
    }
}

TEST_F(HomeScreenTest, AQueuedSaleRaisesTheFiguresAtOnceAndASyncKeepsThemRight)
{
    saveOwnerSession();
    start();
    openHome();
    ASSERT_EQ(TodayHero::takings(state()), 0);
    backend.fault("POST", "/sync",
                  fake::Fault::answer(
                      FakeResponse::error(500, QStringLiteral("DOWN"), QStringLiteral("Down"))));
    sellAtTill();
    ASSERT_TRUE(QTest::qWaitFor([this] { return state().queuedShown().count == 1; }, 5000));
    EXPECT_EQ(TodayHero::takings(state()), 131.25);
    EXPECT_EQ(TodayHero::saleCount(state()), 1);
    EXPECT_TRUE(QTest::qWaitFor([this] { return state().pendingCount() == 1; }, 5000));
    QCoreApplication::processEvents();
    EXPECT_TRUE(home->findChild<QPushButton *>(QStringLiteral("homePendingChip")));

    // Once sent, the reload counts the sale once: from the server, no longer from the outbox. A
    // try that met the fault may be answered only after the fault is lifted and pause the engine
    // from then on: the clock moves on a minute at a time until a drain gets the sale through.
    backend.clearFaults();
    clock.advance(std::chrono::minutes(10));
    int kicks = 0;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            if (!ledger.sales("s1").isEmpty())
                return true;
            if (!context().syncEngine->isDraining() && kicks < 30) {
                ++kicks;
                clock.advance(std::chrono::minutes(1));
                QCoro::Task<> kick = context().syncEngine->drain();
            }
            return false;
        },
        20000));
    ASSERT_TRUE(QTest::qWaitFor(
        [this] {
            return !state().isRefreshing() && state().summary() &&
                   state().summary()->saleCount == 1 && state().queuedShown().count == 0;
        },
        20000))
        << "refreshing " << state().isRefreshing() << ", server count "
        << (state().summary() ? state().summary()->saleCount : -1) << ", queued "
        << state().queuedShown().count << ", sales sent " << ledger.sales("s1").size();
    EXPECT_EQ(TodayHero::takings(state()), 131.25);
}

TEST_F(HomeScreenTest, EachRoleGetsItsOwnRequestsAndSections)
{
    signInAs(Role::cashier);
    openHome();
    EXPECT_TRUE(backend.requestsTo("GET", "/reports/summary").isEmpty());
    EXPECT_TRUE(backend.requestsTo("GET", "/stock-purchases/summary").isEmpty());
    // The newest sales and today's count, sent together (they may arrive in either order).
    EXPECT_EQ(backend.requestsTo("GET", "/sales").size(), 2);
    QSet<QByteArray> salesQueries;
    for (const RecordedRequest &request : backend.requestsTo("GET", "/sales"))
        salesQueries.insert(request.rawQuery);
    EXPECT_EQ(salesQueries, (QSet<QByteArray>{"page=1&limit=5",
                                              "page=1&limit=1&from=2025-01-01T00%3A00%3A00.000Z&"
                                              "to=2025-01-01T23%3A59%3A59.999Z"}));
    EXPECT_EQ(state().todaySaleCount(), 0);
    EXPECT_TRUE(home->findChild<QWidget *>(QStringLiteral("homeTodayLite")));
    EXPECT_TRUE(home->findChild<QWidget *>(QStringLiteral("homeRecentSales")));
    EXPECT_FALSE(home->findChild<QWidget *>(QStringLiteral("homeLowStock")));
    EXPECT_FALSE(home->findChild<QWidget *>(QStringLiteral("homeTopSellers")));
    EXPECT_TRUE(home->findChild<QWidget *>(QStringLiteral("homeActionSell")));
    EXPECT_FALSE(home->findChild<QWidget *>(QStringLiteral("homeActionPurchase")));
    // A cashier's attention: the customers' due only.
    ASSERT_EQ(state().attentionRows().size(), 1);
    EXPECT_EQ(state().attentionRows().first().kind, AttentionKind::customersDue);

    backend.clearRequests();
    root.reset();
    signInAs(Role::stockManager);
    openHome();
    EXPECT_TRUE(backend.requestsTo("GET", "/sales").isEmpty());
    EXPECT_TRUE(backend.requestsTo("GET", "/reports/summary").isEmpty());
    EXPECT_EQ(backend.requestsTo("GET", "/stock-purchases/summary").size(), 1);
    EXPECT_EQ(state().lowStockCount(), 2);
    EXPECT_EQ(state().outOfStockCount(), 1);
    EXPECT_FALSE(state().summaryError());
    EXPECT_FALSE(state().closingTimerInterval());
    EXPECT_FALSE(state().dayNotClosed());
    EXPECT_EQ(textOf("homeLiteLowValue"), QStringLiteral("2"));
    EXPECT_TRUE(home->findChild<QWidget *>(QStringLiteral("homeLowStock")));
    EXPECT_FALSE(home->findChild<QWidget *>(QStringLiteral("homeRecentSales")));
}

TEST_F(HomeScreenTest, TheClosingTimeWakesTheDashboardAndAnOpenDayAsksForTheCount)
{
    saveOwnerSession();
    start();
    // The shop's clock reads 05:30:00; closing at 05:32 is two minutes and a second away.
    context().daySummaryPrefs->setClosingTime(QStringLiteral("05:32"));
    openHome();
    EXPECT_EQ(state().closingTimerInterval(), std::chrono::milliseconds(121000));
    EXPECT_FALSE(state().dayNotClosed());
    EXPECT_TRUE(backend.requestsTo("GET", "/day-close").isEmpty());

    // Past closing with a sale and no close saved: the count is asked for in the card and the
    // attention list, and no timer is armed any more.
    sellAtTill();
    waitForSent(1);
    // The dashboard asks again once the sale's mark settles: its answers must not land over this
    // test's own loads below.
    const auto *synced = home->findChild<CoalescedReload *>();
    ASSERT_TRUE(synced);
    ASSERT_TRUE(QTest::qWaitFor([&] { return synced->reloadCount() > 0; }, 20000));
    waitForSettled();
    context().daySummaryPrefs->setClosingTime(QStringLiteral("05:00"));
    await(state().fetchAll());
    QCoreApplication::processEvents();
    EXPECT_FALSE(state().closingTimerInterval());
    EXPECT_TRUE(state().dayNotClosed());
    EXPECT_EQ(backend.requestsTo("GET", "/day-close").last().rawQuery,
              "businessDate=2025-01-01&from=2025-01-01T00%3A00%3A00.000Z&to=2025-01-01T23%3A59%"
              "3A59.999Z");
    EXPECT_EQ(state().attentionRows().first().kind, AttentionKind::closeDay);
    EXPECT_TRUE(home->findChild<QPushButton *>(QStringLiteral("homeTodayCountDrawer")));

    // Closed elsewhere (another till): the next load past its answers' freshness sees it.
    dayClosed = true;
    context().api->cache().markAllStale();
    await(state().fetchAll());
    QCoreApplication::processEvents();
    EXPECT_FALSE(state().dayNotClosed());
    EXPECT_FALSE(home->findChild<QPushButton *>(QStringLiteral("homeTodayCountDrawer")));
}

TEST_F(HomeScreenTest, AFailedLoadShowsItsErrorOnlyWhileASectionHoldsNothing)
{
    saveOwnerSession();
    // Failing from the start: the dashboard an owner lands on fails too.
    backend.fault("GET", "/reports/summary",
                  fake::Fault::answer(
                      FakeResponse::error(500, QStringLiteral("BOOM"), QStringLiteral("Down"))));
    start();
    openHome();
    EXPECT_FALSE(state().summary());
    EXPECT_TRUE(state().summaryError());
    EXPECT_TRUE(home->findChild<QWidget *>(QStringLiteral("queryErrorState")));

    backend.clearFaults();
    await(state().fetchAll());
    ASSERT_TRUE(state().summary());
    EXPECT_FALSE(state().summaryError());

    // Held figures stay through a later failure, without an error.
    backend.fault("GET", "/reports/summary",
                  fake::Fault::answer(
                      FakeResponse::error(500, QStringLiteral("BOOM"), QStringLiteral("Down"))));
    await(refreshFromServer(context().api->cache(), [this] { return state().fetchAll(); }));
    EXPECT_TRUE(state().summary());
    EXPECT_FALSE(state().summaryError());

    // A new shop day whose load fails shows the failure, not yesterday's figures under today.
    clock.advance(std::chrono::hours(24));
    await(state().fetchAll());
    EXPECT_FALSE(state().summary());
    EXPECT_TRUE(state().summaryError());
}

TEST_F(HomeScreenTest, SwitchingTheStoreReplacesTheDashboard)
{
    UserInfo owner = user(QStringLiteral("u-1"));
    saveSession(owner, {store(QStringLiteral("s1")), store(QStringLiteral("s2"))});
    start();
    openHome();
    const QPointer<HomeBody> first = home->body();
    EXPECT_EQ(textOf("homeGreetingStore"), QStringLiteral("Store s1"));
    context().auth->setActiveStore(QStringLiteral("s2"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !first; }, 3000));
    waitForSettled();
    EXPECT_EQ(textOf("homeGreetingStore"), QStringLiteral("Store s2"));
    EXPECT_EQ(backend.requestsTo("GET", "/reports/summary").last().header("x-store-id"), "s2");
}

TEST_F(HomeScreenTest, InBengaliARecentSaleTellsItsTimeInBengaliAndTheTrendBarsStaySilent)
{
    saveOwnerSession();
    start();
    sellAtTill();
    waitForSent(1);
    context().translator->setLanguage(QStringLiteral("bn"));
    openHome();
    // The ledger recorded the sale at 05:30 on the shop's clock.
    QStringList lines;
    for (const QWidget *row : home->findChildren<QWidget *>(QStringLiteral("homeRecentSaleRow"))) {
        for (const ElidedLabel *label : row->findChildren<ElidedLabel *>())
            lines.append(label->text());
    }
    EXPECT_TRUE(lines.contains(QStringLiteral("৫:৩০ AM  ·  #R-000001")))
        << lines.join(u'|').toStdString();

    QWidget *bars = home->findChild<QWidget *>(QStringLiteral("homeTrendBars"));
    ASSERT_TRUE(bars);
    QAccessibleInterface *reader = QAccessible::queryAccessibleInterface(bars);
    ASSERT_TRUE(reader);
    EXPECT_TRUE(reader->state().invisible);
    EXPECT_EQ(reader->childCount(), 0);
    EXPECT_TRUE(reader->text(QAccessible::Name).isEmpty());
}

TEST_F(HomeScreenTest, Pictures)
{
    saveOwnerSession();
    start();
    sellAtTill();
    waitForSent(1);
    for (const auto &[width, height, language] :
         {std::tuple{1280, 720, "en"}, std::tuple{400, 800, "en"}, std::tuple{1280, 720, "ar"},
          std::tuple{400, 800, "ar"}, std::tuple{1280, 720, "bn"}, std::tuple{400, 800, "bn"}}) {
        SCOPED_TRACE(std::to_string(width) + language);
        context().translator->setLanguage(QString::fromLatin1(language));
        HomeScreen &dashboard = openHome(width, height);
        saveCheckedPicture(dashboard, QStringLiteral("home-%1-%2.png").arg(width).arg(language));
    }
}

} // namespace
