#include "core/offline/catalog_pool.h"

#include "core/offline/json_array_text.h"
#include "core/offline/parallel_ranges.h"
#include "domain/json_reader.h"

#include <QSet>

#include <algorithm>
#include <array>
#include <numeric>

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

template <typename Key>
void keepFirst(QHash<Key, qsizetype> &index, const Key &key, qsizetype position)
{
    if (!index.contains(key))
        index.insert(key, position);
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
        keepFirst(_byId, _sorted.at(position).id, position);
        if (const auto &barcode = _fields.at(position).barcode)
            keepFirst(_byBarcode, *barcode, position);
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

void CatalogPool::apply(const QList<PoolChange> &changes)
{
    if (!applyInPlace(changes))
        rebuild(changes);
}

void CatalogPool::rebuild(const QList<PoolChange> &changes)
{
    QHash<qint64, std::optional<Product>> latest;
    for (const PoolChange &change : changes)
        latest.insert(change.seq, change.product);
    std::vector<std::pair<qint64, Product>> stored;
    stored.reserve(size_t(_sorted.size() + latest.size()));
    for (qsizetype position = 0; position < _sorted.size(); ++position) {
        if (!latest.contains(_seqs.at(position)))
            stored.emplace_back(_seqs.at(position), std::move(_sorted[position]));
    }
    for (auto it = latest.begin(); it != latest.end(); ++it) {
        if (it.value())
            stored.emplace_back(it.key(), std::move(*it.value()));
    }
    std::sort(stored.begin(), stored.end(),
              [](const auto &a, const auto &b) { return a.first < b.first; });
    QList<Product> products;
    QList<qint64> seqs;
    products.reserve(qsizetype(stored.size()));
    seqs.reserve(qsizetype(stored.size()));
    for (auto &[seq, product] : stored) {
        seqs.append(seq);
        products.append(std::move(product));
    }
    *this = CatalogPool(std::move(products), seqs);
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
