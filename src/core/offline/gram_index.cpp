#include "core/offline/gram_index.h"

#include <algorithm>
#include <functional>

namespace corvanta {

namespace {

// The length sits above the characters, so that no bigram equals a trigram.
quint64 bigram(QChar a, QChar b)
{
    return (quint64(2) << 48) | (quint64(a.unicode()) << 16) | b.unicode();
}

quint64 trigram(QChar a, QChar b, QChar c)
{
    return (quint64(3) << 48) | (quint64(a.unicode()) << 32) | (quint64(b.unicode()) << 16) |
           c.unicode();
}

} // namespace

namespace {

template <typename Visit>
void forEachGram(std::initializer_list<QStringView> fields, Visit visit)
{
    for (QStringView field : fields) {
        for (qsizetype i = 0; i + 1 < field.size(); ++i) {
            visit(bigram(field[i], field[i + 1]));
            if (i + 2 < field.size())
                visit(trigram(field[i], field[i + 1], field[i + 2]));
        }
    }
}

} // namespace

void GramIndex::add(quint32 document, std::initializer_list<QStringView> fields)
{
    forEachGram(fields, [this, document](quint64 gram) { put(gram, document); });
}

GramIndex GramIndex::renumbered(const std::vector<qint64> &numbers) const
{
    GramIndex index;
    index._postings.reserve(_postings.size());
    for (auto it = _postings.cbegin(); it != _postings.cend(); ++it) {
        Postings documents;
        documents.reserve(it->size());
        for (const quint32 document : *it) {
            if (const qint64 number = numbers[document]; number >= 0)
                documents.push_back(quint32(number));
        }
        if (!documents.empty())
            index._postings.insert(it.key(), std::move(documents));
    }
    return index;
}

void GramIndex::insert(quint32 document, std::initializer_list<QStringView> fields)
{
    forEachGram(fields, [this, document](quint64 gram) {
        Postings &documents = _postings[gram];
        const auto place = std::lower_bound(documents.begin(), documents.end(), document);
        if (place == documents.end() || *place != document)
            documents.insert(place, document);
    });
}

void GramIndex::append(GramIndex &&later)
{
    for (auto it = later._postings.begin(); it != later._postings.end(); ++it) {
        Postings &documents = _postings[it.key()];
        if (documents.empty())
            documents = std::move(it.value());
        else
            documents.insert(documents.end(), it->begin(), it->end());
    }
    later._postings.clear();
}

void GramIndex::put(quint64 gram, quint32 document)
{
    Postings &documents = _postings[gram];
    if (documents.empty() || documents.back() != document)
        documents.push_back(document);
}

const GramIndex::Postings *GramIndex::postings(quint64 gram) const
{
    const auto found = _postings.constFind(gram);
    return found == _postings.constEnd() ? nullptr : &*found;
}

void GramIndex::forEachCandidate(QStringView needle, quint32 documentCount,
                                 const std::function<bool(quint32)> &visit) const
{
    if (needle.size() < 2) {
        for (quint32 document = 0; document < documentCount; ++document) {
            if (!visit(document))
                return;
        }
        return;
    }

    // A document that holds the needle holds each of its grams; the rarest leads.
    std::vector<const Postings *> lists;
    if (needle.size() == 2) {
        lists.push_back(postings(bigram(needle[0], needle[1])));
    } else {
        for (qsizetype i = 0; i + 2 < needle.size(); ++i)
            lists.push_back(postings(trigram(needle[i], needle[i + 1], needle[i + 2])));
    }
    if (std::find(lists.begin(), lists.end(), nullptr) != lists.end())
        return;
    std::sort(lists.begin(), lists.end(), [](const Postings *a, const Postings *b) {
        return a->size() != b->size() ? a->size() < b->size() : std::less<>()(a, b);
    });
    lists.erase(std::unique(lists.begin(), lists.end()), lists.end());

    std::vector<Postings::const_iterator> cursors;
    for (const Postings *list : lists)
        cursors.push_back(list->begin());
    for (const quint32 document : *lists.front()) {
        bool inAll = true;
        for (size_t k = 1; k < lists.size() && inAll; ++k) {
            cursors[k] = std::lower_bound(cursors[k], lists[k]->end(), document);
            if (cursors[k] == lists[k]->end())
                return;
            inAll = *cursors[k] == document;
        }
        if (inAll && !visit(document))
            return;
    }
}

} // namespace corvanta
