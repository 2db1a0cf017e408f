/*
 * Checks that choosing a language in the menu switches the translator, changes the label and is
 * saved, while choosing the current one changes nothing. The fixture provides a window and a
 * temporary directory for the preferences file. Each test clicks the picker and then a row, found
 * by an object name that ends in the language code. A last test covers the lookup of options and
 * of old codes.
 */
#include "core/widgets/language_picker.h"

#include "core/i18n/language_options.h"
#include "core/i18n/translator.h"
#include "core/platform/preferences.h"

#include "widget_window.h"

#include "support/qt_printers.h"

#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace corvanta;
using namespace corvanta::test;

namespace {

class LanguagePickerTest : public ::testing::Test
{
protected:
    QString path() const { return _dir.filePath(QStringLiteral("preferences.json")); }

    QString label(LanguagePicker *picker) const
    {
        return picker->findChild<QLabel *>(QStringLiteral("languagePickerLabel"))->text();
    }

    QTemporaryDir _dir;
    WidgetWindow _window{{400, 300}};
};

TEST_F(LanguagePickerTest, ChoosingALanguageSwitchesAndIsKeptForTheNextStart)
{
    {
        // The enclosing block acts as the first run of the program: its preferences and translator
        // are gone before the same file is read again below.
        Preferences preferences(path());
        Translator translator(preferences, QStringLiteral("en"));
        auto *picker = _window.add(new LanguagePicker(translator));
        EXPECT_EQ(label(picker), QStringLiteral("EN"));

        QTest::mouseClick(picker, Qt::LeftButton);
        ASSERT_TRUE(picker->isMenuOpen());
        const QList<QPushButton *> rows = picker->menu()->findChildren<QPushButton *>();
        ASSERT_EQ(rows.size(), kLanguageOptions().size());
        EXPECT_TRUE(rows.first()->property("selected").toBool());
        EXPECT_EQ(rows.first()->objectName(), QStringLiteral("languageOption_en"));

        QTest::mouseClick(
            picker->menu()->findChild<QPushButton *>(QStringLiteral("languageOption_bn")),
            Qt::LeftButton);
        EXPECT_EQ(translator.language(), QStringLiteral("bn"));
        EXPECT_EQ(label(picker), QStringLiteral("বাং"));
        // The menu may close a little after the click, so this polls instead of checking once.
        QTRY_VERIFY(!picker->isMenuOpen());
        // The window outlives this block but the translator does not, so the picker built on it is
        // deleted first.
        delete picker;
    }
    Preferences reopened(path());
    // The saved "bn" must win over the "en" passed as the default.
    EXPECT_EQ(Translator(reopened, QStringLiteral("en")).language(), QStringLiteral("bn"));
}

TEST_F(LanguagePickerTest, ChoosingTheCurrentLanguageOnlyClosesTheMenu)
{
    Translator translator(QStringLiteral("ar"));
    auto *picker = _window.add(new LanguagePicker(translator));
    // The spy is set up before the clicks, so a change signalled at any point of the choice is
    // counted.
    QSignalSpy changes(translator.notifier(), &TranslatorNotifier::languageChanged);
    QTest::mouseClick(picker, Qt::LeftButton);
    QTest::mouseClick(picker->menu()->findChild<QPushButton *>(QStringLiteral("languageOption_ar")),
                      Qt::LeftButton);
    QTRY_VERIFY(!picker->isMenuOpen());
    EXPECT_EQ(changes.size(), 0);
}

TEST(LanguageOptions, UnknownLanguagesShowEnglishAndRetiredCodesTheirSuccessors)
{
    EXPECT_EQ(languageOptionFor(QStringLiteral("fr")).shortLabel, QStringLiteral("EN"));
    EXPECT_EQ(canonicalLanguageCode(QStringLiteral("iw")), QStringLiteral("he"));
    EXPECT_EQ(canonicalLanguageCode(QStringLiteral("bn")), QStringLiteral("bn"));
    QStringList codes;
    for (const LanguageOption &option : kLanguageOptions())
        codes.append(option.code);
    // List equality includes the order, so both lists must name the same codes in the same
    // sequence.
    EXPECT_EQ(codes, Translator::supportedLanguages());
}

} // namespace
