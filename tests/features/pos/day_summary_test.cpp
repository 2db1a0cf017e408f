#include "features/pos/widgets/day_summary_sheet.h"
#include "features/pos/widgets/day_summary_watcher.h"

#include "core/i18n/translator.h"
#include "core/services/day_summary_prefs.h"
#include "core/shop/money_format.h"
#include "support/await.h"
#include "support/checked_picture.h"
#include "support/startup_fixture.h"

#include <QLabel>
#include <QPushButton>

using namespace corvanta;
using namespace corvanta::test;
using namespace std::chrono_literals;

namespace {

const QByteArray kDayWithSales =
    R"({"totalRevenue": "1250.5", "saleCount": 3, "netProfit": 300, "totalProfit": 280,)"
    R"( "untrackedRevenue": 50})";

// The till's watcher in a window of its own, for an owner of store s1 in Kolkata.
class DaySummaryTest : public StartupTest
{
protected:
    void signIn(Role role)
    {
        UserInfo who = user(QStringLiteral("u-1"));
        who.role = role;
        who.setRoles({role});
        saveSession(who, {store(QStringLiteral("s1"))});
        start();
        // An owner lands on the dashboard, which asks for today's figures of its own: only the
        // till's requests are counted.
        if (role == Role::owner) {
            ASSERT_TRUE(QTest::qWaitFor([this] { return summaryRequests() > 0; }, 5000));
        }
        backend.clearRequests();
        backend.on("GET", QStringLiteral("/customers/stats"),
                   fake::FakeResponse::json(R"({"totalDue": 200})"));
    }

    void answerSummary(const QByteArray &summary)
    {
        backend.on("GET", QStringLiteral("/reports/summary"), fake::FakeResponse::json(summary));
    }

    DaySummaryWatcher &openTill()
    {
        host = std::make_unique<QWidget>();
        host->resize(1280, 720);
        watcher = new DaySummaryWatcher(context(), &app().router(), host.get());
        host->show();
        return *watcher;
    }

    DaySummarySheet *shownSheet() const { return host->findChild<DaySummarySheet *>(); }

    qsizetype summaryRequests() const
    {
        return backend.requestsTo("GET", "/reports/summary").size();
    }

    std::unique_ptr<QWidget> host;
    DaySummaryWatcher *watcher = nullptr;
};

TEST_F(DaySummaryTest, AfterClosingTheSummaryShowsOncePerShopDay)
{
    signIn(Role::owner);
    answerSummary(kDayWithSales);
    clock.advance(16h); // 21:30 in the shop
    openTill();
    ASSERT_TRUE(QTest::qWaitFor([this] { return shownSheet(); }, 5000));
    const FormatContext &format = *context().format;
    EXPECT_EQ(shownSheet()->findChild<QLabel *>(QStringLiteral("daySummaryRevenue"))->text(),
              formatTotal(1250.5, format));
    EXPECT_EQ(shownSheet()->findChild<QLabel *>(QStringLiteral("daySummaryProfitValue"))->text(),
              formatTotal(300, format));
    EXPECT_EQ(shownSheet()->findChild<QLabel *>(QStringLiteral("daySummaryDueValue"))->text(),
              formatTotal(200, format));
    EXPECT_TRUE(shownSheet()->findChild<QLabel *>(QStringLiteral("daySummaryUntracked")));
    // Only one evaluation runs: another trigger while the sheet is open asks nothing.
    await(watcher->evaluate());
    EXPECT_EQ(summaryRequests(), 1);
    EXPECT_EQ(backend.requestsTo("GET", "/reports/summary").first().rawQuery,
              "from=2025-01-01T00%3A00%3A00.000Z&to=2025-01-01T23%3A59%3A59.999Z");

    QTest::mouseClick(shownSheet()->findChild<QPushButton *>(QStringLiteral("daySummaryDone")),
                      Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([this] { return !watcher->isBusy(); }, 5000));
    EXPECT_EQ(context().daySummaryPrefs->seenDate(QStringLiteral("s1")),
              QStringLiteral("2025-01-01"));
    // Seen today: nothing more today, and the till wakes at the next day's closing time.
    await(watcher->evaluate());
    EXPECT_EQ(summaryRequests(), 1);
    EXPECT_EQ(watcher->timerInterval(), std::chrono::milliseconds((23 * 60 + 30) * 60000 + 1000));

    // A till left open past the shop's midnight shows the next day's summary at its closing.
    clock.advance(24h);
    watcher->evaluate();
    ASSERT_TRUE(QTest::qWaitFor([this] { return summaryRequests() == 2; }, 3000));
    EXPECT_EQ(backend.requestsTo("GET", "/reports/summary").last().rawQuery,
              "from=2025-01-02T00%3A00%3A00.000Z&to=2025-01-02T23%3A59%3A59.999Z");
}

TEST_F(DaySummaryTest, BeforeClosingTheWatcherWaitsForTheClosingTime)
{
    signIn(Role::owner);
    answerSummary(kDayWithSales);
    // 05:30:00 in the shop; closing at 05:31 is a minute and a second away.
    context().daySummaryPrefs->setClosingTime(QStringLiteral("05:31"));
    openTill();
    ASSERT_TRUE(QTest::qWaitFor([this] { return watcher->timerInterval().has_value(); }, 3000));
    EXPECT_EQ(watcher->timerInterval(), std::chrono::milliseconds(61000));
    EXPECT_EQ(summaryRequests(), 0);
}

TEST_F(DaySummaryTest, ADayWithoutSalesOrAUserWhoIsNoManagerGetsNothing)
{
    signIn(Role::owner);
    answerSummary(R"({"totalRevenue": 0, "saleCount": 0})");
    clock.advance(16h);
    openTill();
    ASSERT_TRUE(QTest::qWaitFor([this] { return summaryRequests() == 1; }, 3000));
    // The answer is in by the time a request sent after it is answered.
    sendMarkerRequest(*context().api);
    QCoreApplication::sendPostedEvents();
    EXPECT_FALSE(shownSheet());
    EXPECT_FALSE(context().daySummaryPrefs->seenDate(QStringLiteral("s1")));
    // Takings without a sale count still make a day to sum up (a while later, when the answer
    // kept from the first look has aged).
    answerSummary(R"({"totalRevenue": 12.5, "saleCount": 0})");
    clock.advance(std::chrono::minutes(3));
    watcher->evaluate();
    ASSERT_TRUE(QTest::qWaitFor([this] { return shownSheet(); }, 3000));

    host.reset();
    root.reset();
    backend.clearRequests();
    signIn(Role::cashier);
    answerSummary(kDayWithSales);
    openTill();
    sendMarkerRequest(*context().api);
    EXPECT_EQ(summaryRequests(), 0);
}

TEST_F(DaySummaryTest, Pictures)
{
    signIn(Role::owner);
    for (const auto &[width, height, language] :
         {std::tuple{400, 800, "en"}, std::tuple{400, 800, "ar"}}) {
        context().translator->setLanguage(QString::fromLatin1(language));
        DaySummarySheet sheet(*context().translator, *context().format,
                              {.storeName = QStringLiteral("Store s1"),
                               .date = kNow,
                               .revenue = 1250.5,
                               .saleCount = 3,
                               .profit = -20,
                               .untrackedRevenue = 50,
                               .due = 200});
        sheet.resize(width, 520);
        sheet.show();
        saveCheckedPicture(sheet, QStringLiteral("day-summary-%1-%2.png").arg(width).arg(language));
    }
}

} // namespace
