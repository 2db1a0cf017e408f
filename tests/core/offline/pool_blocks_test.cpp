#include "core/offline/pool_blocks.h"
#include "core/offline/sharded_hash.h"

#include <QRandomGenerator>

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

using namespace corvanta;

namespace {

// An entry as the lists see it: its key and stored place; they never read its product.
struct Held
{
    quint32 key = 0;
    qint64 seq = 0;

    friend bool operator==(const Held &, const Held &) = default;
};

using Model = std::vector<Held>;

PoolEntry entryOf(const Held &held)
{
    PoolEntry entry;
    entry.key = held.key;
    entry.seq = held.seq;
    return entry;
}

PoolBlocks blocksOf(const Model &model)
{
    std::vector<PoolEntry> entries;
    for (const Held &held : model)
        entries.push_back(entryOf(held));
    return PoolBlocks(std::move(entries));
}

Model blocksWalked(const PoolBlocks &list, qsizetype from = 0)
{
    Model seen;
    list.forEachFrom(from, [&](qsizetype position, const PoolEntry &entry) {
        EXPECT_EQ(position, from + qsizetype(seen.size()));
        seen.push_back({entry.key, entry.seq});
        return true;
    });
    return seen;
}

// The list holds the model's entries in order, and every way of finding an entry finds it where
// the model has it: by position, by key, by the first key not below one, from a middle position
// and by a cursor along increasing keys.
void expectBlocksHold(const PoolBlocks &list, const Model &model)
{
    ASSERT_EQ(list.size(), qsizetype(model.size()));
    ASSERT_EQ(blocksWalked(list), model);
    for (size_t i = 0; i < model.size(); ++i) {
        const qsizetype position = qsizetype(i);
        ASSERT_EQ(list.entry(position).key, model[i].key) << i;
        ASSERT_EQ(list.positionOfKey(model[i].key), position) << i;
        ASSERT_EQ(list.lowerBound(model[i].key), position) << i;
        // A key between two neighbours comes before the later one.
        ASSERT_EQ(list.lowerBound(model[i].key + 1), position + 1) << i;
        if (i == 0 || model[i - 1].key + 1 < model[i].key) {
            ASSERT_EQ(list.positionOfKey(model[i].key - 1), -1) << i;
        }
    }
    const qsizetype middle = qsizetype(model.size() / 3);
    EXPECT_EQ(blocksWalked(list, middle), Model(model.begin() + middle, model.end()));
    PoolBlocks::KeyCursor cursor(list);
    for (size_t i = 0; i < model.size(); i += 1 + i % 5) {
        ASSERT_EQ(cursor.seek(model[i].key), qsizetype(i));
        ASSERT_EQ(cursor.entry().seq, model[i].seq);
    }
}

// What a list with the edits made holds.
Model editedModel(const Model &model, const std::vector<PoolBlocks::Edit> &edits)
{
    std::multimap<qsizetype, const PoolBlocks::Edit *> at;
    for (const PoolBlocks::Edit &edit : edits)
        at.emplace(edit.position, &edit);
    Model next;
    for (size_t position = 0; position <= model.size(); ++position) {
        bool kept = position < model.size();
        const auto [first, last] = at.equal_range(qsizetype(position));
        for (auto it = first; it != last; ++it) {
            const PoolBlocks::Edit &edit = *it->second;
            if (edit.kind != PoolBlocks::Edit::Kind::remove)
                next.push_back({edit.entry.key, edit.entry.seq});
            kept = kept && edit.kind == PoolBlocks::Edit::Kind::insertBefore;
        }
        if (kept)
            next.push_back(model[position]);
    }
    return next;
}

// Edits in the order the list takes them: by position, insertions first at each.
std::vector<PoolBlocks::Edit> inOrder(std::vector<PoolBlocks::Edit> edits)
{
    std::stable_sort(edits.begin(), edits.end(), [](const auto &a, const auto &b) {
        const bool aInserts = a.kind == PoolBlocks::Edit::Kind::insertBefore;
        const bool bInserts = b.kind == PoolBlocks::Edit::Kind::insertBefore;
        return a.position != b.position ? a.position < b.position : aInserts && !bInserts;
    });
    return edits;
}

PoolBlocks::Edit insertion(const Model &model, qsizetype position, quint32 step, qint64 seq)
{
    // Keys between the neighbours, each insertion at a position after the ones before it.
    const quint32 key = position == 0 ? model.front().key - step
                        : position == qsizetype(model.size())
                            ? model.back().key + step
                            : model[size_t(position - 1)].key + step;
    return {position, PoolBlocks::Edit::Kind::insertBefore, entryOf({key, seq})};
}

} // namespace

// Lists of many chunks edited again and again, by spread edits, crowded insertions, long runs of
// removals and edits at both ends: each holds what a plain list edited the same way holds, and the
// list it came from is left as it was.
TEST(PoolBlocks, EditsAcrossChunksKeepTheOrderAndTheListTheyCameFrom)
{
    constexpr qsizetype kStart = PoolBlocks::kBlockSize * PoolBlocks::kChunkBlocks * 6 + 77;
    constexpr quint32 kGap = 1u << 16;
    Model model;
    for (qsizetype i = 0; i < kStart; ++i)
        model.push_back({quint32(i + 1) * kGap, i});
    PoolBlocks list = blocksOf(model);
    expectBlocksHold(list, model);

    QRandomGenerator random(7);
    qint64 nextSeq = kStart;
    using Kind = PoolBlocks::Edit::Kind;
    const std::pair<const char *, std::function<std::vector<PoolBlocks::Edit>()>> rounds[] = {
        {"spread replacements, removals and insertions",
         [&] {
             std::vector<PoolBlocks::Edit> edits;
             for (qsizetype position = 5; position < qsizetype(model.size()); position += 397) {
                 const Kind kind = Kind(random.bounded(3));
                 edits.push_back(
                     kind == Kind::insertBefore
                         ? insertion(model, position, 1, nextSeq++)
                         : PoolBlocks::Edit{position, kind,
                                            entryOf({model[size_t(position)].key, nextSeq++})});
             }
             return edits;
         }},
        {"five thousand insertions in one place",
         [&] {
             std::vector<PoolBlocks::Edit> edits;
             const qsizetype position = qsizetype(model.size()) / 2;
             for (quint32 i = 0; i < 5000; ++i) {
                 edits.push_back(insertion(model, position, 1 + i, nextSeq++));
             }
             return edits;
         }},
        {"a run of removals that empties whole chunks",
         [&] {
             std::vector<PoolBlocks::Edit> edits;
             for (qsizetype position = 100; position < 100 + 6000; ++position)
                 edits.push_back({position, Kind::remove, {}});
             return edits;
         }},
        {"both ends, and a replacement beside an insertion",
         [&] {
             const qsizetype end = qsizetype(model.size());
             return std::vector<PoolBlocks::Edit>{
                 insertion(model, 0, 3, nextSeq++),
                 insertion(model, end, 3, nextSeq++),
                 insertion(model, end, 4, nextSeq++),
                 {0, Kind::replace, entryOf({model[0].key, nextSeq++})},
                 insertion(model, 9, 1, nextSeq++),
                 {9, Kind::remove, {}},
                 {end - 1, Kind::remove, {}},
             };
         }},
        {"everything gone",
         [&] {
             std::vector<PoolBlocks::Edit> edits;
             for (qsizetype position = 0; position < qsizetype(model.size()); ++position)
                 edits.push_back({position, Kind::remove, {}});
             return edits;
         }},
        {"a list again",
         [&] {
             std::vector<PoolBlocks::Edit> edits;
             for (quint32 i = 0; i < 9000; ++i)
                 edits.push_back({0, Kind::insertBefore, entryOf({(i + 1) * kGap, nextSeq++})});
             return edits;
         }},
    };
    for (const auto &[name, makeEdits] : rounds) {
        SCOPED_TRACE(name);
        const std::vector<PoolBlocks::Edit> edits = inOrder(makeEdits());
        const Model next = editedModel(model, edits);
        const PoolBlocks edited = list.edited(edits);
        expectBlocksHold(list, model);
        expectBlocksHold(edited, next);
        model = next;
        list = edited;
    }
}

// A table of many pages of small tables, built with repeated keys, then a copy changed: the copy
// holds what a plain table changed the same way holds, and the table it came from is left as it
// was.
TEST(ShardedHash, AChangedCopyLeavesTheTableItCameFrom)
{
    constexpr qsizetype kKeys = 60'000;
    std::vector<QString> keys;
    for (qsizetype i = 0; i < kKeys; ++i)
        keys.push_back(QStringLiteral("k%1").arg(i % 50'000));
    QList<QString> repeated;
    const auto table = ShardedHash<QString, quint32>::build(
        kKeys, [&keys](qsizetype i) { return i % 7 == 3 ? nullptr : &keys[size_t(i)]; },
        [](qsizetype i) { return quint32(i); }, &repeated);
    ASSERT_GT(table.shardCount(), 64);
    // The first holder of a key keeps it; each later one is told.
    std::map<QString, quint32> expected;
    qsizetype repeats = 0;
    for (qsizetype i = 0; i < kKeys; ++i) {
        if (i % 7 != 3)
            repeats += expected.emplace(keys[size_t(i)], quint32(i)).second ? 0 : 1;
    }
    EXPECT_EQ(repeated.size(), repeats);
    const auto expectHoldsAll = [](const ShardedHash<QString, quint32> &hash,
                                   const std::map<QString, quint32> &all) {
        qsizetype held = 0;
        for (qsizetype shard = 0; shard < hash.shardCount(); ++shard)
            held += hash.shard(shard).size();
        ASSERT_EQ(held, qsizetype(all.size()));
        for (const auto &[key, value] : all)
            ASSERT_EQ(hash.value(key, quint32(-1)), value) << key.toStdString();
    };
    expectHoldsAll(table, expected);

    auto copy = table;
    std::map<QString, quint32> changed = expected;
    for (int i = 0; i < 300; ++i) {
        const QString key = QStringLiteral("k%1").arg(i * 97);
        copy.remove(key);
        changed.erase(key);
        const QString added = QStringLiteral("new%1").arg(i);
        copy.insert(added, quint32(i));
        changed[added] = quint32(i);
        const QString moved = QStringLiteral("k%1").arg(i * 89 + 1);
        if (quint32 *value = copy.findToChange(moved)) {
            *value += 1;
            changed[moved] += 1;
        }
    }
    // Removing a key that is not there changes nothing.
    copy.remove(QStringLiteral("absent"));
    expectHoldsAll(copy, changed);
    expectHoldsAll(table, expected);
}
