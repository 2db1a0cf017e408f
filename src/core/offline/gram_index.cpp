#include "core/offline/gram_index.h"

#include "core/offline/parallel_ranges.h"

#include <QHash>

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

template <typename Visit>
void forEachGram(const GramIndex::Fields &fields, Visit visit)
{
    for (QStringView field : fields) {
        for (qsizetype i = 0; i + 1 < field.size(); ++i) {
            visit(bigram(field[i], field[i + 1]));
            if (i + 2 < field.size())
                visit(trigram(field[i], field[i + 1], field[i + 2]));
        }
    }
}

// The documents of one gram that a change takes out and puts in.
struct GramEdit
{
    std::vector<quint32> out;
    std::vector<quint32> in;
};

void collect(QHash<quint64, GramEdit> &edits, const std::vector<GramIndex::Document> &documents,
             std::vector<quint32> GramEdit::*list)
{
    for (const GramIndex::Document &document : documents) {
        forEachGram(document.fields, [&](quint64 gram) {
            std::vector<quint32> &numbers = edits[gram].*list;
            if (numbers.empty() || numbers.back() != document.number)
                numbers.push_back(document.number);
        });
    }
}

void sortOut(std::vector<quint32> &numbers)
{
    std::sort(numbers.begin(), numbers.end());
    numbers.erase(std::unique(numbers.begin(), numbers.end()), numbers.end());
}

} // namespace

GramIndex::GramIndex(qsizetype documents)
    : _postings(documents / 4)
{}

void GramIndex::add(const Document &document)
{
    forEachGram(document.fields, [this, &document](quint64 gram) {
        PostingList &documents = _postings.shard(_postings.shardOf(gram))[gram];
        if (documents.isEmpty() || documents.back() != document.number)
            documents.append(document.number);
    });
}

GramIndex GramIndex::joined(std::vector<GramIndex> parts)
{
    if (parts.empty())
        return GramIndex();
    GramIndex whole = std::move(parts.front());
    // Every table on its own: the same grams land in the same table of every part.
    forRanges(rangesOf(whole._postings.shardCount(), 16), [&](IndexRange range) {
        for (qsizetype index = range.begin; index < range.end; ++index) {
            QHash<quint64, std::vector<const PostingList *>> lists;
            lists.reserve(whole._postings.shard(index).size());
            for (size_t part = 0; part < parts.size(); ++part) {
                const QHash<quint64, PostingList> &shard =
                    std::as_const(part == 0 ? whole : parts[part])._postings.shard(index);
                for (auto it = shard.cbegin(); it != shard.cend(); ++it)
                    lists[it.key()].push_back(&*it);
            }
            QHash<quint64, PostingList> joined;
            joined.reserve(lists.size());
            for (auto it = lists.cbegin(); it != lists.cend(); ++it)
                joined.insert(it.key(), PostingList::joined(*it));
            lists = {};
            for (size_t part = 1; part < parts.size(); ++part)
                parts[part]._postings.shard(index) = {};
            whole._postings.shard(index) = std::move(joined);
        }
    });
    return whole;
}

GramIndex GramIndex::changed(const Change &change) const
{
    QHash<quint64, GramEdit> edits;
    collect(edits, change.left, &GramEdit::out);
    collect(edits, change.arrived, &GramEdit::in);
    GramIndex next = *this;
    for (auto it = edits.begin(); it != edits.end(); ++it) {
        sortOut(it->out);
        sortOut(it->in);
        if (PostingList *postings = next._postings.findToChange(it.key())) {
            *postings = postings->edited(it->out, it->in);
            if (postings->isEmpty())
                next._postings.remove(it.key());
        } else if (!it->in.empty()) {
            next._postings.insert(it.key(), PostingList().edited({}, it->in));
        }
    }
    return next;
}

void GramIndex::forEachCandidate(QStringView needle, quint32 first,
                                 const std::function<bool(quint32)> &visit) const
{
    // A document that holds the needle holds each of its grams; the rarest leads.
    std::vector<const PostingList *> lists;
    if (needle.size() == 2) {
        lists.push_back(_postings.find(bigram(needle[0], needle[1])));
    } else {
        for (qsizetype i = 0; i + 2 < needle.size(); ++i)
            lists.push_back(_postings.find(trigram(needle[i], needle[i + 1], needle[i + 2])));
    }
    if (lists.empty() || std::find(lists.begin(), lists.end(), nullptr) != lists.end())
        return;
    std::sort(lists.begin(), lists.end(), [](const PostingList *a, const PostingList *b) {
        return a->size() != b->size() ? a->size() < b->size() : std::less<>()(a, b);
    });
    lists.erase(std::unique(lists.begin(), lists.end()), lists.end());

    std::vector<PostingList::Cursor> cursors;
    cursors.reserve(lists.size());
    for (const PostingList *list : lists) {
        cursors.emplace_back(*list);
        cursors.back().seek(first);
    }
    PostingList::Cursor &lead = cursors.front();
    for (; !lead.atEnd(); lead.next()) {
        const quint32 document = *lead;
        bool inAll = true;
        for (size_t k = 1; k < cursors.size() && inAll; ++k) {
            cursors[k].seek(document);
            if (cursors[k].atEnd())
                return;
            inAll = *cursors[k] == document;
        }
        if (inAll && !visit(document))
            return;
    }
}

} // namespace corvanta
