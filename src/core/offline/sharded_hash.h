#pragma once

#include "core/offline/parallel_ranges.h"

#include <QHash>
#include <QHashSeed>
#include <QList>

#include <algorithm>
#include <bit>
#include <limits>
#include <optional>
#include <type_traits>
#include <utility>
#include <vector>

namespace corvanta {

// A hash table cut into many small implicitly shared tables, held in pages of a few dozen that are
// implicitly shared too. A copy costs one reference; a change of the copy copies the short list of
// pages, the page and the small table it lands in, so versions of a large table that differ by a
// few keys share all the rest.
template <typename Key, typename Value>
class ShardedHash
{
    // A text key is hashed once: its hash, kept beside it, picks both the small table (by its high
    // bits) and the place in it (by its low bits), and a table that grows need not hash it again.
    struct Hashed
    {
        Key key;
        size_t hash = 0;

        friend bool operator==(const Hashed &a, const Hashed &b)
        {
            return a.hash == b.hash && a.key == b.key;
        }
        // Made with the tables' own seed already.
        friend size_t qHash(const Hashed &hashed, size_t) { return hashed.hash; }
    };
    // Numbers cost nothing to hash: they are kept as they are.
    static constexpr bool kKeepsHash = !std::is_integral_v<Key>;

public:
    using Stored = std::conditional_t<kKeepsHash, Hashed, Key>;
    using Table = QHash<Stored, Value>;

    // Room for about `expected` keys at kTableKeys per table.
    explicit ShardedHash(qsizetype expected = 0)
        : _shardCount(
              qsizetype(std::bit_ceil(size_t(std::max<qsizetype>(expected / kTableKeys, 16)))))
        , _shardBits(std::countr_zero(size_t(_shardCount)))
    {
        const qsizetype perPage = std::min(_shardCount, kPageTables);
        _pages = QList<QList<Table>>(_shardCount / perPage, QList<Table>(perPage));
        // Each page a list of its own, not a copy shared with the others.
        for (QList<Table> &page : _pages)
            page.detach();
    }

    // The table of the keys `keyAt(i)` (a pointer, null for none) for i in [0, count), each with
    // the value `valueAt(i)`, made on all processors. A key given again keeps its first value and
    // is added to `repeated`.
    template <typename KeyAt, typename ValueAt>
    static ShardedHash build(qsizetype count, KeyAt keyAt, ValueAt valueAt,
                             QList<Key> *repeated = nullptr)
    {
        ShardedHash built(count);
        // Each key and its value read once, on all processors, the key kept with its hash: reaching
        // a key is a few trips to memory on a large catalogue, and the tables take it from here by
        // a move.
        std::vector<std::optional<Stored>> keys(static_cast<size_t>(count));
        std::vector<Value> values(static_cast<size_t>(count));
        std::vector<quint32> shardOfKey(static_cast<size_t>(count));
        forRanges(rangesOf(count), [&](IndexRange range) {
            for (qsizetype i = range.begin; i < range.end; ++i) {
                if (const Key *key = keyAt(i)) {
                    const size_t hash = hashOf(*key);
                    keys[size_t(i)] = stored(*key, hash);
                    values[size_t(i)] = valueAt(i);
                    shardOfKey[size_t(i)] = quint32(built.shardOfHash(hash));
                }
            }
        });
        // The keys of each table in the order given: a counting sort by table.
        std::vector<qsizetype> starts(size_t(built._shardCount) + 1);
        for (qsizetype i = 0; i < count; ++i) {
            if (keys[size_t(i)])
                ++starts[shardOfKey[size_t(i)] + 1];
        }
        std::partial_sum(starts.begin(), starts.end(), starts.begin());
        std::vector<qsizetype> next(starts.begin(), starts.end() - 1);
        std::vector<qsizetype> places(size_t(starts.back()));
        for (qsizetype i = 0; i < count; ++i) {
            if (keys[size_t(i)])
                places[size_t(next[shardOfKey[size_t(i)]]++)] = i;
        }
        // Every table on its own, sized for its keys at once.
        const std::vector<Table *> tables = built.tables();
        const std::vector<QList<Key>> repeats =
            mapRanges<QList<Key>>(rangesOf(built._shardCount, 16), [&](IndexRange range) {
                QList<Key> again;
                for (qsizetype shard = range.begin; shard < range.end; ++shard) {
                    Table &table = *tables[size_t(shard)];
                    table.reserve(starts[size_t(shard) + 1] - starts[size_t(shard)]);
                    const qsizetype end = starts[size_t(shard) + 1];
                    for (qsizetype place = starts[size_t(shard)]; place < end; ++place) {
                        if (place + kKeysAhead < end) {
                            const size_t ahead = size_t(places[size_t(place + kKeysAhead)]);
                            __builtin_prefetch(&keys[ahead]);
                            __builtin_prefetch(&values[ahead]);
                        }
                        const qsizetype i = places[size_t(place)];
                        Stored &key = *keys[size_t(i)];
                        if (table.contains(key))
                            again.append(keyOf(key));
                        else
                            table.emplace(std::move(key), values[size_t(i)]);
                    }
                }
                return again;
            });
        if (repeated) {
            for (const QList<Key> &again : repeats)
                repeated->append(again);
        }
        return built;
    }

    qsizetype shardCount() const { return _shardCount; }
    qsizetype shardOf(const Key &key) const { return shardOfHash(hashOf(key)); }
    const Table &shard(qsizetype index) const
    {
        return _pages.at(index / kPageTables).at(index % kPageTables);
    }
    Table &shard(qsizetype index) { return _pages[index / kPageTables][index % kPageTables]; }
    // Every table, for filling them on several threads at once; the list is not shared.
    std::vector<Table *> tables()
    {
        std::vector<Table *> all;
        all.reserve(size_t(_shardCount));
        for (QList<Table> &page : _pages) {
            for (Table &table : page)
                all.push_back(&table);
        }
        return all;
    }

    const Value *find(const Key &key) const
    {
        const size_t hash = hashOf(key);
        const Table &table = shard(shardOfHash(hash));
        const auto found = table.constFind(stored(key, hash));
        return found == table.constEnd() ? nullptr : &*found;
    }
    Value value(const Key &key, const Value &fallback) const
    {
        const Value *found = find(key);
        return found ? *found : fallback;
    }
    // For a change in place; none when the key is not held.
    Value *findToChange(const Key &key)
    {
        const size_t hash = hashOf(key);
        Table &table = shard(shardOfHash(hash));
        const auto found = table.find(stored(key, hash));
        return found == table.end() ? nullptr : &*found;
    }
    void insert(const Key &key, const Value &value)
    {
        const size_t hash = hashOf(key);
        shard(shardOfHash(hash)).insert(stored(key, hash), value);
    }
    void remove(const Key &key)
    {
        // Looking first keeps a table that does not hold the key shared.
        const size_t hash = hashOf(key);
        const Stored held = stored(key, hash);
        const qsizetype index = shardOfHash(hash);
        if (std::as_const(*this).shard(index).contains(held))
            shard(index).remove(held);
    }

private:
    // Keys taken out of their order are asked for this many places ahead, so that the trips to
    // memory of several overlap.
    static constexpr qsizetype kKeysAhead = 8;

    static size_t hashOf(const Key &key)
    {
        // Qt's own overloads too, which a qHash of this namespace would hide from plain keys.
        using ::qHash;
        if constexpr (kKeepsHash)
            return qHash(key, QHashSeed::globalSeed());
        else
            // Another seed than the tables' own, so that the keys of one table still spread there.
            return qHash(key, size_t(0x9e3779b97f4a7c15ULL));
    }
    static Stored stored(const Key &key, [[maybe_unused]] size_t hash)
    {
        if constexpr (kKeepsHash)
            return Hashed{key, hash};
        else
            return key;
    }
    static const Key &keyOf(const Stored &stored)
    {
        if constexpr (kKeepsHash)
            return stored.key;
        else
            return stored;
    }
    qsizetype shardOfHash(size_t hash) const
    {
        if constexpr (kKeepsHash)
            return qsizetype(hash >> (std::numeric_limits<size_t>::digits - _shardBits));
        else
            return qsizetype(hash & size_t(_shardCount - 1));
    }

    // Tables a page holds.
    static constexpr qsizetype kPageTables = 64;
    // Keys a table holds about. A change copies the whole table it lands in, and each copied text
    // key is a trip to memory for its count: a page of new products changes a hundred tables of a
    // catalogue's ids and barcodes, which at a few hundred keys each took milliseconds.
    static constexpr qsizetype kTableKeys = 64;

    QList<QList<Table>> _pages;
    qsizetype _shardCount = 0;
    int _shardBits = 0;
};

} // namespace corvanta
