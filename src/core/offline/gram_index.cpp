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

// A change's steps, in the order RecentGrams takes them.
std::vector<RecentGrams::Step> stepsOf(const GramIndex::Change &change)
{
    std::vector<RecentGrams::Step> steps;
    for (const bool arrives : {false, true}) {
        for (const GramIndex::Document &document : arrives ? change.arrived : change.left) {
            forEachGram(document.fields, [&](quint64 gram) {
                steps.push_back({gram, document.number, arrives});
            });
        }
    }
    std::sort(steps.begin(), steps.end());
    steps.erase(std::unique(steps.begin(), steps.end()), steps.end());
    return steps;
}

// Noted changes are written into the lists once there are about this many: each written change
// costs a copy of what lies around it in a shared index, and a list found by a search is read
// with its changes. A page of 50 new products notes a few thousand.
constexpr qsizetype kChangesWrittenAt = qsizetype(1) << 16;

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
    GramIndex next = *this;
    next._recent = _recent.with(stepsOf(change));
    if (next._recent.size() >= kChangesWrittenAt)
        next.writeChanges();
    return next;
}

void GramIndex::writeChanges()
{
    const std::span<const RecentGrams::Entry> changes = _recent.all();
    std::vector<quint32> out;
    std::vector<quint32> in;
    for (auto first = changes.begin(); first != changes.end();) {
        const quint64 gram = first->gram;
        out.clear();
        in.clear();
        auto last = first;
        for (; last != changes.end() && last->gram == gram; ++last)
            (last->arrived ? in : out).push_back(last->number);
        first = last;
        if (PostingList *postings = _grams.findToChange(gram)) {
            *postings = postings->edited(out, in);
            if (postings->isEmpty())
                _grams.remove(gram);
        } else if (!in.empty()) {
            _grams.insert(gram, PostingList().edited({}, in));
        }
    }
    _recent = {};
}

std::optional<GramIndex::GramList> GramIndex::listOf(quint64 gram) const
{
    GramList list{_grams.find(gram), _recent.of(gram), 0};
    list.size = list.held ? list.held->size() : 0;
    for (const RecentGrams::Entry &change : list.changes)
        list.size += change.arrived ? 1 : -1;
    if (list.size == 0)
        return std::nullopt;
    return list;
}

void GramIndex::forEachCandidate(QStringView needle, quint32 first,
                                 const std::function<bool(quint32)> &visit) const
{
    // A document that holds the needle holds each of its grams; the rarest leads.
    std::vector<quint64> grams;
    if (needle.size() == 2) {
        grams.push_back(bigram(needle[0], needle[1]));
    } else {
        for (qsizetype i = 0; i + 2 < needle.size(); ++i)
            grams.push_back(trigram(needle[i], needle[i + 1], needle[i + 2]));
    }
    std::sort(grams.begin(), grams.end());
    grams.erase(std::unique(grams.begin(), grams.end()), grams.end());
    std::vector<GramList> lists;
    for (const quint64 gram : grams) {
        const std::optional<GramList> list = listOf(gram);
        if (!list)
            return;
        lists.push_back(*list);
    }
    if (lists.empty())
        return;
    std::stable_sort(lists.begin(), lists.end(),
                     [](const GramList &a, const GramList &b) { return a.size < b.size; });

    static const PostingList none;
    std::vector<RecentGrams::Cursor> cursors;
    cursors.reserve(lists.size());
    for (const GramList &list : lists) {
        cursors.emplace_back(list.held ? *list.held : none, list.changes);
        cursors.back().seek(first);
    }
    RecentGrams::Cursor &lead = cursors.front();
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
