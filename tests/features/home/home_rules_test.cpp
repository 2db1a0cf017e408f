/*
 * Checks the rules behind the home screen by calling them directly, with fixed input and no window
 * or backend. The rules turn plain figures into what is shown: rows that need attention, a week of
 * revenue with its bar heights, the shares of top sellers and the greeting. The moment is passed
 * in where a rule depends on it, so the results do not hang on the day the tests run.
 */
#include "features/home/utils/attention.h"
#include "features/home/utils/greeting.h"
#include "features/home/utils/trend.h"
#include "features/home/widgets/home_lists.h"

#include "domain/instant.h"

#include <gtest/gtest.h>

using namespace corvanta;

namespace {

Instant at(int year, int month, int day, int hour, int minute)
{
    return instantFromUtcFields(
        {.year = year, .month = month, .day = day, .hour = hour, .minute = minute});
}

TEST(HomeAttention, RowsKeepTheirOrderAndShowOnlyWhatNeedsAttention)
{
    using Kind = AttentionKind;
    // A field left out means that there is nothing to report, just as a zero does. Stock{3, 1}
    // gives two rows, the one item out of stock before the three that are low.
    const struct
    {
        const char *name;
        AttentionInput input;
        QList<AttentionRow> rows;
    } cases[] = {
        {"nothing", {}, {}},
        {"a zero due and zero stock give no rows",
         {.dues = AttentionInput::Dues{2, 0},
          .stock = AttentionInput::Stock{0, 0},
          .supplierOutstanding = 0},
         {}},
        {"low stock alone",
         {.stock = AttentionInput::Stock{3, 0}},
         {{Kind::lowStock, 3, std::nullopt}}},
        {"everything, in the fixed order",
         {.pendingCount = 4,
          .dayNotClosed = true,
          .dues = AttentionInput::Dues{2, 150},
          .stock = AttentionInput::Stock{3, 1},
          .supplierOutstanding = 900.5},
         {{Kind::unsynced, 4, std::nullopt},
          {Kind::closeDay, std::nullopt, std::nullopt},
          {Kind::customersDue, 2, 150},
          {Kind::outOfStock, 1, std::nullopt},
          {Kind::lowStock, 3, std::nullopt},
          {Kind::supplierDue, std::nullopt, 900.5}}},
    };
    for (const auto &each : cases) {
        SCOPED_TRACE(each.name);
        EXPECT_EQ(buildAttention(each.input), each.rows);
    }
}

TEST(HomeTrend, TheWeekEndsTodayWithADayForEachDate)
{
    const Instant shopNow = at(2025, 3, 7, 18, 30);
    const QList<TrendDay> empty = fillWeek({}, shopNow);
    ASSERT_EQ(empty.size(), 7);
    EXPECT_EQ(empty.first(), (TrendDay{QStringLiteral("2025-03-01"), 0}));
    EXPECT_EQ(empty.last(), (TrendDay{QStringLiteral("2025-03-07"), 0}));

    // A date counts by its day, with or without a time behind it. 20 February lies before the week
    // and is dropped, so the total is 250 and not 1249.
    const QList<TrendDay> week = fillWeek({{QStringLiteral("2025-03-06T00:00:00.000Z"), 50},
                                           {QStringLiteral("2025-03-07"), 200},
                                           {QStringLiteral("2025-02-20"), 999}},
                                          shopNow);
    EXPECT_EQ(week.at(5).revenue, 50);
    EXPECT_EQ(week.at(6).revenue, 200);
    double total = 0;
    for (const TrendDay &day : week)
        total += day.revenue;
    EXPECT_EQ(total, 250);
    // Bars: the largest full, the others by their share, never below a tenth.
    EXPECT_EQ(MiniTrend::fillRatios(week), (QList<double>{0.1, 0.1, 0.1, 0.1, 0.1, 0.25, 1.0}));
    EXPECT_EQ(MiniTrend::fillRatios(empty), QList<double>(7, 0.1));
}

// The share is the value divided by the largest, which counts as at least 1: 0.5 of 0.5 stays 0.5.
// 10 of 1000 would be 0.01 and is raised to 0.06.
TEST(HomeTopSellers, ShareBarsHaveAFloorAndAScaleOfAtLeastOne)
{
    EXPECT_EQ(topSellerShare(1000, 1000), 1.0);
    EXPECT_EQ(topSellerShare(10, 1000), 0.06);
    EXPECT_EQ(topSellerShare(0.5, 0.5), 0.5);
    EXPECT_EQ(topSellerShare(0.2, 0.5), 0.2);
}

// The greeting changes exactly at 12:00 and 17:00, so the minute before each is tested too. A
// blank or missing name gives an empty string.
TEST(HomeGreeting, TheHourChoosesTheGreetingAndTheNameItsFirstWord)
{
    EXPECT_EQ(greetingKey(at(2025, 1, 1, 11, 59)), QStringLiteral("home.greetingMorning"));
    EXPECT_EQ(greetingKey(at(2025, 1, 1, 12, 0)), QStringLiteral("home.greetingAfternoon"));
    EXPECT_EQ(greetingKey(at(2025, 1, 1, 16, 59)), QStringLiteral("home.greetingAfternoon"));
    EXPECT_EQ(greetingKey(at(2025, 1, 1, 17, 0)), QStringLiteral("home.greetingEvening"));
    EXPECT_EQ(firstName(QStringLiteral("  Rahim \t Uddin  ")), QStringLiteral("Rahim"));
    EXPECT_EQ(firstName(QStringLiteral("   ")), QString());
    EXPECT_EQ(firstName(std::nullopt), QString());
}

} // namespace
