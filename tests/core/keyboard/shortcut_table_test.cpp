/*
 * Pins the contents of the shortcut table and what the help sheet shows of it. The table tests
 * count rows and look them up by section and by id. The sheet tests build a ShortcutHelpSheet from
 * a translator, a country code and a till flag, then find its parts by object name and read their
 * dynamic properties. Those names are thus shared between sheet and tests and have to change
 * together.
 */
#include "core/keyboard/shortcut_help_sheet.h"
#include "core/keyboard/shortcut_table.h"

#include "core/i18n/translator.h"
#include "core/shop/tenders.h"

#include "support/qt_printers.h"
#include "support/test_output.h"

#include <QLabel>
#include <QSet>

#include <gtest/gtest.h>

using namespace corvanta;

TEST(ShortcutTable, SixtyFourUniqueRowsInSevenSections)
{
    const QList<ShortcutSpec> &table = shortcutTable();
    ASSERT_EQ(table.size(), 64);
    QSet<QString> ids;
    for (const ShortcutSpec &spec : table)
        ids.insert(spec.id);
    // A repeated id would be stored once and leave the set smaller than the table.
    EXPECT_EQ(ids.size(), 64);
    // The counts add up to 64, the size of the table, so a new row needs its section's count
    // raised as well as the total.
    const std::pair<const char *, int> sections[] = {
        {"global", 10},     {"nav", 11},    {"posSearch", 6}, {"posCart", 8},
        {"posActions", 16}, {"payment", 9}, {"lists", 4},
    };
    for (const auto &[section, count] : sections)
        EXPECT_EQ(shortcutsIn(QString::fromLatin1(section)).size(), count) << section;
    // An unknown section gives an empty list, whereas an unknown id throws, as the next test
    // shows.
    EXPECT_TRUE(shortcutsIn(QStringLiteral("till")).isEmpty());
    EXPECT_EQ(shortcutsIn(QStringLiteral("nav")).first().keys, QStringLiteral("g h"));
    EXPECT_EQ(shortcutKeys(QStringLiteral("help")), QStringLiteral("mod+/ | ?"));
    EXPECT_EQ(shortcutSpec(QStringLiteral("back")).platform, QStringLiteral("desktop"));
    EXPECT_EQ(shortcutSpec(QStringLiteral("palette")).platform, QStringLiteral("both"));
}

TEST(ShortcutTable, UnknownIdIsAnArgumentError)
{
    // Caught by hand to check the message as well as the type. FAIL() covers a call that returns
    // normally.
    try {
        shortcutKeys(QStringLiteral("tender4"));
        FAIL() << "no error";
    } catch (const std::invalid_argument &error) {
        EXPECT_STREQ(error.what(), "unknown shortcut: tender4");
    }
}

namespace {

QList<QLabel *> labelsNamed(const QWidget &root, const QString &name)
{
    return root.findChildren<QLabel *>(name);
}

QStringList sectionsShown(const QWidget &sheet)
{
    // The order of the cards is kept, so the comparisons below also check the order of the
    // sections.
    QStringList sections;
    for (const QWidget *card : sheet.findChildren<QWidget *>(QStringLiteral("shortcutSection")))
        sections.append(card->property("section").toString());
    return sections;
}

} // namespace

TEST(ShortcutHelpSheet, SectionsFollowTheTill)
{
    const Translator translator;
    const ShortcutHelpSheet till(translator, QStringLiteral("BD"), true);
    // At the till its own four sections come first and "lists" is left out; elsewhere those four
    // are missing.
    EXPECT_EQ(sectionsShown(till),
              (QStringList{"posSearch", "posCart", "posActions", "payment", "global", "nav"}));
    const ShortcutHelpSheet elsewhere(translator, QStringLiteral("BD"), false);
    EXPECT_EQ(sectionsShown(elsewhere), (QStringList{"global", "nav", "lists"}));
}

TEST(ShortcutHelpSheet, TenderRowsNameTheCountrysQuickPayTenders)
{
    const Translator translator;
    const ShortcutHelpSheet sheet(translator, QStringLiteral("BD"), true);
    QHash<QString, QString> labels;
    for (const QLabel *label : labelsNamed(sheet, QStringLiteral("shortcutLabel")))
        labels.insert(label->property("shortcutId").toString(), label->text());
    // All 64 rows less the 4 of "lists", which the till does not show. The hash is keyed by id, so
    // two labels with the same id would lower the count.
    EXPECT_EQ(labels.size(), 60);
    // The expected text is put together by the translator, so this checks which tender is named
    // and not the wording.
    EXPECT_EQ(labels.value(QStringLiteral("tender2")),
              translator.trParams(QStringLiteral("shortcuts.tender2"),
                                  {{QStringLiteral("tender"),
                                    translator.tr(tenderLabelKey(QStringLiteral("BKASH")))}}));
    // A "{{" left in the label would mean that the tender's name was not filled in.
    EXPECT_FALSE(labels.value(QStringLiteral("tender1")).contains(u"{{"));
    EXPECT_EQ(labels.value(QStringLiteral("save")), QStringLiteral("Save"));
}

TEST(ShortcutHelpSheet, CountsInBengaliDigits)
{
    Translator translator(QStringLiteral("bn"));
    const ShortcutHelpSheet sheet(translator, QStringLiteral("BD"), false);
    QStringList counts;
    for (const QLabel *label : labelsNamed(sheet, QStringLiteral("shortcutSectionCount")))
        counts.append(label->text());
    // The counts 10, 11 and 4 of the sections global, nav and lists, which are the ones shown away
    // from the till.
    EXPECT_EQ(counts,
              (QStringList{QStringLiteral("১০"), QStringLiteral("১১"), QStringLiteral("৪")}));
}
