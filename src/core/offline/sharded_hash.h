#pragma once

#include <QHash>
#include <QList>

#include <algorithm>
#include <bit>

namespace corvanta {

// A hash table cut into many small implicitly shared tables. A copy costs one reference; a change
// of the copy copies only the small table it lands in, so versions of a large table that differ by
// a few keys share all the rest.
template <typename Key, typename Value>
class ShardedHash
{
public:
    // Room for about `expected` keys at a few hundred per table.
    explicit ShardedHash(qsizetype expected = 0)
        : _shards(qsizetype(std::bit_ceil(size_t(std::max<qsizetype>(expected / 256, 16)))))
    {}

    qsizetype shardCount() const { return _shards.size(); }
    qsizetype shardOf(const Key &key) const
    {
        // Another seed than the tables' own, so that the keys of one table still spread there.
        return qsizetype(qHash(key, size_t(0x9e3779b97f4a7c15ULL)) & size_t(_shards.size() - 1));
    }
    const QHash<Key, Value> &shard(qsizetype index) const { return _shards.at(index); }
    QHash<Key, Value> &shard(qsizetype index) { return _shards[index]; }

    const Value *find(const Key &key) const
    {
        const QHash<Key, Value> &table = _shards.at(shardOf(key));
        const auto found = table.constFind(key);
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
        QHash<Key, Value> &table = _shards[shardOf(key)];
        const auto found = table.find(key);
        return found == table.end() ? nullptr : &*found;
    }
    void insert(const Key &key, const Value &value) { _shards[shardOf(key)].insert(key, value); }
    void remove(const Key &key)
    {
        // Looking first keeps a table that does not hold the key shared.
        if (find(key))
            _shards[shardOf(key)].remove(key);
    }

private:
    QList<QHash<Key, Value>> _shards;
};

} // namespace corvanta
