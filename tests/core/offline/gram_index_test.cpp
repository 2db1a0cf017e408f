#include "core/offline/gram_index.h"

#include <QRandomGenerator>

#include <gtest/gtest.h>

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
            for (QString &field : _texts[i]) {
                for (int length = random.bounded(0, 9); length > 0; --length)
                    field += kLetters.at(random.bounded(int(kLetters.size())));
            }
            number += 1 + random.bounded(5U);
            _numbers[i] = number;
        }
    }

    static inline const QString kLetters = QStringLiteral(u"abé");

    qsizetype size() const { return qsizetype(_texts.size()); }
    quint32 last() const { return _numbers.back(); }
    GramIndex::Document at(qsizetype i) const
    {
        const auto &fields = _texts[size_t(i)];
        return {_numbers[size_t(i)],
                {LowerText(fields[0], false), LowerText(fields[1], false),
                 LowerText(fields[2], false)}};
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
    std::vector<std::array<QString, 3>> _texts;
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

    QStringList needles = {QStringLiteral("zz"), QStringLiteral("abba"), QStringLiteral(u"éabé")};
    for (const QChar a : FewLetters::kLetters) {
        for (const QChar b : FewLetters::kLetters) {
            needles.append(QString(a) + b);
            for (const QChar c : FewLetters::kLetters)
                needles.append(QString(a) + b + c);
        }
    }
    for (const QString &needle : std::as_const(needles)) {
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

TEST(GramIndex, BuiltOfNoDocumentsListsNone)
{
    const GramIndex built = GramIndex::built(0, [](qsizetype) { return GramIndex::Document{}; });
    EXPECT_TRUE(candidates(built, u"ab", 0).empty());
}

} // namespace
