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

// The documents of a run gathered at a time: their grams fit the processor's cache.
constexpr qsizetype kPieceDocuments = 4096;
constexpr quint32 kRepeated = std::numeric_limits<quint32>::max();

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

} // namespace

GramIndex::GramIndex(qsizetype documents)
    : _grams(documents / 4)
{}

void GramIndex::Run::add(const Document &document)
{
    if (_pending.empty())
        _pending.reserve(size_t(kPieceDocuments) * 96);
    forEachGram(document.fields, [this, &document](quint64 gram) {
        _pending.push_back({gram, document.number, 0});
    });
    if (++_pendingDocuments == kPieceDocuments)
        gather();
}

void GramIndex::Run::finish()
{
    gather();
    _pending = {};
}

void GramIndex::Run::gather()
{
    if (_pending.empty())
        return;
    Piece piece;
    GramPlaces places(_pending.size() / 4);
    // A document that holds a gram twice is listed once.
    std::vector<quint32> counts;
    std::vector<quint32> lastDocument;
    for (Posting &posting : _pending) {
        const quint32 place = places.placeOf(posting.gram, piece.grams);
        if (place == counts.size()) {
            counts.push_back(0);
            lastDocument.push_back(posting.document);
        } else if (lastDocument[place] == posting.document) {
            posting.local = kRepeated;
            continue;
        }
        lastDocument[place] = posting.document;
        ++counts[place];
        posting.local = place;
    }
    piece.ends.resize(counts.size());
    std::partial_sum(counts.cbegin(), counts.cend(), piece.ends.begin());
    piece.documents.resize(piece.ends.empty() ? 0 : piece.ends.back());
    // Where each gram's next document goes: its start, moved on as documents go in.
    for (size_t place = 0; place < counts.size(); ++place)
        counts[place] = piece.ends[place] - counts[place];
    for (const Posting &posting : _pending) {
        if (posting.local != kRepeated)
            piece.documents[counts[posting.local]++] = posting.document;
    }
    _pieces.push_back(std::move(piece));
    _pending.clear();
    _pendingDocuments = 0;
}

GramIndex GramIndex::joined(std::vector<Run> runs, qsizetype documents)
{
    GramIndex whole(documents);
    {
        auto &grams = whole._grams;
        const qsizetype shards = grams.shardCount();
        std::vector<const Run::Piece *> pieces;
        for (const Run &run : runs) {
            for (const Run::Piece &piece : run._pieces)
                pieces.push_back(&piece);
        }
        // Each piece's grams in the order of the tables they go to.
        struct ByShard
        {
            std::vector<quint32> order;
            std::vector<quint32> starts;
        };
        std::vector<ByShard> byShard(pieces.size());
        forRanges(rangesOf(qsizetype(pieces.size()), 1), [&](IndexRange range) {
            for (qsizetype index = range.begin; index < range.end; ++index) {
                const Run::Piece &piece = *pieces[size_t(index)];
                ByShard &sorted = byShard[size_t(index)];
                std::vector<quint32> shardOf(piece.grams.size());
                sorted.starts.assign(size_t(shards) + 1, 0);
                for (size_t place = 0; place < piece.grams.size(); ++place) {
                    shardOf[place] = quint32(grams.shardOf(piece.grams[place]));
                    ++sorted.starts[shardOf[place] + 1];
                }
                std::partial_sum(sorted.starts.begin(), sorted.starts.end(), sorted.starts.begin());
                std::vector<quint32> next(sorted.starts.cbegin(), sorted.starts.cend() - 1);
                sorted.order.resize(piece.grams.size());
                for (size_t place = 0; place < piece.grams.size(); ++place)
                    sorted.order[next[shardOf[place]]++] = quint32(place);
            }
        });
        // Every table on its own: each gram's documents from the pieces, in their order.
        const auto tables = grams.tables();
        forRanges(rangesOf(shards, 1), [&](IndexRange range) {
            struct Held
            {
                quint64 gram = 0;
                quint32 piece = 0;
                quint32 place = 0;
            };
            std::vector<Held> held;
            std::vector<std::span<const quint32>> runsOfGram;
            for (qsizetype shard = range.begin; shard < range.end; ++shard) {
                held.clear();
                for (size_t index = 0; index < pieces.size(); ++index) {
                    const ByShard &sorted = byShard[index];
                    for (quint32 k = sorted.starts[size_t(shard)];
                         k < sorted.starts[size_t(shard) + 1]; ++k) {
                        const quint32 place = sorted.order[k];
                        held.push_back({pieces[index]->grams[place], quint32(index), place});
                    }
                }
                std::sort(held.begin(), held.end(), [](const Held &a, const Held &b) {
                    return a.gram != b.gram ? a.gram < b.gram : a.piece < b.piece;
                });
                QHash<quint64, PostingList> &lists = *tables[size_t(shard)];
                qsizetype distinct = 0;
                for (size_t i = 0; i < held.size(); ++i)
                    distinct += i == 0 || held[i].gram != held[i - 1].gram;
                lists.reserve(distinct);
                for (size_t first = 0; first < held.size();) {
                    runsOfGram.clear();
                    size_t last = first;
                    for (; last < held.size() && held[last].gram == held[first].gram; ++last) {
                        const Run::Piece &piece = *pieces[held[last].piece];
                        const quint32 begin =
                            held[last].place == 0 ? 0 : piece.ends[held[last].place - 1];
                        runsOfGram.emplace_back(piece.documents.data() + begin,
                                                piece.ends[held[last].place] - begin);
                    }
                    lists.insert(held[first].gram, PostingList::ofRuns(runsOfGram));
                    first = last;
                }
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
