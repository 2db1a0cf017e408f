/*
 * Drives the closing-time card in a small window of its own. A test plants a raw string in the
 * preferences first, builds the card over it, then reads the card's button or works the picker
 * that the button opens. The button's text, the stored string and the revision counter are
 * compared to tell showing a time from storing one.
 */
#include "features/settings/widgets/day_summary_card.h"

#include "core/i18n/translator.h"
#include "core/platform/preferences.h"
#include "core/services/day_summary_prefs.h"
#include "core/widgets/time_picker_dialog.h"
#include "support/checked_picture.h"
#include "support/qt_printers.h"

#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimeEdit>
#include <QVBoxLayout>

#include <gtest/gtest.h>

using namespace corvanta;
using namespace corvanta::test;

namespace {

// A window holding the card over the closing time stored as `stored` (nothing for none).
struct DaySummaryCardWindow
{
    explicit DaySummaryCardWindow(const std::optional<QString> &stored)
    {
        // Written before the card exists, so the card meets the value already stored, even one
        // like 25:00 that is no time of day.
        if (stored)
            preferences.setString(QStringLiteral("day_summary_closing_time"), *stored);
        translator.attachTo(&window);
        auto *layout = new QVBoxLayout(&window);
        layout->addWidget(new DaySummaryCard(translator, prefs, true));
        window.resize(800, 600);
        window.show();
    }

    QPushButton *clock()
    {
        return window.findChild<QPushButton *>(QStringLiteral("daySummaryClosingTime"));
    }

    TimePickerDialog *picker()
    {
        // Polls for up to 3 seconds and returns null if no dialog turns up, so callers assert on
        // the result.
        TimePickerDialog *shown = nullptr;
        (void)QTest::qWaitFor(
            [&] { return (shown = window.findChild<TimePickerDialog *>()) != nullptr; }, 3000);
        return shown;
    }

    // The order of these members matters: each is built from those above it, and the window goes
    // first at destruction, taking the card with it while the preferences and translator it refers
    // to still exist.
    QTemporaryDir dir;
    Preferences preferences{dir.filePath(QStringLiteral("preferences.json"))};
    DaySummaryPrefs prefs{preferences};
    Translator translator;
    QWidget window;
};

TEST(DaySummaryCard, ShowsTheClosingTimeAsStored)
{
    const struct
    {
        std::optional<QString> stored;
        const char *shown;
    } cases[] = {{std::nullopt, "21:00"},
                 {QStringLiteral("7:05"), "7:05"},
                 {QStringLiteral("25:00"), "21:00"}};
    // With nothing stored, or with an impossible hour, the button falls back to 21:00, while 7:05
    // keeps its single digit.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.shown);
        DaySummaryCardWindow card(c.stored);
        ASSERT_TRUE(card.clock());
        EXPECT_EQ(card.clock()->text(), QString::fromLatin1(c.shown));
    }
}

TEST(DaySummaryCard, ThePickerOffersTheStoredTimeAndStoresTwoHourDigits)
{
    DaySummaryCardWindow card(QStringLiteral("7:05"));
    QWidget &window = card.window;
    DaySummaryPrefs &prefs = card.prefs;
    const auto clock = [&] { return card.clock(); };
    const auto picker = [&] { return card.picker(); };
    const int revision = prefs.revision();
    QTest::mouseClick(clock(), Qt::LeftButton);
    TimePickerDialog *dialog = picker();
    ASSERT_TRUE(dialog);
    auto *time = dialog->findChild<QTimeEdit *>(QStringLiteral("timePickerTime"));
    EXPECT_EQ(time->time(), QTime(7, 5));
    saveCheckedPicture(window, QStringLiteral("day-summary-card-picker.png"));
    QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("timePickerCancel")),
                      Qt::LeftButton);
    // The first dialog has to be gone before the button is pressed again, or the next search could
    // find the old one.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !window.findChild<TimePickerDialog *>(); }, 3000));
    EXPECT_EQ(prefs.revision(), revision) << "a cancelled picker stores nothing";
    EXPECT_EQ(clock()->text(), QStringLiteral("7:05"));

    QTest::mouseClick(clock(), Qt::LeftButton);
    dialog = picker();
    ASSERT_TRUE(dialog);
    dialog->findChild<QTimeEdit *>(QStringLiteral("timePickerTime"))->setTime(QTime(8, 30));
    QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("timePickerConfirm")),
                      Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return clock()->text() == u"08:30"; }, 3000));
    EXPECT_EQ(prefs.closingTime(), QStringLiteral("08:30"));
    EXPECT_GT(prefs.revision(), revision);
}

} // namespace
