#include "core/offline/pool_blocks.h"

#include <algorithm>

namespace corvanta {

namespace {

// The entries of [first, last), moved out.
template <typename Iterator>
std::vector<PoolEntry> taken(Iterator first, Iterator last)
{
    return std::vector<PoolEntry>(std::make_move_iterator(first), std::make_move_iterator(last));
}

} // namespace

namespace {

// A field's own lower case where lowering its ASCII letters is not it; null otherwise.
QString lowerCopy(const QString &text)
{
    if (LowerText::isAscii(text))
        return {};
    QString lower = text.toLower();
    return LowerText::isAsciiLowering(text, lower) ? QString() : lower;
}

LowerText lowerOf(const QString &text, const QString &copy)
{
    return copy.isNull() ? LowerText(text, true) : LowerText(copy, false);
}

// Whether the lower case of a text holds the lower-case text, without a copy for most texts.
bool holdsLowered(const std::optional<QString> &text, QStringView lowerText)
{
    if (!text)
        return false;
    return lowerOf(*text, lowerCopy(*text)).contains(lowerText);
}

} // namespace

PoolEntry::Item PoolEntry::Item::of(Product product)
{
    Item item;
    item.lowerName = lowerCopy(product.name);
    item.lowerSku = lowerCopy(product.sku);
    if (product.barcode)
        item.lowerBarcode = product.barcode->toLower();
    item.product = std::move(product);
    return item;
}

LowerText PoolEntry::name() const
{
    return lowerOf(item->product.name, item->lowerName);
}

LowerText PoolEntry::sku() const
{
    return lowerOf(item->product.sku, item->lowerSku);
}

LowerText PoolEntry::barcode() const
{
    return item->lowerBarcode ? LowerText(*item->lowerBarcode, false) : LowerText();
}

bool PoolEntry::matchesSearch(QStringView lowerText) const
{
    return name().contains(lowerText) || sku().contains(lowerText) ||
           (item->lowerBarcode && barcode().contains(lowerText));
}

bool PoolEntry::matchesSuggestion(QStringView lowerText) const
{
    return matchesSearch(lowerText) || holdsLowered(item->product.category, lowerText) ||
           holdsLowered(item->product.brand, lowerText);
}

PoolBlocks::Block::Block(std::vector<PoolEntry> made)
    : entries(std::move(made))
{
    keys.reserve(entries.size());
    for (const PoolEntry &entry : entries)
        keys.push_back(entry.key);
}

PoolBlocks::PoolBlocks(std::vector<PoolEntry> sorted)
{
    reserve((sorted.size() + size_t(kBlockSize) - 1) / size_t(kBlockSize));
    for (size_t first = 0; first < sorted.size(); first += size_t(kBlockSize)) {
        const size_t last = std::min(sorted.size(), first + size_t(kBlockSize));
        append(std::make_shared<const Block>(
            taken(sorted.begin() + qsizetype(first), sorted.begin() + qsizetype(last))));
    }
}

PoolBlocks::PoolBlocks(std::vector<std::shared_ptr<const Block>> blocks)
{
    reserve(blocks.size());
    for (std::shared_ptr<const Block> &block : blocks)
        append(std::move(block));
}

void PoolBlocks::reserve(size_t blocks)
{
    _blocks.reserve(blocks);
    _starts.reserve(blocks);
    _firstKeys.reserve(blocks);
}

void PoolBlocks::append(std::shared_ptr<const Block> block, qsizetype size, quint32 firstKey)
{
    _blocks.push_back(std::move(block));
    _starts.push_back(_size);
    _firstKeys.push_back(firstKey);
    _size += size;
}

void PoolBlocks::append(std::shared_ptr<const Block> block)
{
    const qsizetype size = qsizetype(block->entries.size());
    const quint32 firstKey = block->keys.front();
    append(std::move(block), size, firstKey);
}

size_t PoolBlocks::blockOf(qsizetype position) const
{
    return size_t(std::upper_bound(_starts.cbegin(), _starts.cend(), position) - _starts.cbegin()) -
           1;
}

const PoolEntry &PoolBlocks::entry(qsizetype position) const
{
    const size_t block = blockOf(position);
    return _blocks[block]->entries[size_t(position - _starts[block])];
}

qsizetype PoolBlocks::positionOfKey(quint32 key) const
{
    const qsizetype position = lowerBound(key);
    return position < _size && entry(position).key == key ? position : -1;
}

qsizetype PoolBlocks::lowerBound(quint32 key) const
{
    const auto after = std::upper_bound(_firstKeys.cbegin(), _firstKeys.cend(), key);
    if (after == _firstKeys.cbegin())
        return 0;
    const size_t block = size_t(after - _firstKeys.cbegin()) - 1;
    const std::vector<quint32> &keys = _blocks[block]->keys;
    return _starts[block] + (std::lower_bound(keys.cbegin(), keys.cend(), key) - keys.cbegin());
}

PoolBlocks PoolBlocks::edited(std::vector<Edit> edits) const
{
    PoolBlocks next;
    next.reserve(_blocks.size() + edits.size() / size_t(kBlockSize) + 1);
    auto edit = edits.begin();
    const auto cut = [&next](std::vector<PoolEntry> &merged) {
        // A block that grew past twice the size is cut again; an emptied one goes.
        const size_t parts = merged.size() > size_t(2 * kBlockSize)
                                 ? (merged.size() + size_t(kBlockSize) - 1) / size_t(kBlockSize)
                                 : 1;
        for (size_t part = 0; part < parts && !merged.empty(); ++part) {
            const auto first = merged.begin() + qsizetype(merged.size() * part / parts);
            const auto last = merged.begin() + qsizetype(merged.size() * (part + 1) / parts);
            next.append(std::make_shared<const Block>(taken(first, last)));
        }
    };
    const auto insertionsAt = [&](qsizetype position, std::vector<PoolEntry> &merged) {
        bool kept = true;
        for (; edit != edits.end() && edit->position == position; ++edit) {
            if (edit->kind != Edit::Kind::remove)
                merged.push_back(std::move(edit->entry));
            kept = kept && edit->kind == Edit::Kind::insertBefore;
        }
        return kept;
    };
    for (size_t block = 0; block < _blocks.size(); ++block) {
        const bool last = block + 1 == _blocks.size();
        const qsizetype start = _starts[block];
        const qsizetype end = last ? _size : _starts[block + 1];
        if (edit == edits.end() || edit->position > end || (edit->position == end && !last)) {
            // Told by this list's directory: a kept block is not read.
            next.append(_blocks[block], end - start, _firstKeys[block]);
            continue;
        }
        const std::vector<PoolEntry> &entries = _blocks[block]->entries;
        std::vector<PoolEntry> merged;
        merged.reserve(entries.size() + 8);
        for (size_t index = 0; index < entries.size(); ++index) {
            if (insertionsAt(start + qsizetype(index), merged))
                merged.push_back(entries[index]);
        }
        if (last)
            insertionsAt(end, merged);
        cut(merged);
    }
    if (_blocks.empty()) {
        std::vector<PoolEntry> merged;
        insertionsAt(0, merged);
        cut(merged);
    }
    return next;
}

qsizetype PoolBlocks::KeyCursor::seek(quint32 key)
{
    // Matches of a common search lie close together: most seeks stay in the block of the last.
    const auto &firstKeys = _blocks._firstKeys;
    if (_block + 1 < firstKeys.size() && key >= firstKeys[_block + 1]) {
        const auto after =
            std::upper_bound(firstKeys.cbegin() + qsizetype(_block + 1), firstKeys.cend(), key);
        _block = size_t(after - firstKeys.cbegin()) - 1;
        _index = 0;
    }
    const std::vector<quint32> &keys = _blocks._blocks[_block]->keys;
    _index = size_t(std::lower_bound(keys.cbegin() + qsizetype(_index), keys.cend(), key) -
                    keys.cbegin());
    return _blocks._starts[_block] + qsizetype(_index);
}

} // namespace corvanta
