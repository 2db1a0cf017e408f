/*
 * Pins down the date arithmetic behind a calendar without showing a widget. The first tests lay a
 * month out as a grid with weeks from Sunday and blank cells around the days. The others tap days
 * into a selection and follow it from an open start to a complete span, or to a single day.
 */
#include "core/widgets/calendar_month.h"
#include "core/widgets/day_selection.h"

#include <gtest/gtest.h>

namespace corvanta::test {
namespace {

TEST(CalendarMonthTest, LeadAndRowsFollowTheFirstWeekdayCountedFromSunday)
{
    struct Case
    {
        QDate day;
        int lead;
        int days;
        int rows;
    };
    // The rows are the lead plus the days, divided by 7 and rounded up: March 2025 has 6 + 31 = 37
    // cells and needs 6 rows, while February 2026 has 0 + 28 and fills exactly 4.
    const Case cases[] = {
        {QDate(2025, 3, 17), 6, 31, 6}, // starts on a Saturday
        {QDate(2026, 2, 28), 0, 28, 4}, // starts on a Sunday
        {QDate(2024, 2, 1), 4, 29, 5},  // leap February
        {QDate(2020, 1, 1), 3, 31, 5},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.day.toString(Qt::ISODate).toStdString());
        const CalendarMonth month(c.day);
        EXPECT_EQ(month.lead(), c.lead);
        EXPECT_EQ(month.days(), c.days);
        EXPECT_EQ(month.rows(), c.rows);
    }
}

TEST(CalendarMonthTest, CellsBeforeAndAfterTheMonthAreBlank)
{
    // Cells count from 0 and March has a lead of 6, so day d stands in cell 6 + d - 1: the 1st in
    // cell 6 and the 31st in cell 36.
    const CalendarMonth march(QDate(2025, 3, 1));
    EXPECT_FALSE(march.dayAt(5).isValid());
    EXPECT_EQ(march.dayAt(6), QDate(2025, 3, 1));
    EXPECT_EQ(march.dayAt(36), QDate(2025, 3, 31));
    EXPECT_FALSE(march.dayAt(37).isValid());
    // January and December are used because stepping past them must also change the year.
    EXPECT_EQ(CalendarMonth(QDate(2025, 1, 9)).previous().firstDay(), QDate(2024, 12, 1));
    EXPECT_EQ(CalendarMonth(QDate(2025, 12, 9)).next().firstDay(), QDate(2026, 1, 1));
}

TEST(DaySelectionTest, SpanChoiceMovesAnOpenStartBackAndRestartsAfterACompleteSpan)
{
    DaySelection selection(false, std::nullopt);
    selection.tap(QDate(2025, 3, 10));
    // Lies before the open start, so it becomes the new start and the span stays open until the
    // 12th closes it.
    selection.tap(QDate(2025, 3, 5));
    EXPECT_EQ(selection.start(), QDate(2025, 3, 5));
    EXPECT_FALSE(selection.end().isValid());
    selection.tap(QDate(2025, 3, 12));
    EXPECT_EQ(selection.range(), (DateRange{QDate(2025, 3, 5), QDate(2025, 3, 12)}));
    EXPECT_TRUE(selection.isInside(QDate(2025, 3, 6)));
    // The last day belongs to the range but does not count as inside it.
    EXPECT_FALSE(selection.isInside(QDate(2025, 3, 12)));

    selection.tap(QDate(2025, 3, 20));
    EXPECT_EQ(selection.start(), QDate(2025, 3, 20));
    EXPECT_FALSE(selection.isComplete());
}

TEST(DaySelectionTest, TheSameDayTwiceIsAOneDaySpan)
{
    DaySelection selection(false, std::nullopt);
    selection.tap(QDate(2025, 3, 10));
    selection.tap(QDate(2025, 3, 10));
    EXPECT_EQ(selection.range(), (DateRange{QDate(2025, 3, 10), QDate(2025, 3, 10)}));
}

TEST(DaySelectionTest, SingleDayModeEndsWhereItStarts)
{
    DaySelection selection(true, DateRange{QDate(2025, 3, 1), QDate(2025, 3, 1)});
    EXPECT_TRUE(selection.isComplete());
    selection.tap(QDate(2025, 3, 9));
    EXPECT_EQ(selection.range(), (DateRange{QDate(2025, 3, 9), QDate(2025, 3, 9)}));
}

} // namespace
} // namespace corvanta::test
