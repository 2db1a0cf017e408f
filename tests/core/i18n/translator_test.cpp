/*
 * Pins how Translator looks up texts, fills placeholders, chooses and saves the language and is
 * found from a widget. The expected wording comes from the real translation files, so a reworded
 * text such as "Cerrar" has to be changed here as well. The chosen language is kept in Preferences
 * under "locale", while widgets reach their translator through the window it was attached to.
 */
#include "core/i18n/translator.h"

#include "core/platform/preferences.h"

#include "support/qt_printers.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QWidget>

#include <gtest/gtest.h>

using namespace corvanta;

TEST(Translator, ResolvesNestedKeysFallsBackToEnglishAndReturnsMissingKeys)
{
    const Translator english;
    EXPECT_EQ(english.tr("errors.noInternet"),
              "No internet connection. Check your connection and try again.");
    EXPECT_EQ(english.tr("errors.noSuchKey"), "errors.noSuchKey");
    EXPECT_EQ(english.tr("errors"), "errors"); // an area is not a text

    const Translator unknownLanguage("xx");
    // The code is kept as given, even though the texts come from English.
    EXPECT_EQ(unknownLanguage.language(), "xx");
    EXPECT_EQ(unknownLanguage.tr("errors.noInternet"), english.tr("errors.noInternet"));

    const Translator arabic("ar");
    EXPECT_EQ(arabic.tr("common.cancel"), QString::fromUtf8("إلغاء"));
    EXPECT_TRUE(arabic.trExists("common.cancel"));
    EXPECT_FALSE(arabic.trExists("common.noSuchKey"));
    EXPECT_FALSE(arabic.trExists("common"));
}

TEST(Translator, TrParamsReplacesEachPlaceholderInOrder)
{
    // A missing key comes back as itself, so here the key is the text.
    const Translator translator;
    // The parameters are applied one after another to the whole text. With a = "{{b}}" the text
    // "{{a}} {{b}}" becomes "{{b}} {{b}}", and b = "x" then makes it "x x". A placeholder without
    // a parameter stays, and a parameter without a placeholder changes nothing.
    const struct
    {
        const char *text;
        QList<std::pair<QString, QString>> params;
        const char *want;
    } cases[] = {
        {"Retry in {{seconds}} s", {{"seconds", "42"}}, "Retry in 42 s"},
        {"{{n}} of {{n}}", {{"n", "3"}}, "3 of 3"},
        {"Retry in {{seconds}} s", {}, "Retry in {{seconds}} s"},
        {"{{a}} {{b}}", {{"a", "{{b}}"}, {"b", "x"}}, "x x"},
        {"{{a}} {{b}}", {{"c", "1"}}, "{{a}} {{b}}"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(translator.trParams(c.text, c.params), c.want);
    }
}

TEST(Translator, SwitchingLanguageAnnouncesItOnceAndRemembersTheChoice)
{
    QTemporaryDir folder;
    const QString path = folder.filePath("preferences.json");
    {
        // The first Preferences ends with this block, so the one below has to get the choice from
        // the file.
        Preferences preferences(path);
        Translator translator(preferences, QStringLiteral("bn")); // the device's language
        EXPECT_EQ(translator.language(), "bn");
        QSignalSpy changes(translator.notifier(), &TranslatorNotifier::languageChanged);
        translator.setLanguage(QStringLiteral("es"));
        translator.setLanguage(QStringLiteral("es"));
        // An ASSERT, since the next line reads the first entry and must not run on an empty list.
        ASSERT_EQ(changes.size(), 1);
        EXPECT_EQ(changes.at(0).at(0).toString(), "es");
        EXPECT_EQ(translator.tr("common.close"), "Cerrar");
    }
    // The saved choice wins over the device's language at the next start; a saved language the
    // interface does not speak does not.
    Preferences preferences(path);
    EXPECT_EQ(preferences.getString("locale"), "es");
    EXPECT_EQ(Translator(preferences, QStringLiteral("bn")).language(), "es");
    preferences.setString("locale", "fr");
    EXPECT_EQ(Translator(preferences, QStringLiteral("bn")).language(), "bn");
}

TEST(Translator, WidgetsFindTheTranslatorOfTheirWindow)
{
    const Translator translator("it");
    QWidget window;
    // Two levels below the window, so the lookup has to climb past a parent that has no
    // translator.
    auto *inner = new QWidget(new QWidget(&window));
    EXPECT_EQ(Translator::of(inner), nullptr);
    EXPECT_EQ(Translator::trOf(inner, "common.close"), "common.close");

    // The widgets exist already: the translator is looked up at each call, not fixed when a widget
    // is created.
    translator.attachTo(&window);
    EXPECT_EQ(Translator::of(inner), &translator);
    EXPECT_EQ(Translator::trOf(inner, "common.close"), "Chiudi");
    EXPECT_EQ(Translator::of(nullptr), nullptr);
}

TEST(Translator, WindowOutlivingItsTranslatorFindsNone)
{
    QWidget window;
    {
        // The translator is destroyed before the window, so the window must not hand out a
        // dangling pointer.
        const Translator translator;
        translator.attachTo(&window);
    }
    EXPECT_EQ(Translator::of(&window), nullptr);
}
