/*
 * Checks the shop's clock and calendar. localNow shifts the clock's UTC time by the zone's offset
 * and returns an Instant whose fields read as local time, and shopDateKey, the formatters and
 * isPastClosingTime use those fields without converting again. shopDayStartedAt goes the other way
 * and returns the true UTC moment of the shop's midnight. The two kinds of Instant share one type,
 * so callers must keep them apart.
 */
#include "core/shop/shop_time.h"

#include "support/manual_clock.h"
#include "support/qt_printers.h"

#include <gtest/gtest.h>

#include <QSet>

using namespace corvanta;
using namespace std::chrono_literals;

namespace {

// Builds an Instant straight from its fields. The tests use it both for true UTC moments and for
// shop clock readings.
Instant utc(int year, int month, int day, int hour = 0, int minute = 0, int second = 0,
            int micro = 0)
{
    return instantFromUtcFields({year, month, day, hour, minute, second, micro});
}

} // namespace

// Kathmandu is 5:45 ahead, so 18:20 UTC on the 6th reads 00:05 on the 7th.
TEST(ShopTime, KathmanduAfterEighteenFifteenUtcIsTheNextShopDay)
{
    const test::ManualClock clock(utc(2025, 3, 6, 18, 20));
    EXPECT_EQ(localNow(clock, "Asia/Kathmandu"), utc(2025, 3, 7, 0, 5));
    EXPECT_EQ(shopDateKey(localNow(clock, "Asia/Kathmandu")), "2025-03-07");

    const DayRange range = todayRange(clock, "Asia/Kathmandu");
    // Both ends are shop clock times, despite the Z. The range closes on the last millisecond of
    // the day instead of the next midnight.
    EXPECT_EQ(range.from, "2025-03-07T00:00:00.000Z");
    EXPECT_EQ(range.to, "2025-03-07T23:59:59.999Z");
    // The shop day began at its midnight, 5:45 before that midnight in UTC.
    EXPECT_EQ(shopDayStartedAt(clock, "Asia/Kathmandu"), utc(2025, 3, 6, 18, 15));
}

// St John's is 3:30 behind in January, so 02:30 on New Year's Day falls back into the old year,
// and its midnight of 31 December is 03:30 UTC. The shift leaves the microseconds alone.
TEST(ShopTime, ZonesBehindUtcAndUnknownZones)
{
    const test::ManualClock clock(utc(2025, 1, 1, 2, 30, 0, 123456));
    EXPECT_EQ(localNow(clock, "America/St_Johns"), utc(2024, 12, 31, 23, 0, 0, 123456));
    EXPECT_EQ(todayRange(clock, "America/St_Johns").from, "2024-12-31T00:00:00.000Z");
    EXPECT_EQ(shopDayStartedAt(clock, "America/St_Johns"), utc(2024, 12, 31, 3, 30));
    // A zone missing from the table counts as six hours ahead.
    EXPECT_EQ(localNow(clock, "Europe/Paris"), utc(2025, 1, 1, 8, 30, 0, 123456));
}

TEST(ShopTime, DateKeyPadsMonthAndDay)
{
    EXPECT_EQ(shopDateKey(utc(2025, 3, 7, 23, 59, 59)), "2025-03-07");
    EXPECT_EQ(shopDateKey(utc(2024, 12, 31)), "2024-12-31");
}

// The hour may have one or two digits, but the minute needs two, so "9:5" fails. Spaces around the
// time are accepted; seconds, signs, other characters and Bengali digits are not.
TEST(ShopTime, ParseClockTime)
{
    const struct
    {
        std::optional<QString> text;
        // Null means that the text must be rejected.
        const char *want;
    } cases[] = {
        {QString("9:05"), "09:05"},     {QString("09:05"), "09:05"},
        {QString(" 21:00 "), "21:00"},  {QString("0:00"), "00:00"},
        {QString("23:59"), "23:59"},    {QString("24:00"), nullptr},
        {QString("12:60"), nullptr},    {QString("9:5"), nullptr},
        {QString("09:05:00"), nullptr}, {QString("109:05"), nullptr},
        {QString("a9:05"), nullptr},    {QString(""), nullptr},
        {QString("-1:30"), nullptr},    {QString::fromUtf8("৯:০৫"), nullptr},
        {std::nullopt, nullptr},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text.value_or("(nothing)").toStdString());
        const std::optional<ClockTime> time = parseClockTime(c.text);
        if (c.want) {
            // Ends the test here on failure, because the next line reads through the optional.
            ASSERT_TRUE(time.has_value());
            EXPECT_EQ(time->toString(), c.want);
        } else {
            EXPECT_FALSE(time.has_value());
        }
    }
}

TEST(ShopTime, ClockTimesCompareByHourAndMinute)
{
    // The repeated 9:05 collapses into one entry, while 5:09 stays apart from it, so the order of
    // hour and minute matters.
    const QSet<ClockTime> times = {{9, 5}, {9, 5}, {21, 0}, {5, 9}};
    EXPECT_EQ(times.size(), 3);
    EXPECT_EQ((ClockTime{9, 5}), parseClockTime(QString("9:05")));
}

// A text without a zone keeps its fields just as one with Z does. An explicit offset is converted:
// 10:15 at +06:00 becomes 04:15.
TEST(ShopTime, ParseTimestampKeepsFieldsOfZonelessTexts)
{
    EXPECT_EQ(parseShopTimestamp(u"2025-03-07T10:15:00"), utc(2025, 3, 7, 10, 15));
    EXPECT_EQ(parseShopTimestamp(u"2025-03-07T10:15:00Z"), utc(2025, 3, 7, 10, 15));
    EXPECT_EQ(parseShopTimestamp(u"2025-03-07T10:15:00+06:00"), utc(2025, 3, 7, 4, 15));
    EXPECT_EQ(parseShopTimestamp(u"not a date"), std::nullopt);
    EXPECT_EQ(parseShopTimestamp(u""), std::nullopt);
}

// Day and hour have no leading zero, and hour 0 is written as 12 AM. Bengali changes the digits
// and the month name but keeps the Latin PM; a language such as "hi" falls back to English.
TEST(ShopTime, FormatsInEnglishOrBengaliWithoutZoneConversion)
{
    const Instant afternoon = utc(2025, 3, 7, 14, 5);
    const Instant pastMidnight = utc(2025, 12, 25, 0, 5);
    const struct
    {
        Instant value;
        const char *language;
        const char *instant;
        const char *date;
    } cases[] = {
        {afternoon, "en", "7 Mar 2025, 2:05 PM", "7 Mar 2025"},
        {pastMidnight, "en", "25 Dec 2025, 12:05 AM", "25 Dec 2025"},
        {afternoon, "hi", "7 Mar 2025, 2:05 PM", "7 Mar 2025"},
        {afternoon, "bn", "৭ মার্চ ২০২৫, ২:০৫ PM", "৭ মার্চ ২০২৫"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.instant);
        EXPECT_EQ(formatShopInstant(c.value, QString(c.language)), QString::fromUtf8(c.instant));
        EXPECT_EQ(formatShopDateOnly(c.value, QString(c.language)), QString::fromUtf8(c.date));
    }
    EXPECT_EQ(formatShopDate("2025-03-07T14:05:00", u"en"), "7 Mar 2025, 2:05 PM");
    EXPECT_EQ(formatShopDate("2025-03-07T14:05:00Z", u"en"), "7 Mar 2025, 2:05 PM");
    // Text that cannot be parsed is returned unchanged, so the user still sees something.
    EXPECT_EQ(formatShopDate("yesterday", u"en"), "yesterday");
}

// The closing minute itself already counts as past: 20:59:59 is before 21:00, and 21:00 is not. A
// closing time of 0:00 is past from the first minute of the day.
TEST(ShopTime, PastClosingTimeFromTheClosingMinuteOn)
{
    const struct
    {
        Instant now;
        std::optional<QString> closing;
        bool want;
    } cases[] = {
        {utc(2025, 3, 7, 20, 59, 59), QString("21:00"), false},
        {utc(2025, 3, 7, 21, 0), QString("21:00"), true},
        {utc(2025, 3, 7, 23, 59), QString("21:00"), true},
        {utc(2025, 3, 7, 0, 0), QString("0:00"), true},
        {utc(2025, 3, 7, 9, 4), QString(" 9:05 "), false},
        {utc(2025, 3, 7, 9, 5), QString(" 9:05 "), true},
        // A closing time that is not a clock time counts as 21:00.
        {utc(2025, 3, 7, 20, 59), QString("late"), false},
        {utc(2025, 3, 7, 21, 0), QString("25:00"), true},
        {utc(2025, 3, 7, 21, 0), std::nullopt, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.closing.value_or("(nothing)").toStdString());
        EXPECT_EQ(isPastClosingTime(c.now, c.closing), c.want);
    }
}
