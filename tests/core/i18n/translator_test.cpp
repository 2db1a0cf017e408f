#include "core/i18n/translator.h"

#include "support/qt_printers.h"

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
    EXPECT_EQ(unknownLanguage.language(), "xx");
    EXPECT_EQ(unknownLanguage.tr("errors.noInternet"), english.tr("errors.noInternet"));
}

TEST(Translator, TrParamsReplacesEachPlaceholderInOrder)
{
    // A missing key comes back as itself, so here the key is the text.
    const Translator translator;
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
