#include "core/offline/gram_index.h"

#include <QRandomGenerator>

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <vector>

using namespace corvanta;

namespace {

using DocumentNumbers = std::vector<quint32>;

DocumentNumbers candidates(const GramIndex &index, QStringView needle, quint32 first)
{
    DocumentNumbers found;
    index.forEachCandidate(needle, first, [&found](quint32 number) {
        found.push_back(number);
        return true;
    });
    return found;
}

// Documents of a few letters, so that common grams are held by most of them: their lists span
// many blocks and chunks, and the documents more than one processor's share. DocumentNumbers leave
// gaps.
class FewLetters
{
public:
    explicit FewLetters(qsizetype count)
        : _texts(size_t(count))
        , _numbers(size_t(count))
    {
        QRandomGenerator random(7);
        quint32 number = 0;
        for (size_t i = 0; i < _texts.size(); ++i) {
            _texts[i] = randomFields(random, kLetters, 0, 9);
            number += 1 + random.bounded(5U);
            _numbers[i] = number;
        }
    }

    static inline const QString kLetters = QStringLiteral(u"abé");
    using Texts = std::array<QString, 3>;

    // Fields of `letters`, each at least `shortest` and fewer than `tooLong` long.
    static Texts randomFields(QRandomGenerator &random, const QString &letters, int shortest,
                              int tooLong)
    {
        Texts fields;
        for (QString &field : fields) {
            for (int length = random.bounded(shortest, tooLong); length > 0; --length)
                field += letters.at(random.bounded(int(letters.size())));
        }
        return fields;
    }
    static GramIndex::Document document(quint32 number, const Texts &fields)
    {
        return {number,
                {LowerText(fields[0], false), LowerText(fields[1], false),
                 LowerText(fields[2], false)}};
    }
    // Every needle of two and three letters, and a few longer ones and one held by none.
    static QStringList needles()
    {
        QStringList all = {QStringLiteral("zz"), QStringLiteral("abba"), QStringLiteral(u"éabé"),
                           QStringLiteral("aaaa")};
        for (const QChar a : kLetters) {
            for (const QChar b : kLetters) {
                all.append(QString(a) + b);
                for (const QChar c : kLetters)
                    all.append(QString(a) + b + c);
            }
        }
        return all;
    }

    qsizetype size() const { return qsizetype(_texts.size()); }
    quint32 last() const { return _numbers.back(); }
    GramIndex::Document at(qsizetype i) const
    {
        return document(_numbers[size_t(i)], _texts[size_t(i)]);
    }
    // The documents that hold the needle within one field.
    DocumentNumbers holders(const QString &needle, quint32 first) const
    {
        DocumentNumbers found;
        for (size_t i = 0; i < _texts.size(); ++i) {
            const auto &fields = _texts[i];
            if (_numbers[i] >= first && (fields[0].contains(needle) || fields[1].contains(needle) ||
                                         fields[2].contains(needle)))
                found.push_back(_numbers[i]);
        }
        return found;
    }

private:
    std::vector<Texts> _texts;
    DocumentNumbers _numbers;
};

// An index built at once lists what one made by adding every document as a change lists, and for
// a needle of two or three characters exactly the documents that hold it, from any start.
TEST(GramIndex, BuiltListsWhatAddedDocumentsList)
{
    const FewLetters documents(20'000);
    const GramIndex built =
        GramIndex::built(documents.size(), [&documents](qsizetype i) { return documents.at(i); });
    GramIndex::Change all;
    for (qsizetype i = 0; i < documents.size(); ++i)
        all.arrived.push_back(documents.at(i));
    const GramIndex added = GramIndex().changed(all);

    for (const QString &needle : FewLetters::needles()) {
        for (const quint32 first : {0U, documents.last() / 2, documents.last() + 1}) {
            SCOPED_TRACE(QStringLiteral("%1 from %2").arg(needle).arg(first).toStdString());
            const DocumentNumbers listed = candidates(built, needle, first);
            ASSERT_EQ(listed, candidates(added, needle, first));
            if (GramIndex::candidatesMatch(needle)) {
                ASSERT_EQ(listed, documents.holders(needle, first));
            }
        }
    }
}

// Changes noted beside the lists answer as the lists written afresh do, before and after they are
// written into them: documents that leave, arrive, change their fields in place, or leave and come
// back within one change, with needles read from several starts. More letters than above, so that
// a changed document's old and new fields share few grams and the notes pile up.
TEST(GramIndex, ChangedListsWhatBuiltAfreshLists)
{
    const QString letters = QStringLiteral(u"abcdéfgh");
    QRandomGenerator random(11);
    const auto randomFields = [&] { return FewLetters::randomFields(random, letters, 4, 12); };
    QStringList needles = {QStringLiteral("abcd"), QStringLiteral(u"héé"), QStringLiteral("zz")};
    for (const QChar a : letters) {
        for (const QChar b : letters)
            needles.append({QString(a) + b, QString(a) + b + letters.at(needles.size() % 8)});
    }
    std::map<quint32, FewLetters::Texts> held;
    for (quint32 number = 1; number <= 3000; number += 1 + random.bounded(3U))
        held[number] = randomFields();
    const auto builtOf = [](const std::map<quint32, FewLetters::Texts> &documents) {
        std::vector<GramIndex::Document> ordered;
        ordered.reserve(documents.size());
        for (const auto &[number, fields] : documents)
            ordered.push_back(FewLetters::document(number, fields));
        return GramIndex::built(qsizetype(ordered.size()),
                                [&ordered](qsizetype i) { return ordered[size_t(i)]; });
    };
    GramIndex index = builtOf(held);
    int writes = 0;
    for (int round = 0; round < 40; ++round) {
        GramIndex::Change change;
        std::set<quint32> changed;
        // A document's fields are views: the texts that left stay until the change is made.
        std::vector<FewLetters::Texts> gone;
        gone.reserve(150);
        for (int i = 0; i < 150; ++i) {
            const quint32 number = 1 + random.bounded(3200U);
            if (!changed.insert(number).second)
                continue;
            const auto found = held.find(number);
            const bool arrives = found == held.end() || random.bounded(2) == 0;
            if (found != held.end()) {
                gone.push_back(found->second);
                change.left.push_back(FewLetters::document(number, gone.back()));
                held.erase(found);
            }
            if (arrives) {
                held[number] = randomFields();
                change.arrived.push_back(FewLetters::document(number, held[number]));
            }
        }
        const qsizetype notedBefore = index.noted();
        index = index.changed(change);
        writes += index.noted() < notedBefore ? 1 : 0;
        const GramIndex fresh = builtOf(held);
        for (const QString &needle : std::as_const(needles)) {
            for (const quint32 first : {0U, 1600U}) {
                SCOPED_TRACE(QStringLiteral("round %1: %2 from %3")
                                 .arg(round)
                                 .arg(needle)
                                 .arg(first)
                                 .toStdString());
                ASSERT_EQ(candidates(index, needle, first), candidates(fresh, needle, first));
            }
        }
    }
    EXPECT_GE(writes, 2);
}

TEST(GramIndex, BuiltOfNoDocumentsListsNone)
{
    const GramIndex built = GramIndex::built(0, [](qsizetype) { return GramIndex::Document{}; });
    EXPECT_TRUE(candidates(built, u"ab", 0).empty());
}

} // namespace
