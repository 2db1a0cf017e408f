#include "core/offline/catalog_pool.h"

#include "core/offline/json_array_text.h"
#include "core/offline/parallel_ranges.h"
#include "domain/json_reader.h"

#include <QSet>

#include <algorithm>
#include <array>
#include <functional>
#include <numeric>
#include <utility>

namespace corvanta {

namespace {

// Categories and brands repeat across a catalogue: one copy of each is enough.
class Interned
{
public:
    void share(std::optional<QString> &text)
    {
        if (text)
            *text = *_texts.insert(*text);
    }

private:
    QSet<QString> _texts;
};

// Keeps the position of the first stored holder of each key; the positions come in stored order.
void keepFirst(QHash<QString, qsizetype> &index, QSet<QString> &shared, const QString &key,
               qsizetype position)
{
    if (index.constFind(key) == index.constEnd())
        index.insert(key, position);
    else
        shared.insert(key);
}

// Whether `a`, stored at `aSeq`, comes before `b`, stored at `bSeq`, in a pool's order.
bool comesBefore(const Product &a, qint64 aSeq, const Product &b, qint64 bSeq)
{
    return byNameThenId(a, b) || (!byNameThenId(b, a) && aSeq < bSeq);
}

// The id, or the lower-case barcode, of the product at a position; none when it has none.
using KeyAt = std::function<const QString *(qsizetype)>;

// Follows the products of a pool changed into another: `moved` gives the new position of each
// old one (-1 for one that went), `left` the old positions that went and `arrived` the new
// positions of the products that came, `seqs` the new stored places.
struct KeyMoves
{
    const std::vector<qint64> &moved;
    const QList<qsizetype> &left;
    const QList<qsizetype> &arrived;
    const QList<qint64> &seqs;
    qsizetype count;
};

void moveKeys(QHash<QString, qsizetype> &index, QSet<QString> &shared, const KeyMoves &moves,
              const KeyAt &oldKey, const KeyAt &newKey)
{
    QSet<QString> lost;
    for (const qsizetype old : moves.left) {
        const QString *key = oldKey(old);
        if (key && index.value(*key, -1) == old) {
            index.remove(*key);
            lost.insert(*key);
        }
    }
    for (qsizetype &position : index)
        position = moves.moved[size_t(position)];
    // Another holder of a key whose first holder went takes its place; a search of the list, only
    // for a key that more than one product held.
    for (const QString &key : std::as_const(lost)) {
        if (!shared.contains(key))
            continue;
        QList<qsizetype> holders;
        for (qsizetype position = 0; position < moves.count; ++position) {
            if (const QString *held = newKey(position); held && *held == key)
                holders.append(position);
        }
        if (holders.size() < 2)
            shared.remove(key);
        if (!holders.isEmpty()) {
            index.insert(key, *std::min_element(holders.begin(), holders.end(),
                                                [&moves](qsizetype a, qsizetype b) {
                                                    return moves.seqs.at(a) < moves.seqs.at(b);
                                                }));
        }
    }
    for (const qsizetype position : moves.arrived) {
        const QString *key = newKey(position);
        if (!key)
            continue;
        const auto found = index.find(*key);
        if (found == index.end()) {
            index.insert(*key, position);
        } else if (*found != position) {
            shared.insert(*key);
            if (moves.seqs.at(position) < moves.seqs.at(*found))
                *found = position;
        }
    }
}

} // namespace

namespace {

// One part of a decode, made on a worker thread.
struct DecodedPart
{
    DecodedProducts decoded;
    bool notJson = false;
};

// Decodes one stored element into the part; false when it is not JSON at all.
bool decodeInto(DecodedPart &part, QByteArrayView text, qint64 seq)
{
    JsonValue element;
    try {
        element = parseJson(QByteArray::fromRawData(text.data(), text.size()));
    } catch (const JsonSyntaxError &) {
        return false;
    }
    // One bad product must not cost the till the whole offline catalogue.
    try {
        if (!element.isMap())
            throw MalformedResponseException(QStringLiteral("a stored product is not an object"));
        part.decoded.products.append(Product::fromJson(element.toMap()));
        part.decoded.seqs.append(seq);
    } catch (const std::exception &) {
        if (!part.decoded.firstFailure)
            part.decoded.firstFailure = std::current_exception();
    }
    return true;
}

// Decoding dominates a cold load: the elements are decoded on all processors. `decodeRange` fills
// a part; a part that is not JSON makes the whole result empty.
template <typename DecodeRange>
DecodedProducts decodeOnAllProcessors(qsizetype count, DecodeRange decodeRange)
{
    std::vector<DecodedPart> parts = mapRanges<DecodedPart>(count, decodeRange);
    DecodedProducts decoded;
    decoded.products.reserve(count);
    decoded.seqs.reserve(count);
    for (DecodedPart &part : parts) {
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
        DecodedPart part;
        for (qsizetype i = range.begin; i < range.end && !part.notJson; ++i)
            part.notJson = !decodeInto(part, elements->at(i), i);
        return part;
    });
}

DecodedProducts decodeProducts(const QList<StoredProduct> &stored)
{
    return decodeOnAllProcessors(stored.size(), [&stored](IndexRange range) {
        DecodedPart part;
        for (qsizetype i = range.begin; i < range.end; ++i) {
            const QByteArray text = stored.at(i).json.toUtf8();
            if (!decodeInto(part, text, stored.at(i).seq) && !part.decoded.firstFailure) {
                part.decoded.firstFailure = std::make_exception_ptr(
                    MalformedResponseException(QStringLiteral("a stored product is not JSON")));
            }
        }
        return part;
    });
}

CatalogPool::CatalogPool(QList<Product> products)
{
    QList<qint64> seqs(products.size());
    std::iota(seqs.begin(), seqs.end(), 0);
    build(products, seqs);
}

CatalogPool::CatalogPool(QList<Product> products, const QList<qint64> &seqs)
{
    build(products, seqs);
}

void CatalogPool::build(QList<Product> &products, const QList<qint64> &seqs)
{
    QList<qsizetype> order(products.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&products](qsizetype a, qsizetype b) {
        return byNameThenId(products.at(a), products.at(b));
    });
    QList<qsizetype> positionOf(products.size());
    _sorted.reserve(products.size());
    _seqs.reserve(products.size());
    _bySeq.reserve(products.size());
    _byId.reserve(products.size());
    _byBarcode.reserve(products.size());
    for (qsizetype position = 0; position < order.size(); ++position) {
        const qsizetype stored = order.at(position);
        positionOf[stored] = position;
        _sorted.append(std::move(products[stored]));
        _seqs.append(seqs.at(stored));
        _bySeq.insert(seqs.at(stored), position);
    }

    // Lower-case fields and grams on all processors, each part of the sorted list on its own.
    _fields.resize(_sorted.size());
    SearchFields *const allFields = _fields.data();
    const auto build = [this, allFields](IndexRange range) {
        GramIndex part;
        Interned interned;
        for (qsizetype position = range.begin; position < range.end; ++position) {
            SearchFields &fields = allFields[position];
            fields = SearchFields::of(_sorted.at(position));
            interned.share(fields.category);
            interned.share(fields.brand);
            part.add(quint32(position),
                     {fields.name, fields.sku,
                      fields.barcode ? QStringView(*fields.barcode) : QStringView()});
        }
        return part;
    };
    for (GramIndex &part : mapRanges<GramIndex>(_sorted.size(), build))
        _grams.append(std::move(part));

    for (qsizetype stored = 0; stored < positionOf.size(); ++stored) {
        const qsizetype position = positionOf.at(stored);
        keepFirst(_byId, _sharedIds, _sorted.at(position).id, position);
        if (const auto &barcode = _fields.at(position).barcode)
            keepFirst(_byBarcode, _sharedBarcodes, *barcode, position);
    }
}

bool CatalogPool::keepsItsPlace(const PoolChange &change) const
{
    const qsizetype position = _bySeq.value(change.seq, -1);
    if (position < 0 || !change.product)
        return false;
    const Product &held = _sorted.at(position);
    const Product &changed = *change.product;
    return held.name == changed.name && held.id == changed.id && held.sku == changed.sku &&
           held.barcode == changed.barcode;
}

bool CatalogPool::applyInPlace(const QList<PoolChange> &changes)
{
    for (const PoolChange &change : changes) {
        if (!keepsItsPlace(change))
            return false;
    }
    // Same place in the order and in every index: only the products and their other fields.
    for (const PoolChange &change : changes) {
        const qsizetype position = _bySeq.value(change.seq);
        _sorted[position] = *change.product;
        _fields[position] = SearchFields::of(*change.product);
    }
    return true;
}

CatalogPool CatalogPool::withChanges(const QList<PoolChange> &changes) const
{
    // The last change of a stored place counts; a changed product leaves its place and arrives
    // at its new one.
    QHash<qint64, const std::optional<Product> *> latest;
    for (const PoolChange &change : changes)
        latest.insert(change.seq, &change.product);
    std::vector<bool> leaves(size_t(_sorted.size()), false);
    QList<qsizetype> left;
    std::vector<std::pair<qint64, const Product *>> arriving;
    for (auto it = latest.cbegin(); it != latest.cend(); ++it) {
        if (const qsizetype position = _bySeq.value(it.key(), -1); position >= 0) {
            leaves[size_t(position)] = true;
            left.append(position);
        }
        if (const std::optional<Product> &product = **it)
            arriving.emplace_back(it.key(), &*product);
    }
    std::sort(arriving.begin(), arriving.end(), [](const auto &a, const auto &b) {
        return comesBefore(*a.second, a.first, *b.second, b.first);
    });

    CatalogPool next;
    const qsizetype count = _sorted.size() - left.size() + qsizetype(arriving.size());
    next._sorted.reserve(count);
    next._fields.reserve(count);
    next._seqs.reserve(count);
    std::vector<qint64> moved(size_t(_sorted.size()), -1);
    QList<qsizetype> arrived;
    auto arrival = arriving.cbegin();
    for (qsizetype old = 0; old <= _sorted.size(); ++old) {
        const bool end = old == _sorted.size();
        if (!end && leaves[size_t(old)])
            continue;
        for (; arrival != arriving.cend() && (end || comesBefore(*arrival->second, arrival->first,
                                                                 _sorted.at(old), _seqs.at(old)));
             ++arrival) {
            arrived.append(next._sorted.size());
            next._sorted.append(*arrival->second);
            next._fields.append(SearchFields::of(*arrival->second));
            next._seqs.append(arrival->first);
        }
        if (end)
            break;
        moved[size_t(old)] = next._sorted.size();
        next._sorted.append(_sorted.at(old));
        next._fields.append(_fields.at(old));
        next._seqs.append(_seqs.at(old));
    }

    next._grams = _grams.renumbered(moved);
    for (const qsizetype position : arrived) {
        const SearchFields &fields = next._fields.at(position);
        next._grams.insert(quint32(position),
                           {fields.name, fields.sku,
                            fields.barcode ? QStringView(*fields.barcode) : QStringView()});
    }
    next._bySeq = _bySeq;
    for (const qsizetype old : left)
        next._bySeq.remove(_seqs.at(old));
    for (qsizetype &position : next._bySeq)
        position = moved[size_t(position)];
    for (const qsizetype position : arrived)
        next._bySeq.insert(next._seqs.at(position), position);
    next.reindexKeys(*this, moved, left, arrived);
    return next;
}

void CatalogPool::reindexKeys(const CatalogPool &before, const std::vector<qint64> &moved,
                              const QList<qsizetype> &left, const QList<qsizetype> &arrived)
{
    const KeyMoves moves{moved, left, arrived, _seqs, _sorted.size()};
    _byId = before._byId;
    _sharedIds = before._sharedIds;
    moveKeys(
        _byId, _sharedIds, moves, [&before](qsizetype old) { return &before._sorted.at(old).id; },
        [this](qsizetype position) { return &_sorted.at(position).id; });
    const auto barcodeOf = [](const CatalogPool &pool) {
        return [&pool](qsizetype position) -> const QString * {
            const auto &barcode = pool._fields.at(position).barcode;
            return barcode ? &*barcode : nullptr;
        };
    };
    _byBarcode = before._byBarcode;
    _sharedBarcodes = before._sharedBarcodes;
    moveKeys(_byBarcode, _sharedBarcodes, moves, barcodeOf(before), barcodeOf(*this));
}

std::shared_ptr<const CatalogPool> CatalogPool::empty()
{
    static const auto none = std::make_shared<const CatalogPool>(QList<Product>());
    return none;
}

void CatalogPool::forEachMatch(const QString &lowerText,
                               const std::function<bool(qsizetype)> &visit, qsizetype from,
                               qsizetype to) const
{
    const qsizetype end = to < 0 ? _sorted.size() : std::min(to, _sorted.size());
    if (lowerText.isEmpty()) {
        for (qsizetype position = std::max<qsizetype>(from, 0); position < end; ++position) {
            if (!visit(position))
                return;
        }
        return;
    }
    _grams.forEachCandidate(lowerText, quint32(_sorted.size()), [&](quint32 position) {
        if (position < from)
            return true;
        return position < end &&
               (!_fields.at(position).matchesSearch(lowerText) || visit(position));
    });
}

CatalogPage CatalogPool::query(const CatalogQuery &query) const
{
    CatalogPage page;
    QList<qsizetype> left;
    forEachMatch(searchKey(query.search), [&](qsizetype position) {
        const Product &product = _sorted.at(position);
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
        page.items.append(_sorted.at(left.at(i)));
    page.total = left.size();
    page.totalPages = window.totalPages;
    return page;
}

QList<qsizetype> CatalogPool::matchingPositions(const QString &search, bool looseOnly,
                                                qsizetype from, qsizetype to) const
{
    const CatalogQuery filter{.isLooseGood = looseOnly};
    QList<qsizetype> positions;
    const auto keep = [&](qsizetype position) {
        if (passesFlagFilters(_sorted.at(position), filter))
            positions.append(position);
        return true;
    };
    forEachMatch(searchKey(search), keep, from, to);
    return positions;
}

QList<Product> CatalogPool::search(const QString &text, int count) const
{
    QList<Product> found;
    if (count <= 0)
        return found;
    forEachMatch(searchKey(text), [&](qsizetype position) {
        found.append(_sorted.at(position));
        return found.size() < count;
    });
    return found;
}

std::optional<Product> CatalogPool::byId(const QString &id) const
{
    const auto found = _byId.constFind(id);
    if (found == _byId.constEnd())
        return std::nullopt;
    return _sorted.at(*found);
}

std::optional<Product> CatalogPool::byBarcode(const QString &code) const
{
    const QString wanted = searchKey(code);
    const auto found = wanted.isEmpty() ? _byBarcode.constEnd() : _byBarcode.constFind(wanted);
    if (found == _byBarcode.constEnd())
        return std::nullopt;
    return _sorted.at(*found);
}

QList<SmartSuggestion> CatalogPool::rankSmartSuggestions(const QString &code) const
{
    // The pool is in name order, so the first of each bucket in it are the first by bucket, then
    // name; no bucket needs more than the whole list keeps.
    std::array<QList<const Product *>, 3> buckets;
    for (const Product &product : _sorted) {
        QList<const Product *> &bucket = buckets.at(size_t(stockBucket(product)));
        if (bucket.size() < kMaxSuggestions)
            bucket.append(&product);
        if (buckets.front().size() == kMaxSuggestions)
            break;
    }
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
    for (qsizetype position = 0; position < _sorted.size() && matching.size() < kMaxSuggestions;
         ++position) {
        if (_fields.at(position).matchesSuggestion(lowerText))
            matching.append(&_sorted.at(position));
    }
    return toSuggestions(matching);
}

} // namespace corvanta
