// Every date and time pattern written in the sources is one that Qt reads: Qt's pattern letters
// are not ICU's ("y" and "E" mean nothing to it and come out as they stand), so a pattern taken
// from elsewhere shows "7 Mar y".
#include <QDateTime>
#include <QDirIterator>
#include <QFile>
#include <QLocale>
#include <QRegularExpression>
#include <QSet>

#include "support/qt_printers.h"

#include <gtest/gtest.h>

namespace {

struct PatternUse
{
    QString pattern;
    QString place; // file:line
};

// A text literal of the sources that reads as a date or time pattern: only pattern letters and
// separators, a field letter repeated (as in "MMM" or "HH", which keeps words out), and two kinds
// of field or a weekday or month name alone (which keeps out a unit such as " mm").
QList<PatternUse> patternsInSources()
{
    static const QRegularExpression literal(QStringLiteral(R"re("((?:[^"\\]|\\.)*)")re"));
    static const QRegularExpression shape(QStringLiteral(R"re(^[dMyHhmsaAPEeLjz ,./:'\-]+$)re"));
    static const QRegularExpression repeated(QStringLiteral(R"re(([dMyHhms])\1)re"));
    static const QRegularExpression nameAlone(QStringLiteral(R"re(^(d{3,4}|M{3,4})$)re"));
    const auto fieldKinds = [](const QString &text) {
        QSet<QChar> kinds;
        for (const QChar letter : text) {
            if (QStringView(u"dMyHhms").contains(letter))
                kinds.insert(letter);
        }
        return kinds.size();
    };
    QList<PatternUse> uses;
    QDirIterator files(QStringLiteral(CORVANTA_SOURCE_DIR "/src"), {"*.cpp", "*.h"}, QDir::Files,
                       QDirIterator::Subdirectories);
    while (files.hasNext()) {
        QFile file(files.next());
        EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << file.fileName().toStdString();
        int lineNumber = 0;
        while (!file.atEnd()) {
            QString line = QString::fromUtf8(file.readLine());
            ++lineNumber;
            // Comments quote patterns in prose.
            if (const qsizetype comment = line.indexOf(QStringLiteral("//")); comment >= 0)
                line.truncate(comment);
            for (const QRegularExpressionMatch &match : literal.globalMatch(line)) {
                const QString text = match.captured(1);
                if (shape.match(text).hasMatch() && repeated.match(text).hasMatch() &&
                    (fieldKinds(text) >= 2 || nameAlone.match(text).hasMatch()))
                    uses.append({text, file.fileName() + u':' + QString::number(lineNumber)});
            }
        }
    }
    return uses;
}

// The letters that Qt leaves as they stand in a pattern: those outside its fields (d to dddd,
// M to MMMM, yy, yyyy, h, hh, H, HH, m, mm, s, ss, z, zzz, AP, ap, A, a, t), and runs of a field
// letter longer than Qt reads, such as "y" or "yyy". Quoted text is left out.
QString strayLetters(const QString &pattern)
{
    static const QRegularExpression field(QStringLiteral(
        R"re('[^']*'|AP|ap|d{1,4}|M{1,4}|yyyy|yy|hh?|HH?|mm?|ss?|zzz|z|A|a|t|([A-Za-z]))re"));
    QString stray;
    for (const QRegularExpressionMatch &match : field.globalMatch(pattern)) {
        if (!match.captured(1).isEmpty())
            stray += match.captured(1);
    }
    // A day or month letter repeated past its longest field starts a second field.
    static const QRegularExpression overlong(QStringLiteral(R"re(d{5,}|M{5,})re"));
    if (overlong.match(pattern).hasMatch())
        stray += overlong.match(pattern).captured(0);
    return stray;
}

// Each pattern the screens, receipts and labels write with, and what it makes of Friday 7 March
// 2025, 14:05:09 in English and in Bengali, the two languages of the program's dates, and in
// Arabic, which some screens follow.
struct PatternCase
{
    const char *pattern;
    const char *english;
    const char *bengali;
    const char *arabic;
};

const PatternCase kPatterns[] = {
    {"d MMM yyyy", "7 Mar 2025", "৭ মার্চ ২০২৫", "٧ مارس ٢٠٢٥"},
    {"d MMM yyyy, h:mm AP", "7 Mar 2025, 2:05 PM", "৭ মার্চ ২০২৫, ২:০৫ PM", "٧ مارس ٢٠٢٥, ٢:٠٥ م"},
    {"MMM d", "Mar 7", "মার্চ ৭", "مارس ٧"},
    {"MMM dd", "Mar 07", "মার্চ ০৭", "مارس ٠٧"},
    {"MMM yyyy", "Mar 2025", "মার্চ ২০২৫", "مارس ٢٠٢٥"},
    {"MMMM yyyy", "March 2025", "মার্চ ২০২৫", "مارس ٢٠٢٥"},
    {"ddd", "Fri", "শুক্র", "الجمعة"},
    {"ddd, d MMM", "Fri, 7 Mar", "শুক্র, ৭ মার্চ", "الجمعة, ٧ مارس"},
    {"yyyy-MM-dd", "2025-03-07", "২০২৫-০৩-০৭", "٢٠٢٥-٠٣-٠٧"},
    {"yyyy-MM-dd HH:mm", "2025-03-07 14:05", "২০২৫-০৩-০৭ ১৪:০৫", "٢٠٢٥-٠٣-٠٧ ١٤:٠٥"},
    {"HH:mm", "14:05", "১৪:০৫", "١٤:٠٥"},
    {"HH:mm:ss", "14:05:09", "১৪:০৫:০৯", "١٤:٠٥:٠٩"},
    {"h:mm:ss AP", "2:05:09 PM", "২:০৫:০৯ PM", "٢:٠٥:٠٩ م"},
    {"h:mm AP", "2:05 PM", "২:০৫ PM", "٢:٠٥ م"},
};

TEST(DatePatterns, EveryPatternInTheSourcesIsOneQtReadsAndWritesAsExpected)
{
    const QDateTime moment(QDate(2025, 3, 7), QTime(14, 5, 9), Qt::UTC);
    QStringList known;
    for (const PatternCase &c : kPatterns) {
        const QString pattern = QString::fromUtf8(c.pattern);
        SCOPED_TRACE(c.pattern);
        known.append(pattern);
        EXPECT_EQ(strayLetters(pattern), QString());
        const struct
        {
            QLocale locale;
            const char *expected;
        } languages[] = {{QLocale(QLocale::English), c.english},
                         {QLocale(QLocale::Bengali), c.bengali},
                         {QLocale(QLocale::Arabic), c.arabic}};
        for (const auto &language : languages)
            EXPECT_EQ(language.locale.toString(moment, pattern),
                      QString::fromUtf8(language.expected))
                << language.locale.name().toStdString();
    }

    const QList<PatternUse> uses = patternsInSources();
    EXPECT_GE(uses.size(), 20) << "the scan finds the program's patterns";
    for (const PatternUse &use : uses) {
        SCOPED_TRACE(use.place.toStdString());
        EXPECT_EQ(strayLetters(use.pattern), QString()) << use.pattern.toStdString();
        EXPECT_TRUE(known.contains(use.pattern))
            << use.pattern.toStdString() << " is written by the program: add it to the table";
    }
}

TEST(DatePatterns, LettersQtDoesNotReadAreFound)
{
    const struct
    {
        const char *pattern;
        const char *stray;
    } cases[] = {
        {"d MMM y", "y"},    {"EEE, d MMM", "EEE"}, {"yyy-MM-dd", "y"},
        {"d MMM yyyy", ""},  {"h:mm 'Uhr'", ""},    {"hh:mm a", ""},
        {"LLL yyyy", "LLL"}, {"dddd, MMMM d", ""},  {"j:mm", "j"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(strayLetters(QString::fromLatin1(c.pattern)), QString::fromLatin1(c.stray))
            << c.pattern;
}

} // namespace
