#include "core/offline/pool_order.h"

#include "core/offline/parallel_ranges.h"
#include "core/offline/pool_blocks.h"

#include <QList>

#include <algorithm>

namespace corvanta {

namespace {

constexpr qsizetype kChunkLength = 4;

// The characters of `name` from `depth` on as one number, ordered as the names are where these
// differ; a name that ends within them is followed by zeros.
quint64 chunkAt(QStringView name, qsizetype depth)
{
    quint64 chunk = 0;
    for (qsizetype i = depth; i < depth + kChunkLength; ++i)
        chunk = (chunk << 16) | (i < name.size() ? name[i].unicode() : 0U);
    return chunk;
}

bool byChunk(const PoolOrderItem &a, const PoolOrderItem &b)
{
    return a.chunk != b.chunk ? a.chunk < b.chunk : a.storedPlace < b.storedPlace;
}

// For names alike in every character either holds: the shorter comes first, as a name comes
// before its longer versions, even when what lengthens it is a zero character.
bool byLengthThenId(const PoolOrderItem &a, const PoolOrderItem &b)
{
    if (a.name.size() != b.name.size())
        return a.name.size() < b.name.size();
    const QString &aId = a.entry->product().id;
    const QString &bId = b.entry->product().id;
    if (const int ids = aId.compare(bId, Qt::CaseSensitive); ids != 0)
        return ids < 0;
    return a.storedPlace < b.storedPlace;
}

// Items [begin, end) whose names agree in their characters before `depth`, a missing character
// counting as a zero.
struct Run
{
    qsizetype begin = 0;
    qsizetype end = 0;
    qsizetype depth = 0;
};

// Adds the runs of equal chunks of [begin, end), sorted by chunk, to be ordered at `depth`.
void addTies(const std::vector<PoolOrderItem> &items, qsizetype begin, qsizetype end,
             qsizetype depth, QList<Run> &runs)
{
    for (qsizetype first = begin; first < end;) {
        qsizetype last = first + 1;
        while (last < end && items[size_t(last)].chunk == items[size_t(first)].chunk)
            ++last;
        if (last - first > 1)
            runs.append({first, last, depth});
        first = last;
    }
}

void orderRun(std::vector<PoolOrderItem> &items, const Run &whole)
{
    QList<Run> pending{whole};
    while (!pending.isEmpty()) {
        const Run run = pending.takeLast();
        const auto first = items.begin() + run.begin;
        const auto last = items.begin() + run.end;
        const bool longer = std::any_of(first, last, [&run](const PoolOrderItem &item) {
            return item.name.size() > run.depth;
        });
        if (!longer) {
            std::sort(first, last, byLengthThenId);
            continue;
        }
        for (auto item = first; item != last; ++item)
            item->chunk = chunkAt(item->name, run.depth);
        // Names that agree here too keep their order: many products of one long name cost a pass
        // over them per four characters, not a sort.
        const bool alike = std::all_of(
            first, last, [first](const PoolOrderItem &item) { return item.chunk == first->chunk; });
        if (alike) {
            pending.append({run.begin, run.end, run.depth + kChunkLength});
            continue;
        }
        std::sort(first, last, byChunk);
        addTies(items, run.begin, run.end, run.depth + kChunkLength, pending);
    }
}

} // namespace

void sortIntoPoolOrder(std::vector<PoolOrderItem> &items)
{
    const auto count = qsizetype(items.size());
    forRanges(rangesOf(count), [&items](IndexRange range) {
        for (qsizetype i = range.begin; i < range.end; ++i)
            items[size_t(i)].chunk = chunkAt(items[size_t(i)].name, 0);
    });
    parallelStableSort(items, byChunk);
    QList<Run> ties;
    addTies(items, 0, count, kChunkLength, ties);
    mapInPool(ties, [&items](const Run &run) { orderRun(items, run); });
}

} // namespace corvanta
