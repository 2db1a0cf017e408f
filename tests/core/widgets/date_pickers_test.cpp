/*
 * Checks the calendar by itself and then the pickers that show it in a sheet. The first group
 * places a RangeCalendar in a window, taps its day cells by number, and reads back the selection,
 * the buttons and the look of the cells. The second group opens a picker, works its sheet from a
 * timer while the test waits, and compares the date or range that comes back. Today is fixed at 20
 * March 2025 in both groups, through a constant in the first and a manual clock in the second.
 */
#include "core/i18n/translator.h"
#include "core/widgets/date_pickers.h"
#include "core/widgets/day_cell.h"
#include "core/widgets/modal_sheet.h"
#include "core/widgets/range_calendar.h"

#include "support/await.h"
#include "support/manual_clock.h"
#include "support/qt_printers.h"
#include "widget_window.h"

#include <QDateTime>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

namespace corvanta::test {
namespace {

// Serves both as today and, by default, as the last day that can be picked, so March 2025 is
// normally the last month that can be reached.
const QDate kToday(2025, 3, 20);

class DatePickersTest : public ::testing::Test
{
protected:
    // Builds a calendar inside the test's window. By default it picks a range that may run from
    // kFirstPickableDate to today.
    RangeCalendar *calendar(std::optional<DateRange> initial, bool single = false,
                            QDate first = kFirstPickableDate, QDate last = kToday)
    {
        return _window.add(new RangeCalendar(
            _translator, RangeCalendar::Options{initial, first, last, single, kToday}));
    }

    static DayCell *day(RangeCalendar *shown, int number)
    {
        // Cells are found by their number in the month on view. A number that month does not have
        // gives null, so tap() must be used with existing days only.
        return shown->findChild<DayCell *>(QStringLiteral("calendarDay%1").arg(number));
    }
    static void tap(RangeCalendar *shown, int number)
    {
        QTest::mouseClick(day(shown, number), Qt::LeftButton);
    }
    static QAbstractButton *control(RangeCalendar *shown, const char *name)
    {
        return shown->findChild<QAbstractButton *>(QString::fromLatin1(name));
    }

    // Declared before the window, so it is destroyed after the calendars that were built with it.
    Translator _translator;
    WidgetWindow _window{{1280, 800}};
};

TEST_F(DatePickersTest, AnOpenSpanMovesItsStartBackThenCloses)
{
    RangeCalendar *shown = calendar(std::nullopt);
    tap(shown, 10);
    // The second tap lies before the first, so it becomes the new start and the span stays open.
    // Only the tap on the 12th closes it, giving 5 to 12 March.
    tap(shown, 5);
    EXPECT_EQ(shown->selection().start(), QDate(2025, 3, 5));
    EXPECT_FALSE(control(shown, "calendarConfirm")->isEnabled());
    tap(shown, 12);
    EXPECT_TRUE(control(shown, "calendarConfirm")->isEnabled());
    // Days inside the span are banded across the whole cell, while each end is banded only on the
    // side that faces the other end: the 5th on its end half, the 12th on its start half.
    EXPECT_EQ(day(shown, 8)->look().band, DayCell::Band::whole);
    EXPECT_EQ(day(shown, 5)->look().band, DayCell::Band::endHalf);
    EXPECT_EQ(day(shown, 12)->look().band, DayCell::Band::startHalf);
    EXPECT_EQ(shown->findChild<QLabel *>(QStringLiteral("calendarSummary"))->text(),
              QStringLiteral("Mar 5 – Mar 12"));

    tap(shown, 15);
    EXPECT_FALSE(control(shown, "calendarConfirm")->isEnabled()) << "a third tap starts anew";
    EXPECT_EQ(day(shown, 8)->look().band, DayCell::Band::none);
}

TEST_F(DatePickersTest, TheSameDayTwiceIsAOneDaySpanWithoutBand)
{
    // The second tap on the 10th closes the span with equal start and end. That is a valid choice,
    // but there is no second day for a band to lead to.
    RangeCalendar *shown = calendar(std::nullopt);
    tap(shown, 10);
    tap(shown, 10);
    EXPECT_TRUE(control(shown, "calendarConfirm")->isEnabled());
    EXPECT_EQ(day(shown, 10)->look().band, DayCell::Band::none);
    EXPECT_TRUE(day(shown, 10)->look().endpoint);
}

TEST_F(DatePickersTest, NavigationStopsAtTheAllowedMonthsAndLaterDaysCannotBeTapped)
{
    RangeCalendar *shown = calendar(std::nullopt);
    EXPECT_EQ(shown->visibleMonth().firstDay(), QDate(2025, 3, 1));
    // March holds the last allowed day, so there is no later month to go to. Days after the 20th
    // are on view but disabled, and a tap on one must leave the selection empty.
    EXPECT_FALSE(control(shown, "calendarNext")->isEnabled());
    EXPECT_FALSE(day(shown, 21)->isEnabled());
    EXPECT_TRUE(day(shown, 20)->look().today);
    tap(shown, 25);
    EXPECT_FALSE(shown->selection().start().isValid());

    // The other limit: on January 2020 the way back is closed while the way forward still works.
    RangeCalendar *early = calendar(DateRange{QDate(2020, 1, 3), QDate(2020, 1, 9)});
    EXPECT_EQ(early->visibleMonth().firstDay(), QDate(2020, 1, 1));
    EXPECT_FALSE(control(early, "calendarPrevious")->isEnabled());
    QTest::mouseClick(control(early, "calendarNext"), Qt::LeftButton);
    EXPECT_EQ(early->visibleMonth().firstDay(), QDate(2020, 2, 1));
}

TEST_F(DatePickersTest, AnInitialRangeOutsideTheAllowedDaysIsShownButCannotBeTapped)
{
    // The initial range lies in April, after the last allowed day. The calendar opens on that
    // month and marks the range without moving it to the limit, yet its days stay disabled.
    RangeCalendar *shown = calendar(DateRange{QDate(2025, 4, 2), QDate(2025, 4, 6)});
    EXPECT_EQ(shown->visibleMonth().firstDay(), QDate(2025, 4, 1));
    EXPECT_TRUE(day(shown, 2)->look().endpoint);
    EXPECT_EQ(day(shown, 4)->look().band, DayCell::Band::whole);
    EXPECT_FALSE(day(shown, 4)->isEnabled());
}

TEST_F(DatePickersTest, MonthGridsStartOnSunday)
{
    // 1 March 2025 is a Saturday, so the first row holds one day. Exactly 31 cells means that no
    // cells are made for days of the neighbouring months.
    RangeCalendar *march = calendar(DateRange{QDate(2025, 3, 1), QDate(2025, 3, 1)});
    EXPECT_EQ(march->findChildren<DayCell *>().size(), 31);
    // 1 February 2026 is a Sunday. Sharing a column with the 8th and lying left of the 2nd puts it
    // in the first column.
    RangeCalendar *february = calendar(DateRange{QDate(2026, 2, 1), QDate(2026, 2, 1)}, false,
                                       kFirstPickableDate, QDate(2026, 2, 28));
    // A Sunday first day sits in the first column.
    EXPECT_EQ(day(february, 1)->x(), day(february, 8)->x());
    EXPECT_LT(day(february, 1)->x(), day(february, 2)->x());
}

TEST_F(DatePickersTest, DatesAreEnglishForArabicAndBengaliForBengali)
{
    Translator arabic(QStringLiteral("ar"));
    auto *inArabic = _window.add(new RangeCalendar(
        arabic, RangeCalendar::Options{std::nullopt, kFirstPickableDate, kToday, false, kToday}));
    EXPECT_EQ(inArabic->findChild<QLabel *>(QStringLiteral("calendarTitle"))->text(),
              QStringLiteral("March 2025"));

    Translator bengali(QStringLiteral("bn"));
    auto *inBengali = _window.add(new RangeCalendar(
        bengali, RangeCalendar::Options{std::nullopt, kFirstPickableDate, kToday, false, kToday}));
    EXPECT_EQ(day(inBengali, 12)->text(), QStringLiteral("১২"));
    // The title is only required to differ from the English one, while the day number is compared
    // exactly.
    EXPECT_NE(inBengali->findChild<QLabel *>(QStringLiteral("calendarTitle"))->text(),
              QStringLiteral("March 2025"));
}

class PickerFlowTest : public ::testing::Test
{
protected:
    // Noon UTC on 20 March is the same date in every time zone less than twelve hours away.
    ManualClock _clock{Instant(std::chrono::sys_days(std::chrono::year(2025) / 3 / 20)) +
                       std::chrono::hours(12)};
    Translator _translator;
};

// Runs `act` once the picker is open, then waits for the picker's answer. A picker that `act`
// left open is dismissed, so that a failure cannot hang the test.
template <typename T>
T answerOf(QCoro::Task<T> picker, QWidget &window, std::function<void(ModalSheet *)> act)
{
    // The sheet is looked up before any waiting, so the picker must open it before it returns its
    // task.
    auto *sheet = window.findChild<ModalSheet *>(QStringLiteral("calendarSheet"));
    EXPECT_NE(sheet, nullptr);
    // The timer cannot fire until await() below runs the event loop. The sheet is its context
    // object, so a sheet that is already deleted drops the pending call. A failed ASSERT leaves
    // only act, and the second timer still closes the sheet.
    QTimer::singleShot(0, sheet, [sheet, act] {
        act(sheet);
        QTimer::singleShot(0, sheet, [sheet] { sheet->closeWith({}); });
    });
    return await(std::move(picker));
}

TEST_F(PickerFlowTest, ARangeComesBackOnConfirmAndNothingWhenDismissed)
{
    WidgetWindow window({1280, 800});
    const auto confirmed = answerOf(
        showAppDateRangePicker(_translator, _clock, &window.host(), std::nullopt), window.host(),
        [](ModalSheet *sheet) {
            // At 1280 wide the picker opens as a dialog; the phone test below expects the opposite
            // at 390.
            ASSERT_TRUE(sheet->isDialog());
            QTest::mouseClick(sheet->findChild<DayCell *>(QStringLiteral("calendarDay3")),
                              Qt::LeftButton);
            QTest::mouseClick(sheet->findChild<DayCell *>(QStringLiteral("calendarDay9")),
                              Qt::LeftButton);
            QTest::mouseClick(sheet->findChild<QPushButton *>(QStringLiteral("calendarConfirm")),
                              Qt::LeftButton);
        });
    EXPECT_EQ(confirmed, (DateRange{QDate(2025, 3, 3), QDate(2025, 3, 9)}));

    // A click in the corner of the sheet, outside the calendar, must give no range at all.
    const auto dismissed = answerOf(
        showAppDateRangePicker(_translator, _clock, &window.host(), std::nullopt), window.host(),
        [](ModalSheet *sheet) { QTest::mouseClick(sheet, Qt::LeftButton, {}, QPoint(5, 5)); });
    EXPECT_EQ(dismissed, std::nullopt);
}

TEST_F(PickerFlowTest, ASingleDayOnAPhoneOpensOnTheLastMonthWithNothingChosen)
{
    WidgetWindow window({390, 800});
    // No day is chosen and the last allowed day is 14 February, although the clock says March. The
    // calendar therefore opens on February. In this single-day mode one tap is enough to enable
    // the confirm button.
    const auto picked = answerOf(
        showAppDatePicker(_translator, _clock, &window.host(), std::nullopt, QDate(2025, 2, 14)),
        window.host(), [](ModalSheet *sheet) {
            ASSERT_FALSE(sheet->isDialog());
            auto *calendarShown = sheet->findChild<RangeCalendar *>();
            EXPECT_EQ(calendarShown->visibleMonth().firstDay(), QDate(2025, 2, 1));
            auto *confirm = sheet->findChild<QPushButton *>(QStringLiteral("calendarConfirm"));
            EXPECT_FALSE(confirm->isEnabled());
            QTest::mouseClick(sheet->findChild<DayCell *>(QStringLiteral("calendarDay11")),
                              Qt::LeftButton);
            QTest::mouseClick(confirm, Qt::LeftButton);
        });
    EXPECT_EQ(picked, QDate(2025, 2, 11));
}

TEST_F(PickerFlowTest, EscapeClosesWithNothing)
{
    WidgetWindow window({1280, 800});
    const auto picked =
        answerOf(showAppDatePicker(_translator, _clock, &window.host(), QDate(2025, 3, 2),
                                   QDate(2025, 3, 20)),
                 window.host(), [](ModalSheet *sheet) { QTest::keyClick(sheet, Qt::Key_Escape); });
    EXPECT_EQ(picked, std::nullopt);
}

} // namespace
} // namespace corvanta::test
