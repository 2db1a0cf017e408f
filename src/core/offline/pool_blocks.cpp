/*
 * Keeps a sorted list of products as shared blocks grouped into shared chunks, and finds entries
 * by position or key with a binary search at each level. Item::of prepares the lower-case copies
 * that the entries' match methods read later. An edit builds a new list in one walk over the old
 * list and the sorted edits, passing untouched chunks and blocks on by reference. Constructors and
 * edits add chunks through the same append step, which keeps the directory of starts and first
 * keys in line with them. Lookups rely on increasing keys and on no block or chunk being empty.
 */
#include "core/offline/pool_blocks.h"

#include <algorithm>

namespace corvanta {

namespace {

// The entries of [first, last), moved out.
template <typename Iterator>
std::vector<PoolEntry> taken(Iterator first, Iterator last)
{
    // The source keeps its length but its entries are spent, so callers must not read them again.
    return std::vector<PoolEntry>(std::make_move_iterator(first), std::make_move_iterator(last));
}

} // namespace

namespace {

// A field's own lower case where lowering its ASCII letters is not it; null otherwise.
QString lowerCopy(const QString &text)
{
    // Null tells lowerOf() that lowering ASCII letters while reading is enough. "Abc" gives null;
    // "ÉA" lowers to "éa", which ASCII lowering would leave as "Éa", so that copy is kept.
    if (LowerText::isAscii(text))
        return {};
    QString lower = text.toLower();
    return LowerText::isAsciiLowering(text, lower) ? QString() : lower;
}

// `copy` is the text's own lower-case copy, when it has one.
LowerText lowerOf(const QString &text, const QString *copy)
{
    // The result is a view into whichever string is chosen, which must outlive it.
    return copy && !copy->isNull() ? LowerText(*copy, false) : LowerText(text, true);
}

// Whether the lower case of a text holds the lower-case text, without a copy for most texts.
bool holdsLowered(const std::optional<QString> &text, QStringView lowerText)
{
    if (!text)
        return false;
    // Held in a local because the view from lowerOf() may point into it while contains() reads.
    const QString copy = lowerCopy(*text);
    return lowerOf(*text, &copy).contains(lowerText);
}

} // namespace

PoolEntry::Item PoolEntry::Item::of(Product product)
{
    LowerCopies copies{lowerCopy(product.name), lowerCopy(product.sku), {}};
    // lowerBarcode() hands out a pointer to a finished string, so a barcode cannot rely on
    // lowering while reading: "AB1" gets the copy "ab1", while "ab1" needs none.
    if (product.barcode) {
        if (QString lowered = product.barcode->toLower(); lowered != *product.barcode)
            copies.barcode = std::move(lowered);
    }
    Item item;
    if (!copies.name.isNull() || !copies.sku.isNull() || !copies.barcode.isNull())
        item.lower = std::make_unique<const LowerCopies>(std::move(copies));
    // Moved only now, because the copies above are made from the product's fields.
    item.product = std::move(product);
    return item;
}

const QString *PoolEntry::Item::lowerBarcode() const
{
    if (!product.barcode)
        return nullptr;
    // Either pointer leads into this item and is good only as long as the item lives.
    return lower && !lower->barcode.isNull() ? &lower->barcode : &*product.barcode;
}

LowerText PoolEntry::name() const
{
    return lowerOf(item->product.name, item->lower ? &item->lower->name : nullptr);
}

LowerText PoolEntry::sku() const
{
    return lowerOf(item->product.sku, item->lower ? &item->lower->sku : nullptr);
}

LowerText PoolEntry::barcode() const
{
    const QString *lower = item->lowerBarcode();
    return lower ? LowerText(*lower, false) : LowerText();
}

LowerText PoolEntry::storedBarcode() const
{
    return item->product.barcode ? LowerText(*item->product.barcode, false) : LowerText();
}

bool PoolEntry::matchesSearch(QStringView lowerText) const
{
    return name().contains(lowerText) || sku().contains(lowerText) ||
           (item->product.barcode && barcode().contains(lowerText));
}

bool PoolEntry::matchesTillSearch(QStringView lowerText) const
{
    // With the stored barcode "AB1", the text "ab1" matches in matchesSearch() but not by barcode
    // here, while "1" matches in both. A missing barcode reads as empty text and so holds no
    // non-empty search text.
    return name().contains(lowerText) || sku().contains(lowerText) ||
           storedBarcode().contains(lowerText);
}

bool PoolEntry::matchesSuggestion(QStringView lowerText) const
{
    // The item keeps no lower-case copy of category or brand. One with letters outside ASCII is
    // lowered anew on each call, so both are tried only after the other fields fail.
    return matchesSearch(lowerText) || holdsLowered(item->product.category, lowerText) ||
           holdsLowered(item->product.brand, lowerText);
}

PoolBlocks::Block::Block(std::vector<PoolEntry> made)
    : entries(std::move(made))
{
    // keys[i] is the key of entries[i], so an index found among the keys serves for the entries
    // too.
    keys.reserve(entries.size());
    for (const PoolEntry &entry : entries)
        keys.push_back(entry.key);
}

PoolBlocks::Chunk::Chunk(std::vector<std::shared_ptr<const Block>> made)
    : blocks(std::move(made))
{
    starts.reserve(blocks.size());
    firstKeys.reserve(blocks.size());
    for (const std::shared_ptr<const Block> &block : blocks) {
        // At this point size counts the entries before this block: blocks of 128, 128 and 50
        // entries give starts 0, 128 and 256, and a final size of 306.
        starts.push_back(size);
        firstKeys.push_back(block->keys.front());
        size += qsizetype(block->entries.size());
    }
}

PoolBlocks::PoolBlocks(std::vector<PoolEntry> sorted)
{
    std::vector<std::shared_ptr<const Block>> blocks;
    // Rounds up, so 300 entries make three blocks of 128, 128 and 44.
    blocks.reserve((sorted.size() + size_t(kBlockSize) - 1) / size_t(kBlockSize));
    for (size_t first = 0; first < sorted.size(); first += size_t(kBlockSize)) {
        const size_t last = std::min(sorted.size(), first + size_t(kBlockSize));
        blocks.push_back(std::make_shared<const Block>(
            taken(sorted.begin() + qsizetype(first), sorted.begin() + qsizetype(last))));
    }
    appendBlocks(std::move(blocks));
}

PoolBlocks::PoolBlocks(std::vector<std::shared_ptr<const Block>> blocks)
{
    appendBlocks(std::move(blocks));
}

void PoolBlocks::appendBlocks(std::vector<std::shared_ptr<const Block>> blocks)
{
    // Up to twice the size stays one chunk, so that a chunk that gained a block is not cut.
    const size_t count = blocks.size();
    // 32 blocks stay one chunk; 33 give (33 + 15) / 16 = 3 chunks of 11 blocks each.
    const size_t chunks = count > size_t(2 * kChunkBlocks)
                              ? (count + size_t(kChunkBlocks) - 1) / size_t(kChunkBlocks)
                              : 1;
    // The count check keeps an empty input from making an empty chunk, which would have no first
    // key to read.
    for (size_t chunk = 0; chunk < chunks && count > 0; ++chunk) {
        const auto first = blocks.begin() + qsizetype(count * chunk / chunks);
        const auto last = blocks.begin() + qsizetype(count * (chunk + 1) / chunks);
        append(std::make_shared<const Chunk>(std::vector<std::shared_ptr<const Block>>(
            std::make_move_iterator(first), std::make_move_iterator(last))));
    }
}

void PoolBlocks::append(std::shared_ptr<const Chunk> chunk, qsizetype size, quint32 firstKey)
{
    _chunks.push_back(std::move(chunk));
    // The old total is the new chunk's start, so it must be recorded before the size is added.
    _starts.push_back(_size);
    _firstKeys.push_back(firstKey);
    _size += size;
}

void PoolBlocks::append(std::shared_ptr<const Chunk> chunk)
{
    // Both values are read before the move, as the order in which call arguments are evaluated is
    // not fixed.
    const qsizetype size = chunk->size;
    const quint32 firstKey = chunk->firstKeys.front();
    append(std::move(chunk), size, firstKey);
}

PoolBlocks::Place PoolBlocks::placeOf(qsizetype position) const
{
    Place place;
    // The position must lie in [0, size()). The last start not above it marks its chunk, and
    // likewise its block: with block starts 0, 128 and 256, position 130 falls in block 1 at index
    // 2.
    place.chunk =
        size_t(std::upper_bound(_starts.cbegin(), _starts.cend(), position) - _starts.cbegin()) - 1;
    const Chunk &chunk = *_chunks[place.chunk];
    const qsizetype inChunk = position - _starts[place.chunk];
    place.block = size_t(std::upper_bound(chunk.starts.cbegin(), chunk.starts.cend(), inChunk) -
                         chunk.starts.cbegin()) -
                  1;
    place.index = size_t(inChunk - chunk.starts[place.block]);
    return place;
}

const PoolEntry &PoolBlocks::entry(qsizetype position) const
{
    const Place place = placeOf(position);
    return _chunks[place.chunk]->blocks[place.block]->entries[place.index];
}

qsizetype PoolBlocks::positionOfKey(quint32 key) const
{
    return placeOfKey(key).position;
}

const PoolEntry *PoolBlocks::entryOfKey(quint32 key) const
{
    return placeOfKey(key).entry;
}

PoolBlocks::KeyPlace PoolBlocks::placeOfKey(quint32 key) const
{
    // The bound tells both the place and the entry, without a second descent by position.
    const std::optional<Place> bound = boundOfKey(key);
    if (!bound)
        return {};
    const Block &held = *_chunks[bound->chunk]->blocks[bound->block];
    // A key in the gap after a block's last key gives an index equal to the block's size, so that
    // is tested before the key is read.
    if (bound->index == held.keys.size() || held.keys[bound->index] != key)
        return {};
    return {positionAt(*bound), &held.entries[bound->index]};
}

qsizetype PoolBlocks::lowerBound(quint32 key) const
{
    const std::optional<Place> bound = boundOfKey(key);
    // No bound means that the list is empty or all its keys are above, and 0 is right for both. A
    // place at a block's end gives the position where the next block starts, or size() after the
    // last.
    return bound ? positionAt(*bound) : 0;
}

std::optional<PoolBlocks::Place> PoolBlocks::boundOfKey(quint32 key) const
{
    // A held key lies in the block whose first key is the last not above it.
    const auto afterChunk = std::upper_bound(_firstKeys.cbegin(), _firstKeys.cend(), key);
    if (afterChunk == _firstKeys.cbegin())
        return std::nullopt;
    Place place;
    place.chunk = size_t(afterChunk - _firstKeys.cbegin()) - 1;
    const Chunk &chunk = *_chunks[place.chunk];
    // The chunk's first key is not above the key, so the search passes at least one block and the
    // subtraction cannot go below zero.
    place.block = size_t(std::upper_bound(chunk.firstKeys.cbegin(), chunk.firstKeys.cend(), key) -
                         chunk.firstKeys.cbegin()) -
                  1;
    const std::vector<quint32> &keys = chunk.blocks[place.block]->keys;
    place.index = size_t(std::lower_bound(keys.cbegin(), keys.cend(), key) - keys.cbegin());
    return place;
}

qsizetype PoolBlocks::positionAt(const Place &place) const
{
    return _starts[place.chunk] + _chunks[place.chunk]->starts[place.block] +
           qsizetype(place.index);
}

PoolBlocks PoolBlocks::edited(std::vector<Edit> edits) const
{
    PoolBlocks next;
    next._chunks.reserve(_chunks.size() + 1);
    next._starts.reserve(_chunks.size() + 1);
    next._firstKeys.reserve(_chunks.size() + 1);
    // The one cursor shared by the lambdas below. It only moves forward, so an edit out of order
    // would never be reached and would hold up those after it.
    auto edit = edits.begin();
    // Whether no edit lands in [start, end]; one at `end` belongs to what follows, unless this is
    // the end of the list.
    const auto untouched = [&](qsizetype end, bool last) {
        return edit == edits.end() || edit->position > end || (edit->position == end && !last);
    };
    // The blocks of the chunk being edited.
    std::vector<std::shared_ptr<const Block>> blocks;
    const auto cut = [&blocks](std::vector<PoolEntry> &merged) {
        // A block that grew past twice the size is cut again; an emptied one goes.
        const size_t parts = merged.size() > size_t(2 * kBlockSize)
                                 ? (merged.size() + size_t(kBlockSize) - 1) / size_t(kBlockSize)
                                 : 1;
        // Moving entries out leaves merged.size() unchanged, so the bounds of later parts hold.
        // 300 entries make three parts of 100, while 256 stay one block.
        for (size_t part = 0; part < parts && !merged.empty(); ++part) {
            const auto first = merged.begin() + qsizetype(merged.size() * part / parts);
            const auto last = merged.begin() + qsizetype(merged.size() * (part + 1) / parts);
            blocks.push_back(std::make_shared<const Block>(taken(first, last)));
        }
    };
    const auto insertionsAt = [&](qsizetype position, std::vector<PoolEntry> &merged) {
        bool kept = true;
        // Applies the edits at this position and tells whether the old entry stays. An insertion
        // of X followed by a replacement with Y adds X and Y and returns false, so the caller
        // drops the old entry.
        for (; edit != edits.end() && edit->position == position; ++edit) {
            if (edit->kind != Edit::Kind::remove)
                merged.push_back(std::move(edit->entry));
            kept = kept && edit->kind == Edit::Kind::insertBefore;
        }
        return kept;
    };
    for (size_t chunkIndex = 0; chunkIndex < _chunks.size(); ++chunkIndex) {
        const bool lastChunk = chunkIndex + 1 == _chunks.size();
        const qsizetype chunkStart = _starts[chunkIndex];
        const qsizetype chunkEnd = lastChunk ? _size : _starts[chunkIndex + 1];
        if (untouched(chunkEnd, lastChunk)) {
            // Told by this list's directory: a kept chunk is not read.
            next.append(_chunks[chunkIndex], chunkEnd - chunkStart, _firstKeys[chunkIndex]);
            continue;
        }
        const Chunk &chunk = *_chunks[chunkIndex];
        for (size_t block = 0; block < chunk.blocks.size(); ++block) {
            const bool last = lastChunk && block + 1 == chunk.blocks.size();
            const qsizetype start = chunkStart + chunk.starts[block];
            const qsizetype end =
                block + 1 == chunk.blocks.size() ? chunkEnd : chunkStart + chunk.starts[block + 1];
            if (untouched(end, last)) {
                blocks.push_back(chunk.blocks[block]);
                continue;
            }
            const std::vector<PoolEntry> &entries = chunk.blocks[block]->entries;
            std::vector<PoolEntry> merged;
            merged.reserve(entries.size() + 8);
            for (size_t index = 0; index < entries.size(); ++index) {
                // The old entry is copied, not moved, because its block still belongs to this list
                // and perhaps to others.
                if (insertionsAt(start + qsizetype(index), merged))
                    merged.push_back(entries[index]);
            }
            // An insertion at size() has no entry to come before, so the last block takes it after
            // its own entries.
            if (last)
                insertionsAt(end, merged);
            cut(merged);
        }
        // Leaves the vector empty for the next chunk. When every block of this chunk was emptied,
        // no chunk is added.
        next.appendBlocks(std::exchange(blocks, {}));
    }
    // The loop above has no chunk to visit in an empty list, so insertions at 0 are made here.
    if (_chunks.empty()) {
        std::vector<PoolEntry> merged;
        insertionsAt(0, merged);
        cut(merged);
        next.appendBlocks(std::exchange(blocks, {}));
    }
    return next;
}

qsizetype PoolBlocks::KeyCursor::seek(quint32 key)
{
    // Matches of a common search lie close together: most seeks stay in the block of the last.
    const std::vector<quint32> &chunkKeys = _list._firstKeys;
    // The list must not be empty, as a chunk is read even on the first call. The cursor never
    // steps back, so a key lower than the last one could be missed.
    if (_place.chunk + 1 < chunkKeys.size() && key >= chunkKeys[_place.chunk + 1]) {
        const auto after = std::upper_bound(chunkKeys.cbegin() + qsizetype(_place.chunk + 1),
                                            chunkKeys.cend(), key);
        // Block and index belonged to the old chunk and start again from 0.
        _place = {size_t(after - chunkKeys.cbegin()) - 1, 0, 0};
    }
    const Chunk &chunk = *_list._chunks[_place.chunk];
    const std::vector<quint32> &blockKeys = chunk.firstKeys;
    if (_place.block + 1 < blockKeys.size() && key >= blockKeys[_place.block + 1]) {
        const auto after = std::upper_bound(blockKeys.cbegin() + qsizetype(_place.block + 1),
                                            blockKeys.cend(), key);
        _place.block = size_t(after - blockKeys.cbegin()) - 1;
        _place.index = 0;
    }
    const std::vector<quint32> &keys = chunk.blocks[_place.block]->keys;
    // Searching from the last index still finds a repeated key. If the key is not held, the index
    // may be the block's end, where entry() must not be called.
    _place.index =
        size_t(std::lower_bound(keys.cbegin() + qsizetype(_place.index), keys.cend(), key) -
               keys.cbegin());
    return _list._starts[_place.chunk] + chunk.starts[_place.block] + qsizetype(_place.index);
}

} // namespace corvanta
