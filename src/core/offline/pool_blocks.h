#pragma once

#include "core/offline/catalog_query.h"
#include "core/offline/lower_text.h"
#include "domain/product.h"

#include <memory>
#include <optional>
#include <vector>

namespace corvanta {

// What a list's totals and stock filter read of each match, copied out of the product to the
// front of its entry: a count over a hundred thousand matches then reads one cache line of each.
struct StockFigures
{
    double stock = 0;
    double sellingPrice = 0;
    qint64 lowStockThreshold = 0;
};

// One product of a pool with what it is found by: its lower-case fields, its stored place and its
// number in the pool's order (increasing along the order, with gaps for later arrivals).
struct PoolEntry
{
    // The product and the lower case of its search fields, made once and shared by every version of
    // the pool that keeps them: a version that copies a block copies one reference per entry, where
    // a copy of each field would touch a dozen texts scattered over the heap.
    struct Item
    {
        static Item of(Product product);

        // Lower-case copies of the name and SKU where lowering their ASCII letters is not their
        // lower case, and of the barcode where it is not lower case already; null otherwise.
        struct LowerCopies
        {
            QString name;
            QString sku;
            QString barcode;
        };

        // The lower-case barcode; none when the product has none.
        const QString *lowerBarcode() const;

        Product product;
        // None for most products, which need no copy: an item is then its product and a pointer,
        // a large catalogue's items being most of its memory.
        std::unique_ptr<const LowerCopies> lower;
    };

    const Product &product() const { return item->product; }
    LowerText name() const;
    LowerText sku() const;
    // Empty for none.
    LowerText barcode() const;
    // The barcode as stored, read as lower case: a search for lower-case text finds only what it
    // holds as it is. Empty for none.
    LowerText storedBarcode() const;
    // The name, SKU or barcode holds the lower-case text.
    bool matchesSearch(QStringView lowerText) const;
    // The till's rule: the name or SKU holds the lower-case text, or the barcode as stored does.
    bool matchesTillSearch(QStringView lowerText) const;
    // So does the category or brand.
    bool matchesSuggestion(QStringView lowerText) const;

    StockFigures figures;
    std::shared_ptr<const Item> item;
    qint64 seq = 0;
    // The characters of its lower-case name, SKU and barcode (letter_bits).
    quint64 letters = 0;
    quint32 key = 0;
    bool looseGood = false;
    // The barcode holds capitals: the till's search then finds less by it than `letters` tell.
    bool barcodeHasCapitals = false;
};

// A pool's products in order, in blocks of a few hundred that never change once made, and the
// blocks in chunks of a few dozen that never change either. A changed list copies only the blocks
// and chunks its changes land in and the short directory of chunks, and shares the rest with the
// list it came from, so that versions of a large catalogue cost the size of their difference.
class PoolBlocks
{
    struct Chunk;
    // Where a position is: its chunk, its block in the chunk and its place in the block.
    struct Place
    {
        size_t chunk = 0;
        size_t block = 0;
        size_t index = 0;
    };

public:
    static constexpr qsizetype kBlockSize = 128;
    // The blocks a chunk is made with: an edit copies a reference to each chunk and to each block
    // of the chunks it lands in, which a directory of a few hundred chunks keeps short.
    static constexpr qsizetype kChunkBlocks = 16;
    // Entries made once, with each entry's key side by side: a seek reads a few cache lines of
    // keys where it would read entries half a kilobyte apart.
    struct Block
    {
        explicit Block(std::vector<PoolEntry> made);

        std::vector<PoolEntry> entries;
        std::vector<quint32> keys;
    };

    // A change of the list, at a position of the list it is made to.
    struct Edit
    {
        enum class Kind { insertBefore, replace, remove };
        qsizetype position = 0;
        Kind kind = Kind::insertBefore;
        // Unused for a removal.
        PoolEntry entry;
    };

    PoolBlocks() = default;
    // The entries in order, keys increasing.
    explicit PoolBlocks(std::vector<PoolEntry> sorted);
    // Blocks made elsewhere, none empty, in order, keys increasing.
    explicit PoolBlocks(std::vector<std::shared_ptr<const Block>> blocks);

    qsizetype size() const { return _size; }
    bool isEmpty() const { return _size == 0; }
    const PoolEntry &entry(qsizetype position) const;
    const Product &at(qsizetype position) const { return entry(position).product(); }
    const Product &operator[](qsizetype position) const { return at(position); }
    // The position of the entry with that key; -1 for none.
    qsizetype positionOfKey(quint32 key) const;
    // The entry with that key; none when there is none.
    const PoolEntry *entryOfKey(quint32 key) const;
    // Where the entry with that key is, found in one descent; none when there is none.
    struct KeyPlace
    {
        qsizetype position = -1;
        const PoolEntry *entry = nullptr;
    };
    KeyPlace placeOfKey(quint32 key) const;
    // The first position whose key is at least `key`; size() for none.
    qsizetype lowerBound(quint32 key) const;

    // The list with the edits made, which come by position; at one position, insertions come
    // before the replacement or removal of the entry there.
    PoolBlocks edited(std::vector<Edit> edits) const;

    // Visits the entries from position `from` on, in order, until `visit` returns false.
    template <typename Visit>
    void forEachFrom(qsizetype from, Visit visit) const
    {
        if (from >= _size)
            return;
        Place place = placeOf(from);
        for (; place.chunk < _chunks.size(); ++place.chunk, place.block = 0) {
            const Chunk &chunk = *_chunks[place.chunk];
            for (; place.block < chunk.blocks.size(); ++place.block, place.index = 0) {
                const qsizetype start = _starts[place.chunk] + chunk.starts[place.block];
                const std::vector<PoolEntry> &entries = chunk.blocks[place.block]->entries;
                for (; place.index < entries.size(); ++place.index) {
                    if (!visit(start + qsizetype(place.index), entries[place.index]))
                        return;
                }
            }
        }
    }

    // Reads the entries at increasing keys without searching from the start each time.
    class KeyCursor
    {
    public:
        explicit KeyCursor(const PoolBlocks &blocks)
            : _list(blocks)
        {}
        // The position of the entry with `key`, which is not below the last one asked for.
        qsizetype seek(quint32 key);
        // The entry at the position seek() gave.
        const PoolEntry &entry() const
        {
            return _list._chunks[_place.chunk]->blocks[_place.block]->entries[_place.index];
        }

    private:
        const PoolBlocks &_list;
        Place _place;
    };

private:
    // Blocks in order, with where each starts in the chunk and its first key.
    struct Chunk
    {
        explicit Chunk(std::vector<std::shared_ptr<const Block>> made);

        std::vector<std::shared_ptr<const Block>> blocks;
        std::vector<qsizetype> starts;
        std::vector<quint32> firstKeys;
        qsizetype size = 0;
    };

    Place placeOf(qsizetype position) const;
    // The place of the first entry whose key is at least `key`, in the block whose first key is
    // the last not above it (its end when every key there is below); none when every key is above.
    std::optional<Place> boundOfKey(quint32 key) const;
    qsizetype positionAt(const Place &place) const;
    // Blocks at the end, in chunks; a few go in one chunk, many in even chunks.
    void appendBlocks(std::vector<std::shared_ptr<const Block>> blocks);
    // A chunk at the end, its size and first key told by the caller or read from it.
    void append(std::shared_ptr<const Chunk> chunk, qsizetype size, quint32 firstKey);
    void append(std::shared_ptr<const Chunk> chunk);

    std::vector<std::shared_ptr<const Chunk>> _chunks;
    // The position of each chunk's first entry, and that entry's key.
    std::vector<qsizetype> _starts;
    std::vector<quint32> _firstKeys;
    qsizetype _size = 0;
};

} // namespace corvanta
