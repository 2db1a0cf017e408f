/*
 * Checks the country and time zone pickers: which rows and headings they list, how a search
 * narrows them, and what a pick gives back. Both sheets share a PickerSheetFrame, so search() and
 * listing() work on that frame and serve both of them. A test builds a sheet, perhaps searches,
 * and compares the listing with the expected texts. One test opens the country picker inside a
 * modal sheet and awaits the answer.
 */
#include "core/widgets/country_picker_sheet.h"
#include "core/widgets/timezone_picker_sheet.h"

#include "core/i18n/translator.h"
#include "core/shop/markets.h"
#include "core/widgets/modal_sheet.h"
#include "core/widgets/picker_sheet_frame.h"
#include "core/widgets/search_field.h"

#include "widget_window.h"

#include "support/await.h"
#include "support/qt_printers.h"

#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTimer>

#include <gtest/gtest.h>

using namespace corvanta;
using namespace corvanta::test;

namespace {

// Searches as a user would. setText() does not send textEdited, so the signal is sent by hand.
// Return and a pass of the event loop follow, so the caller can read the new rows at once.
void search(PickerSheetFrame *frame, const QString &text)
{
    auto *input = frame->search()->findChild<QLineEdit *>(QStringLiteral("searchInput"));
    input->setText(text);
    Q_EMIT input->textEdited(text);
    QTest::keyClick(input, Qt::Key_Return);
    QCoreApplication::processEvents();
}

// The texts of the sheet's headers and row titles, top to bottom, headers marked with "#".
QStringList listing(PickerSheetFrame *frame)
{
    QStringList lines;
    // children() gives the objects in the order they were added and may hold some that are not
    // widgets, such as a layout, which are passed over.
    for (QObject *child : frame->rows()->children()) {
        auto *widget = qobject_cast<QWidget *>(child);
        if (!widget)
            continue;
        // The cast relies on this object name being given to labels only. Rows are known by the
        // title label inside them, and the notice for an empty result by its own name.
        if (widget->objectName() == QStringLiteral("pickerSheetHeader"))
            lines.append(u'#' + static_cast<QLabel *>(widget)->text());
        else if (auto *title = widget->findChild<QLabel *>(QStringLiteral("pickerRowTitle")))
            lines.append(title->text());
        else if (widget->objectName() == QStringLiteral("pickerSheetEmpty"))
            lines.append(QStringLiteral("(empty)"));
    }
    return lines;
}

TEST(FlagEmoji, TwoLettersMakeAFlagAndAnythingElseTheGlobe)
{
    // A flag is made of two regional indicator symbols, one per letter, in either case. Three
    // letters or none cannot form one.
    const QList<std::pair<QString, QString>> cases = {
        {QStringLiteral("GB"), QStringLiteral("🇬🇧")},
        {QStringLiteral("bd"), QStringLiteral("🇧🇩")},
        {QStringLiteral("GBR"), QStringLiteral("🌍")},
        {QString(), QStringLiteral("🌍")},
    };
    for (const auto &[code, flag] : cases)
        EXPECT_EQ(flagEmoji(code), flag) << code.toStdString();
}

TEST(CountryPickerSheet, SearchKeepsTheDisplayOrderAndBlanksShowEverything)
{
    const Translator translator;
    WidgetWindow window({420, 700});
    auto *sheet = window.add(new CountryPickerSheet(translator, QStringLiteral("Ireland")));
    QSignalSpy picked(sheet, &CountryPickerSheet::selected);

    QStringList all;
    QStringList withLand;
    // The expected lists come from the market table itself, so they keep its order and follow it
    // when a market is added.
    for (const Market &market : kMarketsInDisplayOrder()) {
        all.append(market.name);
        if (market.name.toLower().contains(QStringLiteral("land")))
            withLand.append(market.name);
    }
    EXPECT_EQ(listing(sheet->frame()), all);
    // Neither the blanks around the word nor its case may matter, so this must still find Ireland.
    search(sheet->frame(), QStringLiteral(" LAND "));
    EXPECT_EQ(listing(sheet->frame()), withLand);
    EXPECT_TRUE(withLand.contains(QStringLiteral("Ireland")));
    EXPECT_TRUE(withLand.contains(QStringLiteral("New Zealand")));
    search(sheet->frame(), QStringLiteral("   "));
    EXPECT_EQ(listing(sheet->frame()), all);
    search(sheet->frame(), QStringLiteral("atlantis"));
    EXPECT_EQ(listing(sheet->frame()), QStringList{QStringLiteral("(empty)")});

    search(sheet->frame(), QStringLiteral("ireland"));
    auto *row = sheet->findChild<PickerRow *>(QStringLiteral("country_IE"));
    ASSERT_NE(row, nullptr);
    // Selected because the sheet was built with Ireland as its value. The mark has to survive the
    // row lists made by the searches.
    EXPECT_TRUE(row->isSelected());
    QTest::mouseClick(row, Qt::LeftButton);
    ASSERT_EQ(picked.size(), 1);
    EXPECT_EQ(picked.at(0).at(0).toString(), QStringLiteral("Ireland"));
}

TEST(PickerSheet, OpenedInASheetAnswersThePickOrNothingWhenDismissed)
{
    const Translator translator;
    WidgetWindow window({420, 700});
    // A null row stands for closing the sheet without a pick, which must answer with no value at
    // all.
    const struct
    {
        const char *row;
        std::optional<QString> answer;
    } cases[] = {
        {"country_IE", QStringLiteral("Ireland")},
        {nullptr, std::nullopt},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.row ? c.row : "dismissed");
        auto *sheet = new ModalSheet(&window.host(), {});
        auto *picker = new CountryPickerSheet(translator, QString());
        QCoro::Task<std::optional<QString>> answer = PickerSheet::pickIn(sheet, picker);
        // await() blocks this test until the answer is there, so the click has to be queued first
        // and happens while it waits. With the sheet as context the call is dropped if the sheet
        // is gone by then.
        QTimer::singleShot(0, sheet, [sheet, picker, row = c.row] {
            if (row)
                QTest::mouseClick(picker->findChild<PickerRow *>(QString::fromLatin1(row)),
                                  Qt::LeftButton);
            else
                sheet->closeWith({});
        });
        EXPECT_EQ(await(std::move(answer)), c.answer);
    }
}

TEST(TimezonePickerSheet, SectionsFollowTheAutomaticChoiceAndTheSearch)
{
    const Translator translator;
    WidgetWindow window({420, 900});
    // The last value is the offset from UTC in minutes: 360 is six hours and 330 is five and a
    // half.
    const ShopTimeZone dhaka{QStringLiteral("Asia/Dhaka"), QStringLiteral("Bangladesh"), 360};
    const ShopTimeZone kolkata{QStringLiteral("Asia/Kolkata"), QStringLiteral("India"), 330};
    const ShopTimeZone london{QStringLiteral("Europe/London"), QStringLiteral("United Kingdom"), 0};
    // Built with the same translator as the sheet, so the expected row keeps in step with the
    // wording.
    const QString automatic = translator.trParams(QStringLiteral("settings.shopClockAuto"),
                                                  {{QStringLiteral("zone"), dhaka.id}});
    struct Case
    {
        const char *name;
        TimezonePickerSheet::Choices choices;
        QString needle;
        QStringList expected;
    };
    // The heading over the country's zones depends on what stands around them: with the automatic
    // row above they are the others, in a search they are the matches, and without an automatic
    // zone they have none. The remaining zones get a heading only when country zones come before
    // them. Searching for "dha" leaves just Asia/Dhaka, so the heading of the emptied section goes
    // too.
    const QList<Case> cases = {
        {"automatic offered",
         {QString(), dhaka.id, {dhaka}, {kolkata, london}},
         QString(),
         {"#RECOMMENDED", automatic, "#OTHER IN YOUR COUNTRY", "Asia/Dhaka", "#ALL TIMEZONES",
          "Asia/Kolkata", "Europe/London"}},
        {"searching hides the automatic choice",
         {QString(), dhaka.id, {dhaka}, {kolkata, london}},
         QStringLiteral("dha"),
         {"#MATCHING YOUR COUNTRY", "Asia/Dhaka"}},
        {"no automatic zone",
         {dhaka.id, QString(), {dhaka}, {london}},
         QString(),
         {"Asia/Dhaka", "#ALL TIMEZONES", "Europe/London"}},
        {"no country zones", {dhaka.id, QString(), {}, {london}}, QString(), {"Europe/London"}},
        {"nothing matches",
         {dhaka.id, dhaka.id, {dhaka}, {london}},
         QStringLiteral("zzz"),
         {"(empty)"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        auto *sheet = window.add(new TimezonePickerSheet(translator, c.choices));
        if (!c.needle.isEmpty())
            search(sheet->frame(), c.needle);
        EXPECT_EQ(listing(sheet->frame()), c.expected);
        // All cases share one window, so each sheet is removed before the next one is added.
        delete sheet;
    }
}

} // namespace
