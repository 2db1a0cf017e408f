#include "core/widgets/settings_kit.h"

#include "core/i18n/translator.h"
#include "core/theme/app_colors.h"
#include "core/widgets/elided_label.h"

#include "widget_window.h"

#include <QPushButton>

#include <gtest/gtest.h>

namespace corvanta::test {
namespace {

// The colours a button is drawn in, read from its picture.
bool drawsColour(QPushButton *button, QRgb colour)
{
    const QImage picture = button->grab().toImage();
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            if ((picture.pixel(x, y) | 0xFF000000) == colour && qAlpha(picture.pixel(x, y)) == 255)
                return true;
        }
    }
    return false;
}

// The chosen segment wears its colour, its icon included, on a light tint of it; the others
// stay neutral grey, icons too.
TEST(SettingsSegmentedTest, OnlyTheChosenOptionWearsItsColourOnATintOfIt)
{
    WidgetWindow window({600, 200});
    constexpr QRgb blue = 0xFF2563EB;
    constexpr QRgb red = 0xFFEF4444;
    auto *segmented = window.add(new SettingsSegmented(
        {{QStringLiteral("on"), char16_t(0xE050), QColor(blue), QStringLiteral("on")},
         {QStringLiteral("off"), char16_t(0xE04F), QColor(red), QStringLiteral("off")}}));
    auto *on = segmented->findChild<QPushButton *>(QStringLiteral("on"));
    auto *off = segmented->findChild<QPushButton *>(QStringLiteral("off"));
    ASSERT_TRUE(on && off);
    EXPECT_EQ(on->text(), QStringLiteral("ON")) << "upper-cased unless compact";
    segmented->setSelected(0);
    QCoreApplication::processEvents();
    EXPECT_TRUE(drawsColour(on, blue));
    EXPECT_FALSE(drawsColour(off, red)) << "its icon grey while not chosen";
    const QImage chosen = on->grab().toImage();
    const QColor ground = chosen.pixel(chosen.width() / 2, 4);
    EXPECT_NE(ground, QColor(Qt::white)) << "a tint under the chosen option";
    EXPECT_GT(ground.blue(), ground.red());

    segmented->setSelected(1);
    QCoreApplication::processEvents();
    EXPECT_FALSE(drawsColour(on, blue));
    EXPECT_TRUE(drawsColour(off, red));
}

// An icon box is a lightly tinted square with a line around it in the same colour.
TEST(SettingsIconBoxTest, ATintedSquareBorderedInItsColour)
{
    WidgetWindow window({200, 200});
    QWidget *box = window.add(settingsIconBox(char16_t(0xE8B8), QColor(0xFF2563EB), 40));
    EXPECT_EQ(box->size(), QSize(40, 40));
    const QImage picture = box->grab().toImage();
    // Drawn over nothing: the strength of the colour is its opacity.
    const QRgb edge = picture.pixel(0, 20);
    const QRgb inside = picture.pixel(3, 20);
    EXPECT_GT(qAlpha(inside), 0) << "tinted";
    EXPECT_GT(qBlue(inside), qRed(inside));
    EXPECT_GT(qAlpha(edge), qAlpha(inside)) << "a stronger line around the tint";
}

// A card's title keeps to two lines and its description to three, each cut with an ellipsis.
TEST(SettingsCardTest, TitleAndDescriptionKeepToTheirLines)
{
    WidgetWindow window({220, 600});
    const QString longText = QStringLiteral("word ").repeated(60);
    auto *card = window.add(
        new SettingsCard(false, char16_t(0xE8B8), QColor(AppColors::primary), longText, longText));
    auto *title = card->findChild<ElidedLabel *>(QStringLiteral("settingsCardTitle"));
    auto *description = card->findChild<ElidedLabel *>(QStringLiteral("settingsCardDescription"));
    ASSERT_TRUE(title && description);
    EXPECT_EQ(title->text(), longText.toUpper());
    EXPECT_EQ(title->shownLines(title->width()).size(), 2);
    EXPECT_EQ(description->shownLines(description->width()).size(), 3);
}

// The language choice is a compact segmented control of three columns, the current language
// chosen; choosing another switches the application's language.
TEST(LanguageCardTest, ThreeColumnsOfLanguagesTheCurrentOneChosen)
{
    Translator translator;
    translator.setLanguage(QStringLiteral("en"));
    WidgetWindow window({600, 400});
    QWidget *card = window.add(languageCard(translator, true));
    auto *segmented = card->findChild<SettingsSegmented *>();
    ASSERT_TRUE(segmented);
    const QList<QPushButton *> buttons = segmented->findChildren<QPushButton *>();
    ASSERT_EQ(buttons.size(), 9);
    auto *english = card->findChild<QPushButton *>(QStringLiteral("language_en"));
    auto *bengali = card->findChild<QPushButton *>(QStringLiteral("language_bn"));
    auto *hindi = card->findChild<QPushButton *>(QStringLiteral("language_hi"));
    auto *nepali = card->findChild<QPushButton *>(QStringLiteral("language_ne"));
    ASSERT_TRUE(english && bengali && hindi && nepali);
    EXPECT_NEAR(english->geometry().center().y(), hindi->geometry().center().y(), 1);
    EXPECT_GT(nepali->y(), english->geometry().bottom()) << "the fourth starts a second row";
    EXPECT_EQ(english->width(), bengali->width());
    EXPECT_TRUE(english->isChecked());
    EXPECT_EQ(bengali->text(), QStringLiteral("বাংলা")) << "written as is";
    QTest::mouseClick(bengali, Qt::LeftButton);
    EXPECT_EQ(translator.language(), QStringLiteral("bn"));
}

} // namespace
} // namespace corvanta::test
