/*
 * Checks how periodBounds turns a period name and a shop clock reading into a pair of timestamp
 * texts, either of which may be missing.
 */
#include "core/shop/period_filter.h"

#include <gtest/gtest.h>

using namespace corvanta;

namespace {

// The result holds the shop's own clock reading in the fields of an Instant, with no zone applied.
Instant shopClock(int year, unsigned month, unsigned day, int hour, int minute)
{
    using namespace std::chrono;
    return sys_days(std::chrono::year(year) / month / day) + hours(hour) + minutes(minute);
}

// Only "yesterday" has an upper bound, the midnight that starts today; the other known periods
// stay open. Thursday 2 January 2025 goes back four days to Sunday 29 December 2024. Names match
// case-sensitively, so "Today" is treated like "all" and gives no bounds.
TEST(PeriodFilterTest, BoundsAreTheShopsMidnightsWithWeeksFromSunday)
{
    // The Z is part of the expected text, though the midnight is the shop's and not that of UTC.
    const auto midnight = [](const char *date) {
        return std::optional<QString>(QString::fromLatin1(date) + QStringLiteral("T00:00:00.000Z"));
    };
    const std::optional<QString> none;
    const struct
    {
        const char *period;
        Instant now;
        std::optional<QString> from;
        std::optional<QString> to;
    } cases[] = {
        // Wednesday 6 March 2024, 02:30 on the shop's clock.
        {"today", shopClock(2024, 3, 6, 2, 30), midnight("2024-03-06"), none},
        {"yesterday", shopClock(2024, 3, 6, 2, 30), midnight("2024-03-05"), midnight("2024-03-06")},
        {"thisWeek", shopClock(2024, 3, 6, 2, 30), midnight("2024-03-03"), none},
        {"thisMonth", shopClock(2024, 3, 6, 2, 30), midnight("2024-03-01"), none},
        // A Sunday starts its own week; a Saturday goes back six days; across a year.
        {"thisWeek", shopClock(2025, 3, 9, 1, 30), midnight("2025-03-09"), none},
        {"thisWeek", shopClock(2025, 3, 15, 23, 59), midnight("2025-03-09"), none},
        {"thisWeek", shopClock(2025, 1, 2, 8, 0), midnight("2024-12-29"), none},
        {"yesterday", shopClock(2024, 3, 1, 0, 0), midnight("2024-02-29"), midnight("2024-03-01")},
        {"all", shopClock(2024, 3, 6, 2, 30), none, none},
        {"Today", shopClock(2024, 3, 6, 2, 30), none, none},
    };
    for (const auto &each : cases) {
        SCOPED_TRACE(each.period);
        const PeriodBounds bounds = periodBounds(QString::fromLatin1(each.period), each.now);
        EXPECT_EQ(bounds.from, each.from);
        EXPECT_EQ(bounds.to, each.to);
    }
}

} // namespace
