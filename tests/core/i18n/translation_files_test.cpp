/*
 * Checks the translation files against the sources and against each other. The first test scans
 * the source tree with regular expressions and requires each key it finds in the English file,
 * which also supplies the area names for the scan. The second holds each supported language to the
 * English keys and placeholders. The scan reads the tree under CORVANTA_SOURCE_DIR at run time, so
 * the sources must be present where the test runs.
 */
#include "core/i18n/translator.h"

#include "support/qt_printers.h"

#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QSet>

#include <gtest/gtest.h>

using namespace corvanta;

namespace {

// The place goes into the failure message and also helps to spot a literal that both patterns
// found.
struct KeyUse
{
    QString key;
    QString place; // file:line
};

// Every literal translation key in the sources: the first literal argument of a translation call,
// and every other literal shaped "area.key" whose area is one of the translation file's areas
// (keys handed to a dialog or kept in a table before they are translated).
QList<KeyUse> keysUsedInSources(const QSet<QString> &areas)
{
    // The optional group skips arguments before the key, as in trOf(inner, "common.close").
    // Matching goes line by line, so a key on the line after its call is left to the literal
    // pattern.
    static const QRegularExpression call(QString::fromLatin1(
        R"re(\b(?:tr|trParams|trExists|trOf)\s*\((?:[^()"]*,\s*)?(?:QStringLiteral\(|QLatin1String\(|u8?)?"([^"]*)")re"));
    // The area ends at the first dot: "a.b.c" gives "a" and "b.c". The quotes are part of the
    // pattern, so the key must fill the whole literal.
    static const QRegularExpression literal(
        QString::fromLatin1(R"re("([a-z][A-Za-z0-9]*)\.([A-Za-z0-9][A-Za-z0-9_.-]*)")re"));
    static const QRegularExpression fileEnding(QString::fromLatin1(R"re(^log(\.\d+)?$)re"));
    QList<KeyUse> uses;
    QDirIterator files(QStringLiteral(CORVANTA_SOURCE_DIR "/src"), {"*.cpp", "*.h"}, QDir::Files,
                       QDirIterator::Subdirectories);
    while (files.hasNext()) {
        QFile file(files.next());
        // ASSERT_TRUE would not compile here, as it needs a function returning void.
        EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << file.fileName().toStdString();
        int lineNumber = 0;
        while (!file.atEnd()) {
            const QString line = QString::fromUtf8(file.readLine());
            const QString place = file.fileName() + u':' + QString::number(++lineNumber);
            // A text ending in "." is the prefix of keys built at run time, not a key.
            for (const QRegularExpressionMatch &match : call.globalMatch(line)) {
                // No area check here: a misspelt area inside a translation call must reach the
                // test and fail there.
                if (!match.captured(1).endsWith(u'.'))
                    uses.append({match.captured(1), place});
            }
            for (const QRegularExpressionMatch &match : literal.globalMatch(line)) {
                const QString key = match.captured(1) + u'.' + match.captured(2);
                // tr("errors.noInternet") matches both patterns. Comparing with the last use drops
                // the repeat when the line has one key; with two calls on a line the keys are
                // listed twice, which just repeats a failure message.
                const bool seen =
                    !uses.isEmpty() && uses.last().key == key && uses.last().place == place;
                // "errors.log" and its rolled "errors.log.1" name files, not texts.
                const bool fileName = fileEnding.match(match.captured(2)).hasMatch();
                if (areas.contains(match.captured(1)) && !seen && !fileName && !key.endsWith(u'.'))
                    uses.append({key, place});
            }
        }
    }
    return uses;
}

QSet<QString> placeholdersOf(const QString &text)
{
    // "Retry in {{seconds}} s" gives {seconds}. As a set it ignores order and repeats, so a
    // translation may move a placeholder within the sentence.
    static const QRegularExpression placeholder(QString::fromLatin1(R"re(\{\{(\w+)\}\})re"));
    QSet<QString> names;
    for (const QRegularExpressionMatch &match : placeholder.globalMatch(text))
        names.insert(match.captured(1));
    return names;
}

} // namespace

TEST(TranslationFiles, EnglishHasEveryKeyTheSourcesUse)
{
    const QHash<QString, QString> english = Translator::translationFile(QStringLiteral("en"));
    ASSERT_FALSE(english.isEmpty());
    QSet<QString> areas;
    for (auto it = english.cbegin(); it != english.cend(); ++it)
        areas.insert(it.key().section(u'.', 0, 0));

    const QList<KeyUse> uses = keysUsedInSources(areas);
    EXPECT_GT(uses.size(), 10); // the scan found the code's keys
    for (const KeyUse &use : uses)
        EXPECT_TRUE(english.contains(use.key))
            << use.key.toStdString() << " used at " << use.place.toStdString();
}

TEST(TranslationFiles, EveryLanguageTranslatesExactlyTheEnglishKeys)
{
    const QHash<QString, QString> english = Translator::translationFile(QStringLiteral("en"));
    for (const QString &language : Translator::supportedLanguages()) {
        SCOPED_TRACE(language.toStdString());
        const QHash<QString, QString> texts = Translator::translationFile(language);
        for (auto it = english.cbegin(); it != english.cend(); ++it) {
            const auto found = texts.constFind(it.key());
            if (found == texts.cend()) {
                ADD_FAILURE() << "missing " << it.key().toStdString();
                // ADD_FAILURE() does not leave the test, so the run lists each missing key; found
                // is the end iterator here and must not be dereferenced below.
                continue;
            }
            EXPECT_FALSE(found->trimmed().isEmpty()) << it.key().toStdString();
            EXPECT_EQ(placeholdersOf(*found), placeholdersOf(*it)) << it.key().toStdString();
        }
        // The other direction catches keys that stay in a translation after English has dropped
        // them.
        for (auto it = texts.cbegin(); it != texts.cend(); ++it)
            EXPECT_TRUE(english.contains(it.key())) << "not in English: " << it.key().toStdString();
    }
}
