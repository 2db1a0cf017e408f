#include "core/offline/catalog_pool.h"

#include "core/offline/json_array_text.h"
#include "core/offline/letter_bits.h"
#include "core/offline/parallel_ranges.h"
#include "core/offline/pool_order.h"
#include "domain/json_reader.h"
#include "domain/product_json.h"

#include <QHash>
#include <QMap>
#include <QSet>

#include <algorithm>
#include <array>
#include <functional>
#include <limits>
#include <numeric>
#include <utility>

namespace corvanta {

namespace {

// Categories, brands, units and the store repeat across a catalogue: one copy of each is enough.
class Interned
{
public:
    void share(QString &text) { text = *_texts.insert(text); }
    void share(std::optional<QString> &text)
    {
        if (text)
            share(*text);
    }

private:
    QSet<QString> _texts;
};

// Keys of a pool's order spread over all 32 bits, with equal gaps for products that come later.
constexpr quint64 kKeySpace = quint64(1) << 32;

// The stored places after a first page's end that a refill tries one by one before it reads the
// whole pool: a lookup costs about a microsecond, a reading of a million products some ten
// milliseconds.
constexpr int kRefillTries = 512;

quint32 spreadKey(qsizetype position, qsizetype count)
{
    return quint32(quint64(position + 1) * (kKeySpace / quint64(count + 1)));
}

// Whether `a`, stored at `aSeq`, comes before `b`, stored at `bSeq`, in a pool's order.
bool comesBefore(const Product &a, qint64 aSeq, const Product &b, qint64 bSeq)
{
    return byNameThenId(a, b) || (!byNameThenId(b, a) && aSeq < bSeq);
}

// Entries taken out of their stored order lie scattered over the heap, each a trip to memory for
// the entry, one for its item and one for each text. Asked for a few places ahead, one stage at a
// time, the trips of several entries overlap instead of following one another. `entryAt(p)` gives
// the entry at place p; the places from `position` up to `end` are the ones read next.
template <typename EntryAt>
void readAhead(const EntryAt &entryAt, qsizetype position, qsizetype end)
{
    constexpr qsizetype kEntryAhead = 12;
    constexpr qsizetype kItemAhead = 8;
    constexpr qsizetype kTextsAhead = 4;
    if (position + kEntryAhead < end)
        __builtin_prefetch(entryAt(position + kEntryAhead));
    if (position + kItemAhead < end)
        __builtin_prefetch(entryAt(position + kItemAhead)->item.get());
    if (position + kTextsAhead < end) {
        const PoolEntry::Item &item = *entryAt(position + kTextsAhead)->item;
        for (const QString *text : {&item.product.id, &item.product.name, &item.product.sku})
            __builtin_prefetch(text->constData());
        if (item.product.barcode)
            __builtin_prefetch(item.product.barcode->constData());
    }
}

// `interned` shares the texts that repeat; none for a product read with them shared already.
PoolEntry entryOf(Product product, qint64 seq, quint32 key, Interned *interned)
{
    const StockFigures figures{product.stock, product.sellingPrice, product.lowStockThreshold};
    if (interned) {
        interned->share(product.storeId);
        interned->share(product.unit);
        interned->share(product.category);
        interned->share(product.brand);
    }
    PoolEntry entry{
        figures, std::make_shared<const PoolEntry::Item>(PoolEntry::Item::of(std::move(product))),
        seq,     0,
        key,     false};
    entry.letters = letter_bits::of(entry.name()) | letter_bits::of(entry.sku()) |
                    letter_bits::of(entry.barcode());
    entry.looseGood = entry.product().isLooseGood;
    entry.barcodeHasCapitals = entry.item->lower && !entry.item->lower->barcode.isNull();
    return entry;
}

GramIndex::Document documentOf(const PoolEntry &entry)
{
    return {entry.key, {entry.name(), entry.sku(), entry.barcode()}};
}

// What the till's search finds a product by, at its stored place and its position in the pool: its
// name and SKU in lower case, its barcode as stored.
FirstMatches::Document firstDocumentOf(const PoolEntry &entry, qsizetype position)
{
    return {{entry.seq, position}, {entry.name(), entry.sku(), entry.storedBarcode()}};
}

// Whether the entry holds the character in a search field; its letters say so, or rule it out.
bool entryHolds(const PoolEntry &entry, char16_t character)
{
    if (!(entry.letters & letter_bits::bitOf(character)))
        return false;
    return letter_bits::isExact(character) || entry.matchesSearch(QStringView(&character, 1));
}

// Whether an entry that the catalogue's search finds by the lower-case text is found by the till's
// too: they differ only for a barcode with capitals, whose letters the till's search compares as
// stored.
bool tillFindsToo(const PoolEntry &entry, QStringView lowerText)
{
    return !entry.barcodeHasCapitals || entry.matchesTillSearch(lowerText);
}

bool entryHoldsForTill(const PoolEntry &entry, char16_t character)
{
    return entryHolds(entry, character) && tillFindsToo(entry, QStringView(&character, 1));
}

RecentProducts::Document recentDocumentOf(const PoolEntry &entry)
{
    return {entry.key, entry.product().updatedAt, entry.product().createdAt, entry.looseGood};
}

// What a run of a pool's blocks adds to its indexes, made on one processor.
struct RangeIndex
{
    FirstMatches first;
    FirstMatches firstLoose;
    RecentProducts recent;
    qsizetype looseCount = 0;
};

// The id, or the lower-case barcode, of an entry; none when it has none.
using KeyOf = const QString *(*)(const PoolEntry &);

const QString *idOf(const PoolEntry &entry)
{
    return &entry.product().id;
}

const QString *barcodeOf(const PoolEntry &entry)
{
    return entry.item->lowerBarcode();
}

// Every holder of each key that more than one product holds, by its number in the order.
using Holders = QHash<QString, QList<quint32>>;

// The holders of the keys given again, in stored order.
Holders holdersOf(const QList<QString> &repeated, const std::vector<const PoolEntry *> &entries,
                  KeyOf keyOf)
{
    Holders holders;
    if (repeated.isEmpty())
        return holders;
    const QSet<QString> keys(repeated.cbegin(), repeated.cend());
    for (const PoolEntry *entry : entries) {
        if (const QString *key = keyOf(*entry); key && keys.contains(*key))
            holders[*key].append(entry->key);
    }
    return holders;
}

// Follows an index past the entries that left `entries` and the ones that arrived in it. A key
// whose first holder went passes to the first stored of its other holders, known without a search
// of the list.
void moveKeys(ShardedHash<QString, quint32> &index, Holders &holders, const PoolBlocks &entries,
              const std::vector<const PoolEntry *> &left,
              const std::vector<const PoolEntry *> &arrived, KeyOf keyOf)
{
    const auto seqOf = [&entries](quint32 key) { return entries.entryOfKey(key)->seq; };
    // The holders are shared with the pool this one came from: they are looked up without a
    // copy, and copied only when a key that several hold changes.
    const Holders &held = holders;
    const auto heldBy = [&held](const QString *key) {
        return key ? held.constFind(*key) : held.cend();
    };
    // The holders that went leave their lists first: the next holder is chosen among those left.
    for (const PoolEntry *entry : left) {
        if (const QString *key = keyOf(*entry); heldBy(key) != held.cend())
            holders[*key].removeOne(entry->key);
    }
    for (const PoolEntry *entry : left) {
        const QString *key = keyOf(*entry);
        if (!key)
            continue;
        if (const quint32 *holder = index.find(*key); holder && *holder == entry->key) {
            index.remove(*key);
            if (const auto others = heldBy(key); others != held.cend() && !others->isEmpty()) {
                const auto first = std::min_element(
                    others->cbegin(), others->cend(),
                    [&seqOf](quint32 a, quint32 b) { return seqOf(a) < seqOf(b); });
                index.insert(*key, *first);
            }
        }
    }
    // A key that one product holds now needs no list.
    for (const PoolEntry *entry : left) {
        const QString *key = keyOf(*entry);
        if (const auto others = heldBy(key); others != held.cend() && others->size() < 2)
            holders.remove(*key);
    }
    for (const PoolEntry *entry : arrived) {
        const QString *key = keyOf(*entry);
        if (!key)
            continue;
        quint32 *holder = index.findToChange(*key);
        if (!holder) {
            index.insert(*key, entry->key);
            continue;
        }
        QList<quint32> &all = holders[*key];
        if (all.isEmpty())
            all.append(*holder);
        all.append(entry->key);
        if (entry->seq < seqOf(*holder))
            *holder = entry->key;
    }
}

// Whether a changed product keeps its name, id, SKU and barcode, and so its place in the order and
// in every index: its entry is then replaced where it stands.
bool keepsPlace(const Product &held, const Product &changed)
{
    return held.name == changed.name && held.id == changed.id && held.sku == changed.sku &&
           held.barcode == changed.barcode;
}

} // namespace

namespace {

// One part of a decode, made on a worker thread.
struct DecodingPart
{
    DecodedProducts decoded;
    bool notJson = false;
};

// Decodes one stored element into the part; false when it is not JSON at all.
bool decodeInto(DecodingPart &part, QByteArrayView text, qint64 seq)
{
    // One bad product must not cost the till the whole offline catalogue.
    try {
        part.decoded.products.append(productFromJsonText(text));
        part.decoded.seqs.append(seq);
    } catch (const JsonSyntaxError &) {
        return false;
    } catch (const std::exception &) {
        if (!part.decoded.firstFailure)
            part.decoded.firstFailure = std::current_exception();
    }
    return true;
}

std::exception_ptr notJson()
{
    return std::make_exception_ptr(
        MalformedResponseException(QStringLiteral("a stored product is not JSON")));
}

// Decoding dominates a cold load: the elements are decoded on all processors. `decodeRange` fills
// a part; a part that is not JSON makes the whole result empty.
template <typename DecodeRange>
DecodedProducts decodeOnAllProcessors(qsizetype count, DecodeRange decodeRange)
{
    std::vector<DecodingPart> parts = mapRanges<DecodingPart>(count, decodeRange);
    DecodedProducts decoded;
    decoded.products.reserve(count);
    decoded.seqs.reserve(count);
    for (DecodingPart &part : parts) {
        if (part.notJson)
            return {};
        decoded.products.append(std::move(part.decoded.products));
        decoded.seqs.append(part.decoded.seqs);
        if (!decoded.firstFailure)
            decoded.firstFailure = part.decoded.firstFailure;
    }
    return decoded;
}

} // namespace

DecodedProducts decodeProducts(const QString &payloadJson)
{
    const QByteArray bytes = payloadJson.toUtf8();
    const std::optional<QList<QByteArrayView>> elements = jsonArrayElements(bytes);
    if (!elements)
        return {};
    return decodeOnAllProcessors(elements->size(), [&elements](IndexRange range) {
        DecodingPart part;
        for (qsizetype i = range.begin; i < range.end && !part.notJson; ++i)
            part.notJson = !decodeInto(part, elements->at(i), i);
        return part;
    });
}

DecodedProducts decodeProducts(const QList<StoredProduct> &stored)
{
    return decodeOnAllProcessors(stored.size(), [&stored](IndexRange range) {
        DecodingPart part;
        for (qsizetype i = range.begin; i < range.end; ++i) {
            const QByteArray text = stored.at(i).json.toUtf8();
            if (!decodeInto(part, text, stored.at(i).seq) && !part.decoded.firstFailure)
                part.decoded.firstFailure = notJson();
        }
        return part;
    });
}

DecodedPart decodePart(const StoredTexts &stored)
{
    DecodedPart part;
    part.entries.reserve(size_t(stored.size()));
    SharedProductTexts shared;
    for (qsizetype i = 0; i < stored.size(); ++i) {
        // One bad product must not cost the till the whole offline catalogue.
        try {
            part.entries.push_back(
                entryOf(productFromJsonText(stored.at(i), shared), stored.seqs.at(i), 0, nullptr));
        } catch (const JsonSyntaxError &) {
            if (!part.firstFailure)
                part.firstFailure = notJson();
        } catch (const std::exception &) {
            if (!part.firstFailure)
                part.firstFailure = std::current_exception();
        }
    }
    return part;
}

namespace {

// The entries of products in stored order, made on all processors.
std::vector<DecodedPart> partsOf(QList<Product> &products, const QList<qint64> &seqs)
{
    Product *const stored = products.data();
    return mapRanges<DecodedPart>(products.size(), [&](IndexRange range) {
        DecodedPart part;
        part.entries.reserve(size_t(range.end - range.begin));
        Interned interned;
        for (qsizetype i = range.begin; i < range.end; ++i)
            part.entries.push_back(entryOf(std::move(stored[i]), seqs.at(i), 0, &interned));
        return part;
    });
}

} // namespace

CatalogPool::CatalogPool(QList<Product> products)
{
    QList<qint64> seqs(products.size());
    std::iota(seqs.begin(), seqs.end(), 0);
    std::vector<DecodedPart> parts = partsOf(products, seqs);
    build(parts);
}

CatalogPool::CatalogPool(QList<Product> products, const QList<qint64> &seqs)
{
    std::vector<DecodedPart> parts = partsOf(products, seqs);
    build(parts);
}

CatalogPool::CatalogPool(std::vector<DecodedPart> parts)
{
    build(parts);
}

void CatalogPool::build(std::vector<DecodedPart> &parts)
{
    // Each entry with its place in stored order, sorted into the pool's order.
    qsizetype count = 0;
    for (const DecodedPart &part : parts)
        count += qsizetype(part.entries.size());
    std::vector<PoolOrderItem> sorted;
    sorted.reserve(size_t(count));
    for (DecodedPart &part : parts) {
        for (PoolEntry &entry : part.entries)
            sorted.push_back({entry.product().name, &entry, qsizetype(sorted.size()), 0});
    }
    sortIntoPoolOrder(sorted);

    // Blocks on all processors, each run of blocks on its own.
    using Block = PoolBlocks::Block;
    const qsizetype blockCount = (count + PoolBlocks::kBlockSize - 1) / PoolBlocks::kBlockSize;
    std::vector<std::shared_ptr<const Block>> blocks(static_cast<size_t>(blockCount));
    const auto entryInOrder = [&sorted](qsizetype position) {
        return sorted[size_t(position)].entry;
    };
    const auto build = [&](IndexRange range) {
        RangeIndex part;
        // Entries that other threads move are not read ahead.
        const qsizetype rangeEnd = std::min(count, range.end * PoolBlocks::kBlockSize);
        for (qsizetype block = range.begin; block < range.end; ++block) {
            const qsizetype first = block * PoolBlocks::kBlockSize;
            const qsizetype last = std::min(count, first + PoolBlocks::kBlockSize);
            std::vector<PoolEntry> entries;
            entries.reserve(size_t(last - first));
            for (qsizetype position = first; position < last; ++position) {
                readAhead(entryInOrder, position, rangeEnd);
                PoolEntry &entry = *entryInOrder(position);
                entry.key = spreadKey(position, count);
                entries.push_back(std::move(entry));
                const FirstMatches::Document document = firstDocumentOf(entries.back(), position);
                part.first.add(document);
                if (entries.back().looseGood) {
                    part.firstLoose.add(document);
                    ++part.looseCount;
                }
                part.recent.add(recentDocumentOf(entries.back()));
            }
            blocks[size_t(block)] = std::make_shared<const Block>(std::move(entries));
        }
        part.recent.finish();
        part.first.finish();
        part.firstLoose.finish();
        return part;
    };
    std::vector<RangeIndex> ranges = mapRanges<RangeIndex>(rangesOf(blockCount, 16), build);
    std::vector<FirstMatches> first;
    std::vector<FirstMatches> firstLoose;
    std::vector<RecentProducts> recent;
    for (RangeIndex &range : ranges) {
        first.push_back(std::move(range.first));
        firstLoose.push_back(std::move(range.firstLoose));
        recent.push_back(std::move(range.recent));
        _looseCount += range.looseCount;
    }
    ranges = {};
    // The entries live in the blocks now: what is left of the parts goes before the index's lists
    // and the key tables are made.
    parts = {};
    _recent = RecentProducts::joined(recent);
    _first = FirstMatches::joined(std::move(first));
    _firstLoose = FirstMatches::joined(std::move(firstLoose));
    const auto entryAt = [&blocks](qsizetype position) {
        return &blocks[size_t(position / PoolBlocks::kBlockSize)]
                    ->entries[size_t(position % PoolBlocks::kBlockSize)];
    };
    _grams = GramIndex::built(count, [&](qsizetype position) {
        readAhead(entryAt, position, count);
        return documentOf(*entryAt(position));
    });

    // The key tables keep the first stored holder of a key: they read the entries in stored order.
    std::vector<const PoolEntry *> byStoredPlace(static_cast<size_t>(count));
    for (qsizetype position = 0; position < count; ++position) {
        byStoredPlace[size_t(sorted[size_t(position)].storedPlace)] =
            &blocks[size_t(position / PoolBlocks::kBlockSize)]
                 ->entries[size_t(position % PoolBlocks::kBlockSize)];
    }
    sorted = {};
    _entries = PoolBlocks(std::move(blocks));
    const auto storedEntry = [&byStoredPlace](qsizetype i) { return byStoredPlace[size_t(i)]; };
    const auto entryKey = [&storedEntry](qsizetype i) { return storedEntry(i)->key; };
    // The key of each stored place, its texts read ahead.
    const auto storedKey = [&](KeyOf keyOf) {
        return [&, keyOf](qsizetype i) {
            readAhead(storedEntry, i, count);
            return keyOf(*storedEntry(i));
        };
    };
    _bySeq = ShardedHash<qint64, quint32>::build(
        count, [&](qsizetype i) { return &storedEntry(i)->seq; }, entryKey);
    QList<QString> repeated;
    _byId = ShardedHash<QString, quint32>::build(count, storedKey(idOf), entryKey, &repeated);
    _idHolders = holdersOf(repeated, byStoredPlace, idOf);
    repeated.clear();
    _byBarcode =
        ShardedHash<QString, quint32>::build(count, storedKey(barcodeOf), entryKey, &repeated);
    _barcodeHolders = holdersOf(repeated, byStoredPlace, barcodeOf);
}

const PoolEntry *CatalogPool::entryOfSeq(qint64 seq) const
{
    const quint32 *key = _bySeq.find(seq);
    return key ? _entries.entryOfKey(*key) : nullptr;
}

const Product &CatalogPool::productOfKey(quint32 key) const
{
    return _entries.entryOfKey(key)->product();
}

qsizetype CatalogPool::positionOf(const QString &id) const
{
    const quint32 *key = _byId.find(id);
    return key ? _entries.positionOfKey(*key) : -1;
}

CatalogPool CatalogPool::rebuiltWith(const CatalogPool &base, const QList<PoolChange> &changes)
{
    QMap<qint64, const Product *> stored;
    base._entries.forEachFrom(0, [&stored](qsizetype, const PoolEntry &entry) {
        stored.insert(entry.seq, &entry.product());
        return true;
    });
    for (const PoolChange &change : changes) {
        if (change.product)
            stored.insert(change.seq, &*change.product);
        else
            stored.remove(change.seq);
    }
    QList<Product> products;
    products.reserve(stored.size());
    for (const Product *product : std::as_const(stored))
        products.append(*product);
    return CatalogPool(std::move(products), stored.keys());
}

CatalogPool CatalogPool::withChanges(const QList<PoolChange> &changes) const
{
    return withChanges(changes, true);
}

CatalogPool CatalogPool::withChanges(const QList<PoolChange> &changes, bool mayRespread) const
{
    // The last change of a stored place counts. A change that keeps its product's place replaces
    // its entry; any other leaves the old place and arrives at its new one.
    QHash<qint64, const std::optional<Product> *> latest;
    for (const PoolChange &change : changes)
        latest.insert(change.seq, &change.product);
    std::vector<PoolBlocks::Edit> edits;
    std::vector<const PoolEntry *> left;
    std::vector<qsizetype> leftPositions;
    std::vector<std::pair<qint64, const Product *>> arriving;
    // Loose goods that became others in place, or others that became loose goods.
    qsizetype looseChange = 0;
    // What changed of the products most recently updated and created.
    std::vector<RecentProducts::Document> recentLeft;
    std::vector<RecentProducts::Document> recentArrived;
    Interned interned;
    for (auto it = latest.cbegin(); it != latest.cend(); ++it) {
        const std::optional<Product> &product = **it;
        const PoolEntry *held = entryOfSeq(it.key());
        const qsizetype position = held ? _entries.positionOfKey(held->key) : -1;
        if (held && product && keepsPlace(held->product(), *product)) {
            looseChange += int(product->isLooseGood) - int(held->looseGood);
            PoolEntry replacement = entryOf(*product, it.key(), held->key, &interned);
            recentLeft.push_back(recentDocumentOf(*held));
            recentArrived.push_back(recentDocumentOf(replacement));
            edits.push_back({position, PoolBlocks::Edit::Kind::replace, std::move(replacement)});
            continue;
        }
        if (held) {
            edits.push_back({position, PoolBlocks::Edit::Kind::remove, {}});
            left.push_back(held);
            leftPositions.push_back(position);
        }
        if (product)
            arriving.emplace_back(it.key(), &*product);
    }
    std::sort(leftPositions.begin(), leftPositions.end());
    std::sort(arriving.begin(), arriving.end(), [](const auto &a, const auto &b) {
        return comesBefore(*a.second, a.first, *b.second, b.first);
    });

    // Each arrival takes a key between its kept neighbours; those that share both neighbours
    // share out the gap evenly.
    const auto leaves = [&leftPositions](qsizetype position) {
        return std::binary_search(leftPositions.cbegin(), leftPositions.cend(), position);
    };
    const auto keyAt = [this](qsizetype position) -> quint64 {
        return position < 0 ? 0 : position < size() ? _entries.entry(position).key : kKeySpace;
    };
    // The first position in this pool that an arriving product comes before.
    const auto placeOf = [this](qint64 seq, const Product &product) {
        qsizetype low = 0;
        qsizetype high = size();
        while (low < high) {
            const qsizetype middle = low + (high - low) / 2;
            const PoolEntry &entry = _entries.entry(middle);
            if (comesBefore(entry.product(), entry.seq, product, seq))
                low = middle + 1;
            else
                high = middle;
        }
        return low;
    };
    std::vector<PoolEntry> arrivals;
    arrivals.reserve(arriving.size());
    std::vector<KeyGap> gaps;
    std::vector<KeyGap> tight;
    for (size_t first = 0; first < arriving.size();) {
        const qsizetype place = placeOf(arriving[first].first, *arriving[first].second);
        qsizetype before = place - 1;
        while (before >= 0 && leaves(before))
            --before;
        qsizetype after = place;
        while (after < size() && leaves(after))
            ++after;
        // Later arrivals share the gap while they come before its upper neighbour.
        size_t last = first + 1;
        while (last < arriving.size() &&
               (after == size() || comesBefore(*arriving[last].second, arriving[last].first,
                                               _entries.at(after), _entries.entry(after).seq)))
            ++last;
        const quint64 low = keyAt(before);
        const quint64 gap = keyAt(after) - low;
        const quint64 count = last - first;
        gaps.push_back({before, after, qsizetype(count)});
        if (gap <= count) {
            // Numbered again below, before any arrival takes a number.
            tight.push_back(gaps.back());
            first = last;
            continue;
        }
        for (size_t i = first; i < last; ++i) {
            const quint32 key = quint32(low + gap * (i - first + 1) / (count + 1));
            arrivals.push_back(entryOf(*arriving[i].second, arriving[i].first, key, &interned));
            // Before the kept neighbour: the leaving ones between go anyway.
            edits.push_back({after, PoolBlocks::Edit::Kind::insertBefore, arrivals.back()});
        }
        first = last;
    }
    if (!tight.empty()) {
        // The numbers between some neighbours ran out: the entries around them are spread over
        // a wider stretch of numbers, and the changes made to that pool, where they fit.
        const std::vector<KeyWindow> windows =
            mayRespread ? respreadWindows(gaps, tight) : std::vector<KeyWindow>();
        if (windows.empty())
            return rebuiltWith(*this, changes);
        const CatalogPool respread = respreadIn(windows, gaps);
        return respread.withChanges(changes, false);
    }
    for (const PoolEntry *entry : left)
        recentLeft.push_back(recentDocumentOf(*entry));
    for (const PoolEntry &entry : arrivals)
        recentArrived.push_back(recentDocumentOf(entry));
    CatalogPool next = changedBy(std::move(edits), left, arrivals);
    next._looseCount += looseChange;
    next._recent = _recent.changed(
        recentLeft, recentArrived,
        [&next](RecentProducts::Time time, bool looseOnly, const RecentProducts::Item &bound,
                qsizetype wanted) { return next.recentAfter(time, looseOnly, bound, wanted); });
    return next;
}

std::vector<CatalogPool::KeyWindow>
CatalogPool::respreadWindows(const std::vector<KeyGap> &gaps,
                             const std::vector<KeyGap> &tight) const
{
    const auto keyAt = [this](qsizetype position) -> quint64 {
        return position < 0 ? 0 : position < size() ? _entries.entry(position).key : kKeySpace;
    };
    qsizetype arriving = 0;
    for (const KeyGap &gap : gaps)
        arriving += gap.arrivals;
    // Half the room a pool of this size has on average between neighbours: a window is widened
    // until it leaves that much around each entry, so that arrivals there fit for a long while.
    const quint64 wanted = std::max<quint64>(2, kKeySpace / quint64(size() + arriving + 1) / 2);
    const auto roomy = [&](const KeyWindow &window) {
        qsizetype members = window.after - window.before - 1;
        for (const KeyGap &gap : gaps) {
            if (gap.before >= window.before && gap.after <= window.after)
                members += gap.arrivals;
        }
        return (keyAt(window.after) - keyAt(window.before)) / quint64(members + 1) >= wanted;
    };
    std::vector<KeyWindow> windows;
    for (const KeyGap &gap : tight) {
        if (!windows.empty() && gap.after <= windows.back().after)
            continue;
        KeyWindow window{gap.before, gap.after};
        for (qsizetype reach = 8;; reach *= 2) {
            // A window ends between gaps: the arrivals of a gap get their room on one side.
            for (const KeyGap &other : gaps) {
                if (other.before < window.before && window.before < other.after)
                    window.before = other.before;
                if (other.before < window.after && window.after < other.after)
                    window.after = other.after;
            }
            // Windows that meet are one: their entries are numbered together. A window widened
            // past the one before may reach those before it too, whose entries would otherwise be
            // numbered twice.
            while (!windows.empty() && window.before < windows.back().after) {
                window.before = std::min(window.before, windows.back().before);
                windows.pop_back();
            }
            if (roomy(window))
                break;
            // Only a pool with about as many entries as numbers has no room anywhere.
            if (window.before < 0 && window.after >= size())
                return {};
            window.before = std::max<qsizetype>(-1, window.before - reach);
            window.after = std::min(size(), window.after + reach);
        }
        windows.push_back(window);
    }
    return windows;
}

CatalogPool CatalogPool::respreadIn(const std::vector<KeyWindow> &windows,
                                    const std::vector<KeyGap> &gaps) const
{
    const auto keyAt = [this](qsizetype position) -> quint64 {
        return position < 0 ? 0 : position < size() ? _entries.entry(position).key : kKeySpace;
    };
    std::vector<PoolBlocks::Edit> edits;
    std::vector<const PoolEntry *> left;
    std::vector<PoolEntry> moved;
    for (const KeyWindow &window : windows) {
        // Every entry of the window and a place for each arrival that lands in it, evenly spaced.
        std::vector<const KeyGap *> inside;
        qsizetype members = window.after - window.before - 1;
        for (const KeyGap &gap : gaps) {
            if (gap.before >= window.before && gap.after <= window.after) {
                inside.push_back(&gap);
                members += gap.arrivals;
            }
        }
        const quint64 low = keyAt(window.before);
        const quint64 room = keyAt(window.after) - low;
        auto nextGap = inside.cbegin();
        qsizetype slot = 0;
        for (qsizetype position = window.before + 1; position < window.after; ++position) {
            // Arrivals go before the kept entry that follows them.
            for (; nextGap != inside.cend() && (*nextGap)->after <= position; ++nextGap)
                slot += (*nextGap)->arrivals;
            const PoolEntry &entry = _entries.entry(position);
            PoolEntry renumbered = entry;
            renumbered.key = quint32(low + room * quint64(slot + 1) / quint64(members + 1));
            ++slot;
            edits.push_back({position, PoolBlocks::Edit::Kind::replace, renumbered});
            left.push_back(&entry);
            moved.push_back(std::move(renumbered));
        }
    }
    // To the indexes, each entry left with its old number and came with its new one.
    CatalogPool next = changedBy(std::move(edits), left, moved);
    std::vector<RecentProducts::Document> recentLeft;
    std::vector<RecentProducts::Document> recentArrived;
    recentLeft.reserve(left.size());
    recentArrived.reserve(moved.size());
    for (const PoolEntry *entry : left)
        recentLeft.push_back(recentDocumentOf(*entry));
    for (const PoolEntry &entry : moved)
        recentArrived.push_back(recentDocumentOf(entry));
    next._recent = _recent.changed(
        recentLeft, recentArrived,
        [&next](RecentProducts::Time time, bool looseOnly, const RecentProducts::Item &bound,
                qsizetype wanted) { return next.recentAfter(time, looseOnly, bound, wanted); });
    return next;
}

CatalogPool CatalogPool::changedBy(std::vector<PoolBlocks::Edit> edits,
                                   const std::vector<const PoolEntry *> &left,
                                   const std::vector<PoolEntry> &arrivals) const
{
    // Insertions at a position come before the replacement or removal of the entry there.
    std::stable_sort(edits.begin(), edits.end(), [](const auto &a, const auto &b) {
        const bool aInserts = a.kind == PoolBlocks::Edit::Kind::insertBefore;
        const bool bInserts = b.kind == PoolBlocks::Edit::Kind::insertBefore;
        return a.position != b.position ? a.position < b.position : aInserts && !bInserts;
    });
    FirstMatches::Moves moves;
    for (const PoolBlocks::Edit &edit : edits) {
        if (edit.kind == PoolBlocks::Edit::Kind::insertBefore)
            moves.arrivedBefore.push_back(edit.position);
        else if (edit.kind == PoolBlocks::Edit::Kind::remove)
            moves.left.push_back(edit.position);
    }
    CatalogPool next;
    next._entries = _entries.edited(std::move(edits));
    next._bySeq = _bySeq;
    GramIndex::Change grams;
    for (const PoolEntry *entry : left) {
        next._bySeq.remove(entry->seq);
        grams.left.push_back(documentOf(*entry));
    }
    std::vector<const PoolEntry *> arrived;
    for (const PoolEntry &entry : arrivals) {
        next._bySeq.insert(entry.seq, entry.key);
        grams.arrived.push_back(documentOf(entry));
        arrived.push_back(&entry);
    }
    next._grams = _grams.changed(grams);
    // Replaced entries keep their fields: only those that left or arrived change a first page.
    std::array<std::vector<FirstMatches::Document>, 2> firstLeft;
    std::array<std::vector<FirstMatches::Document>, 2> firstArrived;
    next._looseCount = _looseCount;
    for (const PoolEntry *entry : left) {
        // Gone from the pages, so no position is asked of it.
        firstLeft[0].push_back(firstDocumentOf(*entry, -1));
        if (entry->looseGood) {
            firstLeft[1].push_back(firstLeft[0].back());
            --next._looseCount;
        }
    }
    for (const PoolEntry &entry : arrivals) {
        firstArrived[0].push_back(firstDocumentOf(entry, next._entries.positionOfKey(entry.key)));
        if (entry.looseGood) {
            firstArrived[1].push_back(firstArrived[0].back());
            ++next._looseCount;
        }
    }
    for (const bool looseOnly : {false, true}) {
        const auto refill = [&next, looseOnly](const std::vector<FirstMatches::Want> &wants) {
            return next.holdersAfter(wants, looseOnly);
        };
        const FirstMatches &held = looseOnly ? _firstLoose : _first;
        (looseOnly ? next._firstLoose : next._first) =
            held.changed(firstLeft[looseOnly], firstArrived[looseOnly], refill, moves);
    }
    next._byId = _byId;
    next._idHolders = _idHolders;
    moveKeys(next._byId, next._idHolders, next._entries, left, arrived, idOf);
    next._byBarcode = _byBarcode;
    next._barcodeHolders = _barcodeHolders;
    moveKeys(next._byBarcode, next._barcodeHolders, next._entries, left, arrived, barcodeOf);
    return next;
}

std::shared_ptr<const CatalogPool> CatalogPool::empty()
{
    static const auto none = std::make_shared<const CatalogPool>(QList<Product>());
    return none;
}

void CatalogPool::forEachMatch(const QString &lowerText,
                               const std::function<bool(qsizetype, const PoolEntry &)> &visit) const
{
    if (isEmpty())
        return;
    if (lowerText.size() < 2) {
        // A single character narrows nothing through the index: every product's letters are read,
        // and its text only when they cannot tell.
        const char16_t character = lowerText.isEmpty() ? 0 : lowerText.at(0).unicode();
        _entries.forEachFrom(0, [&](qsizetype position, const PoolEntry &entry) {
            return (!lowerText.isEmpty() && !entryHolds(entry, character)) ||
                   visit(position, entry);
        });
        return;
    }
    // A common search has a match in every few products: reading each one's text again to confirm
    // what its one gram already says would cost a trip to memory per match.
    const bool confirm = !GramIndex::candidatesMatch(lowerText);
    PoolBlocks::KeyCursor cursor(_entries);
    _grams.forEachCandidate(lowerText, 0, [&](quint32 key) {
        const qsizetype position = cursor.seek(key);
        const PoolEntry &entry = cursor.entry();
        return (confirm && !entry.matchesSearch(lowerText)) || visit(position, entry);
    });
}

std::vector<RecentProducts::Item> CatalogPool::recentAfter(RecentProducts::Time time,
                                                           bool looseOnly,
                                                           const RecentProducts::Item &bound,
                                                           qsizetype wanted) const
{
    // The first `wanted` after the bound, kept as a heap with the last of them on top.
    std::vector<RecentProducts::Item> found;
    _entries.forEachFrom(0, [&](qsizetype, const PoolEntry &entry) {
        if (looseOnly && !entry.looseGood)
            return true;
        const Product &product = entry.product();
        const RecentProducts::Item item{time == RecentProducts::Time::updated ? product.updatedAt
                                                                              : product.createdAt,
                                        entry.key};
        if (!RecentProducts::before(bound, item))
            return true;
        if (qsizetype(found.size()) < wanted) {
            found.push_back(item);
            std::push_heap(found.begin(), found.end(), RecentProducts::before);
        } else if (!found.empty() && RecentProducts::before(item, found.front())) {
            std::pop_heap(found.begin(), found.end(), RecentProducts::before);
            found.back() = item;
            std::push_heap(found.begin(), found.end(), RecentProducts::before);
        }
        return true;
    });
    std::sort_heap(found.begin(), found.end(), RecentProducts::before);
    return found;
}

std::vector<std::vector<FirstMatches::Holder>>
CatalogPool::holdersAfter(const std::vector<FirstMatches::Want> &wants, bool looseOnly) const
{
    using Holder = FirstMatches::Holder;
    const auto holds = [looseOnly](const PoolEntry &entry, char16_t character) {
        return (!looseOnly || entry.looseGood) && entryHoldsForTill(entry, character);
    };
    std::vector<std::vector<Holder>> found(wants.size());
    // Stored places follow one another with few gaps, and a page's character is most often held
    // by many products: the places after the bound are tried first, a few hundred of them, before
    // the whole pool is read.
    struct Open
    {
        size_t want = 0;
        qint64 after = 0;
    };
    std::vector<Open> open;
    for (size_t i = 0; i < wants.size(); ++i) {
        const FirstMatches::Want &want = wants[i];
        qint64 seq = want.after;
        for (int tried = 0; tried < kRefillTries && qsizetype(found[i].size()) < want.wanted;
             ++tried) {
            ++seq;
            const quint32 *key = _bySeq.find(seq);
            if (!key)
                continue;
            const PoolBlocks::KeyPlace held = _entries.placeOfKey(*key);
            if (holds(*held.entry, want.character))
                found[i].push_back({seq, held.position});
        }
        if (qsizetype(found[i].size()) < want.wanted)
            open.push_back({i, seq});
    }
    if (open.empty())
        return found;
    // The rest in one reading of the pool: for each want, the first it lacks after the places
    // tried, kept as a heap with the last on top.
    std::vector<std::vector<Holder>> heaps(open.size());
    _entries.forEachFrom(0, [&](qsizetype position, const PoolEntry &entry) {
        for (size_t i = 0; i < open.size(); ++i) {
            const FirstMatches::Want &want = wants[open[i].want];
            if (entry.seq <= open[i].after || !holds(entry, want.character))
                continue;
            std::vector<Holder> &heap = heaps[i];
            const Holder holder{entry.seq, position};
            const qsizetype lacking = want.wanted - qsizetype(found[open[i].want].size());
            if (qsizetype(heap.size()) < lacking) {
                heap.push_back(holder);
                std::push_heap(heap.begin(), heap.end());
            } else if (holder < heap.front()) {
                std::pop_heap(heap.begin(), heap.end());
                heap.back() = holder;
                std::push_heap(heap.begin(), heap.end());
            }
        }
        return true;
    });
    for (size_t i = 0; i < open.size(); ++i) {
        std::sort_heap(heaps[i].begin(), heaps[i].end());
        std::vector<Holder> &page = found[open[i].want];
        page.insert(page.end(), heaps[i].cbegin(), heaps[i].cend());
    }
    return found;
}

void CatalogPool::forEachMatching(
    const QString &search, const std::function<bool(qsizetype, const PoolEntry &)> &visit) const
{
    forEachMatch(searchKey(search), visit);
}

CatalogPage CatalogPool::query(const CatalogQuery &query) const
{
    CatalogPage page;
    QList<qsizetype> left;
    forEachMatch(searchKey(query.search), [&](qsizetype position, const PoolEntry &entry) {
        const Product &product = entry.product();
        if (passesFlagFilters(product, query)) {
            page.meta.count(product);
            if (passesStockFilter(product, query.stockStatus))
                left.append(position);
        }
        return true;
    });
    const PageWindow window(left.size(), query.limit, query.page);
    page.items.reserve(window.count);
    for (qsizetype i = window.offset; i < window.offset + window.count; ++i)
        page.items.append(_entries.at(left.at(i)));
    page.total = left.size();
    page.totalPages = window.totalPages;
    return page;
}

QList<qsizetype> CatalogPool::matchingPositions(const QString &search, bool looseOnly,
                                                std::stop_token stop) const
{
    const QString text = search.toLower();
    if (text.isEmpty())
        return {};
    // Found in the pool's order through its indexes, then put in stored order.
    struct Match
    {
        qint64 seq = 0;
        qsizetype position = 0;
    };
    std::vector<Match> matches;
    forEachMatch(text, [&](qsizetype position, const PoolEntry &entry) {
        if ((!looseOnly || entry.looseGood) && tillFindsToo(entry, text))
            matches.push_back({entry.seq, position});
        return !stop.stop_requested();
    });
    std::sort(matches.begin(), matches.end(),
              [](const Match &a, const Match &b) { return a.seq < b.seq; });
    QList<qsizetype> positions;
    positions.reserve(qsizetype(matches.size()));
    for (const Match &match : matches)
        positions.append(match.position);
    return positions;
}

CatalogPool::FirstPage CatalogPool::firstMatches(const QString &search, bool looseOnly,
                                                 qsizetype count) const
{
    const QString text = search.toLower();
    FirstPage first;
    if (text.isEmpty()) {
        first.complete = true;
        return first;
    }
    // Every match holds each character of the text: among the first holders of one of them are the
    // first matches, up to that page's last holder. The page that reaches furthest is read.
    const FirstMatches &pages = looseOnly ? _firstLoose : _first;
    const auto reach = [](const FirstMatches::Page *page) {
        return page->complete ? std::numeric_limits<qint64>::max() : page->holders.back().number;
    };
    const FirstMatches::Page *page = nullptr;
    for (const QChar character : text) {
        const FirstMatches::Page *candidate = pages.find(character.unicode());
        if (!candidate) {
            first.complete = true;
            return first;
        }
        if (!page || reach(candidate) > reach(page))
            page = candidate;
    }
    // A page lists only holders, so a text of one character needs no other check.
    const bool confirm = text.size() > 1;
    for (const FirstMatches::Holder &holder : page->holders) {
        if (confirm && !_entries.entry(holder.position).matchesTillSearch(text))
            continue;
        if (first.positions.size() == count)
            return first;
        first.positions.append(holder.position);
    }
    first.complete = page->complete;
    return first;
}

QList<Product> CatalogPool::search(const QString &text, int count) const
{
    QList<Product> found;
    if (count <= 0)
        return found;
    forEachMatch(searchKey(text), [&](qsizetype, const PoolEntry &entry) {
        found.append(entry.product());
        return found.size() < count;
    });
    return found;
}

std::optional<Product> CatalogPool::byId(const QString &id) const
{
    const quint32 *key = _byId.find(id);
    return key ? std::optional(productOfKey(*key)) : std::nullopt;
}

std::optional<Product> CatalogPool::byBarcode(const QString &code) const
{
    const QString wanted = code.toLower();
    const quint32 *key = wanted.isEmpty() ? nullptr : _byBarcode.find(wanted);
    return key ? std::optional(productOfKey(*key)) : std::nullopt;
}

QList<SmartSuggestion> CatalogPool::rankSmartSuggestions(const QString &code) const
{
    // The pool is in name order, so the first of each bucket in it are the first by bucket, then
    // name; no bucket needs more than the whole list keeps.
    std::array<QList<const Product *>, 3> buckets;
    _entries.forEachFrom(0, [&buckets](qsizetype, const PoolEntry &entry) {
        QList<const Product *> &bucket = buckets.at(size_t(stockBucket(entry.product())));
        if (bucket.size() < kMaxSuggestions)
            bucket.append(&entry.product());
        return buckets.front().size() < kMaxSuggestions;
    });
    QList<const Product *> ranked;
    for (const auto &bucket : buckets)
        ranked.append(bucket);
    ranked.resize(std::min<qsizetype>(ranked.size(), kMaxSuggestions));
    return finishRanking(std::move(ranked), code);
}

QList<SmartSuggestion> CatalogPool::searchSmartSuggestions(const QString &text) const
{
    const QString lowerText = searchKey(text);
    QList<const Product *> matching;
    _entries.forEachFrom(0, [&](qsizetype, const PoolEntry &entry) {
        if (entry.matchesSuggestion(lowerText))
            matching.append(&entry.product());
        return matching.size() < kMaxSuggestions;
    });
    return toSuggestions(matching);
}

} // namespace corvanta
