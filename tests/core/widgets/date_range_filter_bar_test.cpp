/*
 * Drives a date range filter bar with real mouse and key events, while a fixture plays the screen
 * around it. The bar reads the fixture's flags and days through callbacks and changes them the
 * same way, and its openChanged signal makes the fixture draw the row and the panel again.
 * Calendar tests start a coroutine, act on the open sheet from the event loop and then await the
 * result. A last test checks the text for a custom period without any bar.
 */
#include "core/i18n/translator.h"
#include "core/widgets/date_range_filter_bar.h"
#include "core/widgets/day_cell.h"
#include "core/widgets/modal_sheet.h"

#include "support/await.h"
#include "support/manual_clock.h"
#include "widget_window.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

namespace corvanta::test {
namespace {

// A screen's filter row and panel around the bar, drawn again as a screen does when the bar
// says so; the filters are two flags and the custom days.
class DateRangeFilterBarTest : public ::testing::Test
{
protected:
    DateRangeFilterBarTest()
    {
        // Each layout is installed on its widget by the constructor argument and owned by it, so
        // no pointer is kept.
        new QHBoxLayout(_holder);
        new QVBoxLayout(_panel);
        // The callbacks capture this and read the fields at each call, so a test changes what the
        // bar sees by setting a field and rendering again. The name "list" is the prefix of the
        // button names looked up later, such as listFiltersToggle.
        _bar = new DateRangeFilterBar(_translator, _clock,
                                      {.name = QStringLiteral("list"),
                                       .toggleIcon = [] { return QIcon(); },
                                       .customRange = [this] { return _days; },
                                       .applyCustomRange =
                                           [this](const DateRange &days) {
                                               _days = days;
                                               _custom = true;
                                           },
                                       .hasActiveFilters = [this] { return _narrowed; },
                                       .clear =
                                           [this] {
                                               // Only the two flags are reset. The days stay, and
                                               // the picker can still start on them.
                                               _narrowed = false;
                                               _custom = false;
                                           }},
                                      _screen);
        // With _screen as the context object, both connections end when either the bar or the
        // screen is destroyed.
        QObject::connect(_bar, &DateRangeFilterBar::openChanged, _screen, [this] { render(); });
        QObject::connect(_bar, &DateRangeFilterBar::cleared, _screen, [this] { ++_cleared; });
    }

    // Row and panel are drawn together because opening changes both: the panel's visibility and
    // the checked state of the toggle.
    void render()
    {
        _bar->renderControls(_holder);
        _bar->renderPanel(_panel);
    }

    // The bar's widgets as they stand, once shown: those it put off the page are nameless.
    QPushButton *shown(const char *name) const
    {
        // Pending events run first, so the lookup sees the row as it is after them. Null means
        // that no such button stands in the row, which the tests read as "not shown". A click can
        // redraw the row, so callers look the button up again rather than keep the pointer.
        QCoreApplication::processEvents();
        return _holder->findChild<QPushButton *>(QString::fromLatin1(name));
    }

    // Opens the calendar through `open` and runs `act` on it once it shows.
    void onCalendar(const std::function<QCoro::Task<>()> &open,
                    const std::function<void(ModalSheet *)> &act)
    {
        // A QCoro task starts running when it is called, so the sheet already exists when this
        // call returns at the first suspension. A failed ASSERT below leaves this helper only, not
        // the calling test.
        QCoro::Task<> picking = open();
        auto *sheet = _window.host().findChild<ModalSheet *>(QStringLiteral("calendarSheet"));
        ASSERT_NE(sheet, nullptr);
        // The timer fires once the event loop runs, which is during the await below. The inner
        // timer closes the sheet without a value whatever `act` did, so a click that missed ends
        // the wait instead of hanging the test. As the sheet is the context of both timers, they
        // are dropped if it is destroyed first.
        QTimer::singleShot(0, sheet, [sheet, act] {
            act(sheet);
            QTimer::singleShot(0, sheet, [sheet] { sheet->closeWith({}); });
        });
        await(std::move(picking));
    }

    // Clicks day 3, then day 9, then confirm, which picks both ends in the month on display. The
    // sheet must be showing already, since the buttons are looked up without a null check.
    static void pickDays(ModalSheet *sheet)
    {
        for (const char *day : {"calendarDay3", "calendarDay9"})
            QTest::mouseClick(sheet->findChild<DayCell *>(QString::fromLatin1(day)),
                              Qt::LeftButton);
        QTest::mouseClick(sheet->findChild<QPushButton *>(QStringLiteral("calendarConfirm")),
                          Qt::LeftButton);
    }

    static void dismiss(ModalSheet *sheet) { QTest::keyClick(sheet, Qt::Key_Escape); }

    // Noon in UTC keeps the local date at 20 March from UTC-12 up to just under UTC+12, so the
    // month shown by default does not depend on the machine's time zone.
    ManualClock _clock{Instant(std::chrono::sys_days(std::chrono::year(2025) / 3 / 20)) +
                       std::chrono::hours(12)};
    Translator _translator;
    // Initialisers run in the order of declaration, so the window must stand before the widgets
    // added to it. Destruction runs the other way, and the window goes before the translator and
    // the clock that the bar was given.
    WidgetWindow _window{{1280, 800}};
    QWidget *_screen = _window.add(new QWidget);
    QWidget *_holder = _window.add(new QWidget);
    QFrame *_panel = _window.add(new QFrame);
    DateRangeFilterBar *_bar = nullptr;
    std::optional<DateRange> _days;
    bool _custom = false;
    bool _narrowed = false;
    int _cleared = 0;
};

TEST_F(DateRangeFilterBarTest, TheToggleAndClearShowOnAWideWindowOnly)
{
    struct Case
    {
        bool wide;
        bool narrowed;
        bool toggle;
        bool clear;
    };
    // The toggle follows the width alone, while the clear button needs both a wide window and an
    // active filter.
    for (const Case &each : {Case{true, false, true, false}, Case{true, true, true, true},
                             Case{false, false, false, false}, Case{false, true, false, false}}) {
        SCOPED_TRACE(std::to_string(each.wide) + std::to_string(each.narrowed));
        _bar->setWide(each.wide);
        _narrowed = each.narrowed;
        // Setting _narrowed raises no signal, so the row has to be drawn by hand here.
        render();
        EXPECT_EQ(shown("listFiltersToggle") != nullptr, each.toggle);
        EXPECT_EQ(shown("listClearFilters") != nullptr, each.clear);
        EXPECT_TRUE(_panel->isHidden()) << "closed until the toggle opens it";
    }
}

TEST_F(DateRangeFilterBarTest, TheToggleOpensThePanelAndTheClearClosesIt)
{
    _bar->setWide(true);
    _narrowed = true;
    render();
    // No render() follows: the click reaches it through openChanged, which is also why the toggle
    // is looked up afresh below.
    QTest::mouseClick(shown("listFiltersToggle"), Qt::LeftButton);
    EXPECT_TRUE(_bar->isOpen());
    EXPECT_FALSE(_panel->isHidden());
    ASSERT_TRUE(shown("listFiltersToggle"));
    EXPECT_TRUE(shown("listFiltersToggle")->isChecked());

    QTest::mouseClick(shown("listClearFilters"), Qt::LeftButton);
    EXPECT_FALSE(_bar->isOpen());
    EXPECT_FALSE(_narrowed);
    EXPECT_EQ(_cleared, 1);
    // The screen builds its page again on `cleared`; the panel it draws then is closed.
    render();
    EXPECT_TRUE(_panel->isHidden());
    EXPECT_EQ(shown("listClearFilters"), nullptr);

    // A narrow window has no panel, open or not.
    QTest::mouseClick(shown("listFiltersToggle"), Qt::LeftButton);
    // The click above opened the bar again, so it is the width alone that makes renderPanel return
    // false.
    _bar->setWide(false);
    EXPECT_FALSE(_bar->renderPanel(_panel));
    EXPECT_TRUE(_panel->isHidden());
}

TEST_F(DateRangeFilterBarTest, TheCustomPeriodOpensThePanelAndTakesOnlyPickedDays)
{
    _bar->setWide(true);
    render();
    // Dismissing yields no days, so applyCustomRange is not called, but the panel that was opened
    // for the choice is not closed again.
    onCalendar([this] { return _bar->chooseCustomRange(); }, dismiss);
    EXPECT_FALSE(_custom) << "dismissed: as it was";
    EXPECT_TRUE(_bar->isOpen()) << "the panel, where the days show, stays open";
    EXPECT_FALSE(_panel->isHidden());

    // No days are set yet, so the calendar shows the clock's month, and days 3 and 9 become 3 to 9
    // March 2025.
    onCalendar([this] { return _bar->chooseCustomRange(); }, pickDays);
    EXPECT_TRUE(_custom);
    EXPECT_EQ(_days, (DateRange{QDate(2025, 3, 3), QDate(2025, 3, 9)}));

    // On a phone the days sit under the pills: no panel opens.
    _bar->close();
    _bar->setWide(false);
    render();
    onCalendar([this] { return _bar->chooseCustomRange(); }, dismiss);
    // The bar was closed before this choice, so an open state here could only come from the call
    // itself.
    EXPECT_FALSE(_bar->isOpen());
}

TEST_F(DateRangeFilterBarTest, ThePickerStartsOnTheCustomDaysAndALatePickNeedsTheScreen)
{
    _days = DateRange{QDate(2025, 2, 10), QDate(2025, 2, 12)};
    std::optional<DateRange> picked;
    // The coroutine uses the captures of this lambda after it suspends. That holds because
    // onCalendar awaits the task before it returns, while the lambda still exists.
    onCalendar([&]() -> QCoro::Task<> { picked = co_await _bar->pickRange(); },
               [](ModalSheet *sheet) {
                   // Confirming without a click on a day returns the range the calendar opened
                   // with, 10 to 12 February, although the clock stands in March.
                   QTest::mouseClick(
                       sheet->findChild<QPushButton *>(QStringLiteral("calendarConfirm")),
                       Qt::LeftButton);
               });
    EXPECT_EQ(picked, _days) << "confirmed as it opened";

    // The screen goes while its calendar is open: nothing comes back to it.
    picked = DateRange{};
    // The bar and the target are parameters, not captures: a coroutine copies its parameters into
    // its frame, but this temporary lambda is gone after the statement. `picked` holds a value
    // beforehand, so the empty result at the end proves that the task ran on and wrote to it.
    QCoro::Task<> late = [](DateRangeFilterBar *bar,
                            std::optional<DateRange> *into) -> QCoro::Task<> {
        *into = co_await bar->pickRange();
    }(_bar, &picked);
    auto *sheet = _window.host().findChild<ModalSheet *>(QStringLiteral("calendarSheet"));
    ASSERT_NE(sheet, nullptr);
    // The sheet lives under the window's host and outlasts the bar, so days can still be
    // confirmed, yet the waiting task must end with none.
    delete _bar;
    QTimer::singleShot(0, sheet, [sheet] { pickDays(sheet); });
    await(std::move(late));
    EXPECT_EQ(picked, std::nullopt);
}

TEST(CustomPeriodTextTest, ReadsTheDaysOrAsksForThem)
{
    const Translator translator;
    struct Case
    {
        const char *from;
        const char *to;
        const char *text;
    };
    // A missing end or a month 13 voids the whole range, so the text falls back to the prompt
    // instead of showing the one good day.
    for (const Case &each :
         {Case{"2025-01-01", "2025-01-31", "1 Jan 2025 – 31 Jan 2025"},
          Case{"2025-01-01", "", "Date"}, Case{"2025-13-01", "2025-01-31", "Date"}}) {
        SCOPED_TRACE(std::string(each.from) + " " + each.to);
        const std::optional<DateRange> days =
            isoDateRange(QString::fromLatin1(each.from), QString::fromLatin1(each.to));
        EXPECT_EQ(customPeriodText(days, translator), QString::fromUtf8(each.text));
    }
}

} // namespace
} // namespace corvanta::test
