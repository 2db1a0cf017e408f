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

quint64 quadgram(QChar a, QChar b, QChar c, QChar d)
{
    return (quint64(a.unicode()) << 48) | (quint64(b.unicode()) << 32) |
           (quint64(c.unicode()) << 16) | d.unicode();
}

// Which table a gram's list is kept in.
enum Table : size_t { kShort = 0, kFour = 1 };

template <typename Visit>
void forEachGram(const GramIndex::Fields &fields, Visit visit)
{
    for (QStringView field : fields) {
        for (qsizetype i = 0; i + 1 < field.size(); ++i) {
            visit(kShort, bigram(field[i], field[i + 1]));
            if (i + 2 < field.size())
                visit(kShort, trigram(field[i], field[i + 1], field[i + 2]));
            if (i + 3 < field.size())
                visit(kFour, quadgram(field[i], field[i + 1], field[i + 2], field[i + 3]));
        }
    }
}

// The documents of one gram that a change takes out and puts in.
struct GramEdit
{
    std::vector<quint32> out;
    std::vector<quint32> in;
};

using GramEdits = std::array<QHash<quint64, GramEdit>, 2>;

void collect(GramEdits &edits, const std::vector<GramIndex::Document> &documents,
             std::vector<quint32> GramEdit::*list)
{
    for (const GramIndex::Document &document : documents) {
        forEachGram(document.fields, [&](Table table, quint64 gram) {
            std::vector<quint32> &numbers = edits[table][gram].*list;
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
    : _tables{Grams(documents / 4), Grams(documents / 4)}
{}

void GramIndex::add(const Document &document)
{
    forEachGram(document.fields, [this, &document](Table table, quint64 gram) {
        Grams &grams = _tables[table];
        PostingList &documents = grams.shard(grams.shardOf(gram))[gram];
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
    for (size_t table = 0; table < whole._tables.size(); ++table) {
        Grams &grams = whole._tables[table];
        forRanges(rangesOf(grams.shardCount(), 16), [&](IndexRange range) {
            for (qsizetype index = range.begin; index < range.end; ++index) {
                QHash<quint64, std::vector<const PostingList *>> lists;
                lists.reserve(grams.shard(index).size());
                for (size_t part = 0; part < parts.size(); ++part) {
                    const Grams &theirs = part == 0 ? grams : parts[part]._tables[table];
                    const QHash<quint64, PostingList> &shard = theirs.shard(index);
                    for (auto it = shard.cbegin(); it != shard.cend(); ++it)
                        lists[it.key()].push_back(&*it);
                }
                QHash<quint64, PostingList> joined;
                joined.reserve(lists.size());
                for (auto it = lists.cbegin(); it != lists.cend(); ++it)
                    joined.insert(it.key(), PostingList::joined(*it));
                lists = {};
                for (size_t part = 1; part < parts.size(); ++part)
                    parts[part]._tables[table].shard(index) = {};
                grams.shard(index) = std::move(joined);
            }
        });
    }
    return whole;
}

GramIndex GramIndex::changed(const Change &change) const
{
    GramEdits edits;
    collect(edits, change.left, &GramEdit::out);
    collect(edits, change.arrived, &GramEdit::in);
    GramIndex next = *this;
    for (size_t table = 0; table < edits.size(); ++table) {
        Grams &grams = next._tables[table];
        for (auto it = edits[table].begin(); it != edits[table].end(); ++it) {
            sortOut(it->out);
            sortOut(it->in);
            if (PostingList *postings = grams.findToChange(it.key())) {
                *postings = postings->edited(it->out, it->in);
                if (postings->isEmpty())
                    grams.remove(it.key());
            } else if (!it->in.empty()) {
                grams.insert(it.key(), PostingList().edited({}, it->in));
            }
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
        lists.push_back(_tables[kShort].find(bigram(needle[0], needle[1])));
    } else if (needle.size() == 3) {
        lists.push_back(_tables[kShort].find(trigram(needle[0], needle[1], needle[2])));
    } else {
        for (qsizetype i = 0; i + 3 < needle.size(); ++i)
            lists.push_back(_tables[kFour].find(
                quadgram(needle[i], needle[i + 1], needle[i + 2], needle[i + 3])));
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
