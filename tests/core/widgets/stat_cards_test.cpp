/*
 * Checks the widgets that present figures: meters, cards, strips and heroes. The fixture holds
 * them in a window whose width the tests change to move them between their wide and narrow
 * layouts, and the card tests start from one common set of options, altering only what they are
 * about. Parts are looked up by type or object name, so finding one or not tells what a widget was
 * built of, while grabbed images tell how it is drawn.
 */
#include "core/theme/app_icons.h"
#include "core/widgets/stat_card.h"
#include "core/widgets/stat_figure.h"
#include "core/widgets/stat_hero.h"
#include "core/widgets/stat_meter.h"
#include "core/widgets/stat_strip.h"

#include "support/qt_printers.h"
#include "widget_window.h"

#include <QLabel>

#include <functional>
#include <memory>

#include <gtest/gtest.h>

namespace corvanta::test {
namespace {

TEST(StatMeterTest, FractionIsBoundedAndNeverDividesByZero)
{
    struct Case
    {
        int value;
        int max;
        double fraction;
    };
    // A maximum of 0 or less gives 0 without dividing. 12 of 10 is held at 1 and -2 of 10 at 0,
    // while 3 of 4 comes through as 0.75.
    const Case cases[] = {{5, 0, 0}, {5, -3, 0}, {12, 10, 1}, {-2, 10, 0}, {3, 4, 0.75}};
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.value << "/" << c.max);
        EXPECT_DOUBLE_EQ(StatMeter::fraction(c.value, c.max), c.fraction);
    }
}

class StatCardsTest : public ::testing::Test
{
protected:
    // Returned by value, so a test can change its copy freely. Hint, unit and meter are not set
    // here; the tests that need them add them.
    static StatCard::Options card()
    {
        StatCard::Options options;
        options.icon = AppIcons::info;
        options.tone = StatTone::emerald;
        options.label = QStringLiteral("Customers with due");
        options.value = QStringLiteral("12");
        options.tag = QStringLiteral("clear");
        return options;
    }

    WidgetWindow _window{{1280, 700}};
};

TEST_F(StatCardsTest, TheTagShowsOnlyOnTheFullSizeCard)
{
    StatCard *full = _window.add(new StatCard(card()));
    const auto *tag = full->findChild<QLabel *>(QStringLiteral("statTag"));
    ASSERT_NE(tag, nullptr);
    EXPECT_EQ(tag->text(), QStringLiteral("CLEAR"));
    // The card turns compact on the resize. findChild also finds hidden widgets, so the null below
    // means the label is gone, not hidden, and `tag` must not be used from here on.
    _window.resizeTo(700);
    EXPECT_TRUE(full->isCompact());
    EXPECT_EQ(full->findChild<QLabel *>(QStringLiteral("statTag")), nullptr);
}

TEST_F(StatCardsTest, TheMeterLineNeedsBothFiguresOrAReservedSpace)
{
    struct Case
    {
        std::optional<int> value;
        std::optional<int> max;
        bool reserve;
        bool meter;
        bool space;
    };
    // 5 of 10 has both figures and gets a meter. Without the maximum there is no meter, and a
    // blank space only where one is reserved, which keeps such a card in line with neighbours that
    // have a meter.
    const Case cases[] = {{5, 10, false, true, false},
                          {5, std::nullopt, false, false, false},
                          {5, std::nullopt, true, false, true}};
    for (const Case &c : cases) {
        StatCard::Options options = card();
        options.meterValue = c.value;
        options.meterMax = c.max;
        options.reserveMeterSpace = c.reserve;
        StatCard *shown = _window.add(new StatCard(options));
        EXPECT_EQ(shown->findChild<StatMeter *>() != nullptr, c.meter);
        EXPECT_EQ(shown->findChild<QWidget *>(QStringLiteral("statMeterSpace")) != nullptr,
                  c.space);
    }
}

TEST_F(StatCardsTest, ACardChangedInPlaceDrawsAsACardMadeWithItsNewOptions)
{
    struct Case
    {
        const char *name;
        std::function<void(StatCard::Options &)> change;
        // Whether the card keeps the widgets it was made of.
        bool inPlace;
    };
    // New contents for existing parts must keep the widgets. That includes a unit, which card()
    // leaves unset, and a meter going from 5 of 10 to 30 of 40. A hint that comes or a meter that
    // goes changes which parts there are, so there the card may be rebuilt.
    const Case cases[] = {
        {"value", [](StatCard::Options &o) { o.value = QStringLiteral("13"); }, true},
        {"tone, icon, tag and tint",
         [](StatCard::Options &o) {
             o.tone = StatTone::rose;
             o.icon = AppIcons::warningAmber;
             o.tag = QStringLiteral("act now");
             o.tintValue = true;
         },
         true},
        {"unit and meter",
         [](StatCard::Options &o) {
             o.unit = QStringLiteral("/ 40");
             o.meterValue = 30;
             o.meterMax = 40;
         },
         true},
        {"a hint comes", [](StatCard::Options &o) { o.hint = QStringLiteral("since May"); }, false},
        {"the meter goes", [](StatCard::Options &o) { o.meterMax.reset(); }, false},
    };
    // Both layouts are covered: full size at 1280 and compact at 700.
    for (const int width : {1280, 700}) {
        _window.resizeTo(width);
        for (const Case &c : cases) {
            SCOPED_TRACE(testing::Message() << c.name << " at " << width);
            StatCard::Options before = card();
            before.meterValue = 5;
            before.meterMax = 10;
            StatCard::Options after = before;
            c.change(after);
            // Owned here, so the cards of one round are gone before the next of the ten. A
            // destroyed widget leaves its parent, so the window does not delete it again.
            std::unique_ptr<StatCard> changed(_window.add(new StatCard(before)));
            // The pointers are kept, so the later comparison asks for the very same widgets in the
            // same order, not merely similar ones.
            const QList<QWidget *> parts = changed->findChildren<QWidget *>();
            changed->setOptions(after);
            std::unique_ptr<StatCard> made(_window.add(new StatCard(after)));
            // Images are equal only if their sizes are, so both cards get the same one whatever
            // the window's layout gave them.
            for (StatCard *each : {changed.get(), made.get()})
                each->setFixedSize(320, 170);
            QCoreApplication::processEvents();
            EXPECT_EQ(changed->grab().toImage(), made->grab().toImage());
            // Nothing is asked of the other cases: a rebuild is allowed there, not required.
            if (c.inPlace) {
                EXPECT_EQ(changed->findChildren<QWidget *>(), parts);
            }
        }
    }
}

TEST_F(StatCardsTest, ALongFigureShrinksToItsRoomInsteadOfWrapping)
{
    StatCard::Options options = card();
    options.value = QStringLiteral("৳ 12,34,56,789.50");
    options.unit = QStringLiteral("BDT");
    _window.resizeTo(360);
    StatCard *narrow = _window.add(new StatCard(options));
    // Too narrow for the amount and its unit at full size, so the scale must fall below 1 and the
    // figure stay within the 150.
    narrow->setFixedWidth(150);
    QCoreApplication::processEvents();
    const auto *figure = narrow->findChild<StatFigure *>();
    EXPECT_LT(figure->scale(), 1.0);
    EXPECT_LE(figure->width(), 150);
}

TEST_F(StatCardsTest, StripsPutTwoCellsPerRowBelowLargeWindows)
{
    const QList<StatStripCell> cells = {{AppIcons::info, StatTone::blue, QStringLiteral("A"), "1"},
                                        {AppIcons::info, StatTone::rose, QStringLiteral("B"), "2"},
                                        {AppIcons::info, StatTone::teal, QStringLiteral("C"), "3"}};
    StatStrip *strip = _window.add(new StatStrip(cells));
    EXPECT_EQ(strip->columns(), 3);
    EXPECT_EQ(strip->rows(), 1);
    // One pixel below the width of 1024 at which large windows start; three cells in two columns
    // need a second row.
    _window.resizeTo(1023);
    EXPECT_EQ(strip->columns(), 2);
    EXPECT_EQ(strip->rows(), 2);
    EXPECT_EQ(_window.add(new StatStrip({}))->rows(), 0);
}

TEST_F(StatCardsTest, AHeroWithoutChipsHasNoChipRow)
{
    // The first empty list is the chips. Without any, the row is not created at all, rather than
    // left as a blank strip.
    StatHero *hero = _window.add(new StatHero({AppIcons::info,
                                               QStringLiteral("Revenue"),
                                               QStringLiteral("৳ 1,200"),
                                               QStringLiteral("today"),
                                               {},
                                               {}}));
    EXPECT_EQ(hero->findChild<QWidget *>(QStringLiteral("statHeroChips")), nullptr);
    StatHero *withChips =
        _window.add(new StatHero({AppIcons::info,
                                  QStringLiteral("Revenue"),
                                  QStringLiteral("৳ 1,200"),
                                  QStringLiteral("today"),
                                  {{AppIcons::info, QStringLiteral("Sales"), QStringLiteral("14")}},
                                  {}}));
    EXPECT_NE(withChips->findChild<QWidget *>(QStringLiteral("statHeroChips")), nullptr);
}

} // namespace
} // namespace corvanta::test
