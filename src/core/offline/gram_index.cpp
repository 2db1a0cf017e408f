#include "core/offline/gram_index.h"

#include "core/offline/parallel_ranges.h"

#include <QHash>

#include <algorithm>
#include <bit>
#include <functional>
#include <limits>
#include <numeric>
#include <span>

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
    for (const LowerText &field : fields) {
        for (qsizetype i = 0; i + 1 < field.size(); ++i) {
            const QChar a = field.at(i);
            const QChar b = field.at(i + 1);
            visit(bigram(a, b));
            if (i + 2 < field.size())
                visit(trigram(a, b, field.at(i + 2)));
        }
    }
}

// The documents of one gram that a change takes out and puts in.
struct GramEdit
{
    std::vector<quint32> out;
    std::vector<quint32> in;
};

using GramEdits = QHash<quint64, GramEdit>;

void collect(GramEdits &edits, const std::vector<GramIndex::Document> &documents,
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

// The places of a piece's grams, by open addressing: a small table, made afresh for each piece.
class GramPlaces
{
public:
    explicit GramPlaces(size_t expected) { resize(std::bit_ceil(std::max<size_t>(expected, 512))); }

    // The gram's place in `grams`, where a new gram is added.
    quint32 placeOf(quint64 gram, std::vector<quint64> &grams)
    {
        if ((grams.size() + 1) * 4 > _places.size() * 3) {
            resize(_places.size() * 2);
            for (quint32 place = 0; place < grams.size(); ++place)
                _places[emptySlot(grams[place])] = place;
        }
        for (size_t slot = slotOf(gram);; slot = (slot + 1) & _mask) {
            const quint32 held = _places[slot];
            if (held == kEmpty) {
                _places[slot] = quint32(grams.size());
                grams.push_back(gram);
                return _places[slot];
            }
            if (grams[held] == gram)
                return held;
        }
    }

private:
    static constexpr quint32 kEmpty = std::numeric_limits<quint32>::max();

    void resize(size_t slots)
    {
        _places.assign(slots, kEmpty);
        _mask = slots - 1;
        _shift = 64 - std::countr_zero(slots);
    }
    size_t slotOf(quint64 gram) const
    {
        return size_t((gram * 0x9e3779b97f4a7c15ULL) >> _shift) & _mask;
    }
    size_t emptySlot(quint64 gram) const
    {
        size_t slot = slotOf(gram);
        while (_places[slot] != kEmpty)
            slot = (slot + 1) & _mask;
        return slot;
    }

    std::vector<quint32> _places;
    size_t _mask = 0;
    int _shift = 0;
};

// The fewest documents a processor takes at a time.
constexpr qsizetype kRangeDocuments = 4096;

using DocumentAt = std::function<GramIndex::Document(qsizetype)>;

// Where a range's documents of one gram go in the gram's list, in order.
struct GramWriter
{
    PostingList *list = nullptr;
    qsizetype next = 0;
    std::span<quint32> free;

    void write(quint32 document)
    {
        if (free.empty())
            free = list->placesFrom(next);
        free.front() = document;
        free = free.subspan(1);
        ++next;
    }
};

// The grams of a range of documents, each once, with the number of the range's documents that
// hold it; then where those documents go in each gram's list.
struct RangeGrams
{
    GramPlaces places{size_t(kRangeDocuments)};
    std::vector<quint64> grams;
    std::vector<quint32> counts;
    // The places of `grams` by the table they go to, each table's from its start.
    std::vector<quint32> byShard;
    std::vector<quint32> shardStarts;
    std::vector<GramWriter> writers;

    void tally(IndexRange range, const DocumentAt &documentAt)
    {
        forEachHeld(range, documentAt, [this](quint32 place, quint32) {
            if (place == counts.size())
                counts.push_back(0);
            ++counts[place];
        });
    }

    void orderByShard(const ShardedHash<quint64, PostingList> &table)
    {
        std::vector<quint32> shardOf(grams.size());
        shardStarts.assign(size_t(table.shardCount()) + 1, 0);
        for (size_t place = 0; place < grams.size(); ++place) {
            shardOf[place] = quint32(table.shardOf(grams[place]));
            ++shardStarts[shardOf[place] + 1];
        }
        std::partial_sum(shardStarts.begin(), shardStarts.end(), shardStarts.begin());
        std::vector<quint32> next(shardStarts.cbegin(), shardStarts.cend() - 1);
        byShard.resize(grams.size());
        for (size_t place = 0; place < grams.size(); ++place)
            byShard[next[shardOf[place]]++] = quint32(place);
        writers.resize(grams.size());
    }

    void fill(IndexRange range, const DocumentAt &documentAt)
    {
        forEachHeld(range, documentAt,
                    [this](quint32 place, quint32 document) { writers[place].write(document); });
    }

private:
    // Visits the place of each gram of each document of the range, once per document that holds
    // it, with the document's number.
    template <typename Visit>
    void forEachHeld(IndexRange range, const DocumentAt &documentAt, Visit visit)
    {
        // The last document that held each gram, counted from 1 in the range.
        std::vector<quint32> lastHolder(grams.size());
        for (qsizetype i = range.begin; i < range.end; ++i) {
            const GramIndex::Document document = documentAt(i);
            const quint32 holder = quint32(i - range.begin + 1);
            forEachGram(document.fields, [&](quint64 gram) {
                const quint32 place = places.placeOf(gram, grams);
                if (place == lastHolder.size())
                    lastHolder.push_back(0);
                if (lastHolder[place] == holder)
                    return;
                lastHolder[place] = holder;
                visit(place, document.number);
            });
        }
    }
};

// A gram that a range holds: its place among the range's grams.
struct HeldGram
{
    quint64 gram = 0;
    quint32 range = 0;
    quint32 place = 0;
};

// Makes the lists of the table's grams at their full sizes, and tells each range where its
// documents of each gram go. `held` is room to reuse.
void makeLists(QHash<quint64, PostingList> &lists, qsizetype shard, std::vector<RangeGrams> &ranges,
               std::vector<HeldGram> &held)
{
    held.clear();
    for (size_t index = 0; index < ranges.size(); ++index) {
        const RangeGrams &range = ranges[index];
        for (quint32 k = range.shardStarts[size_t(shard)]; k < range.shardStarts[size_t(shard) + 1];
             ++k) {
            const quint32 place = range.byShard[k];
            held.push_back({range.grams[place], quint32(index), place});
        }
    }
    // Ranges in order within a gram: their documents follow one another in its list.
    std::sort(held.begin(), held.end(), [](const HeldGram &a, const HeldGram &b) {
        return a.gram != b.gram ? a.gram < b.gram : a.range < b.range;
    });
    // The runs of `held` that are one gram each.
    const auto forEachRun = [&held](auto visit) {
        for (size_t first = 0; first < held.size();) {
            size_t last = first + 1;
            while (last < held.size() && held[last].gram == held[first].gram)
                ++last;
            visit(first, last);
            first = last;
        }
    };
    qsizetype distinct = 0;
    forEachRun([&distinct](size_t, size_t) { ++distinct; });
    lists.reserve(distinct);
    forEachRun([&](size_t first, size_t last) {
        qsizetype size = 0;
        for (size_t i = first; i < last; ++i)
            size += ranges[held[i].range].counts[held[i].place];
        lists.insert(held[first].gram, PostingList::ofSize(size));
    });
    // The lists stay where they are once the table is filled.
    forEachRun([&](size_t first, size_t last) {
        PostingList *list = &*lists.find(held[first].gram);
        qsizetype next = 0;
        for (size_t i = first; i < last; ++i) {
            RangeGrams &range = ranges[held[i].range];
            range.writers[held[i].place] = {list, next, {}};
            next += range.counts[held[i].place];
        }
    });
}

} // namespace

GramIndex::GramIndex(qsizetype documents)
    : _grams(documents / 4)
{}

GramIndex GramIndex::built(qsizetype count, const std::function<Document(qsizetype)> &documentAt)
{
    GramIndex whole(count);
    auto &grams = whole._grams;
    const QList<IndexRange> ranges = rangesOf(count, kRangeDocuments);
    std::vector<RangeGrams> counted =
        mapRanges<RangeGrams>(ranges, [&documentAt](IndexRange range) {
            RangeGrams own;
            own.tally(range, documentAt);
            return own;
        });
    const qsizetype rangeCount = qsizetype(counted.size());

    // Each range's grams in the order of the tables they go to.
    forRanges(rangesOf(rangeCount, 1), [&](IndexRange some) {
        for (qsizetype index = some.begin; index < some.end; ++index)
            counted[size_t(index)].orderByShard(grams);
    });
    // Every table on its own: each gram's list made at its full size, and each range told where
    // its documents of the gram go.
    const auto tables = grams.tables();
    forRanges(rangesOf(grams.shardCount(), 1), [&](IndexRange shards) {
        std::vector<HeldGram> held;
        for (qsizetype shard = shards.begin; shard < shards.end; ++shard)
            makeLists(*tables[size_t(shard)], shard, counted, held);
    });
    forRanges(rangesOf(rangeCount, 1), [&](IndexRange some) {
        for (qsizetype index = some.begin; index < some.end; ++index)
            counted[size_t(index)].fill(ranges.at(index), documentAt);
    });
    counted = {};
    forRanges(rangesOf(grams.shardCount(), 1), [&](IndexRange shards) {
        for (qsizetype shard = shards.begin; shard < shards.end; ++shard) {
            for (PostingList &list : *tables[size_t(shard)])
                list.seal();
        }
    });
    return whole;
}

GramIndex GramIndex::changed(const Change &change) const
{
    GramEdits edits;
    collect(edits, change.left, &GramEdit::out);
    collect(edits, change.arrived, &GramEdit::in);
    GramIndex next = *this;
    for (auto it = edits.begin(); it != edits.end(); ++it) {
        sortOut(it->out);
        sortOut(it->in);
        if (PostingList *postings = next._grams.findToChange(it.key())) {
            *postings = postings->edited(it->out, it->in);
            if (postings->isEmpty())
                next._grams.remove(it.key());
        } else if (!it->in.empty()) {
            next._grams.insert(it.key(), PostingList().edited({}, it->in));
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
        lists.push_back(_grams.find(bigram(needle[0], needle[1])));
    } else {
        for (qsizetype i = 0; i + 2 < needle.size(); ++i)
            lists.push_back(_grams.find(trigram(needle[i], needle[i + 1], needle[i + 2])));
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
