#pragma once

#include "core/db/product_cache_edit.h"
#include "core/offline/catalog_query.h"
#include "core/offline/first_matches.h"
#include "core/offline/gram_index.h"
#include "core/offline/pool_blocks.h"
#include "core/offline/recent_products.h"
#include "core/offline/sharded_hash.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>

#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <stop_token>
#include <vector>

namespace corvanta {

// The products of a stored catalogue text, in stored order. Elements that are not product objects
// are left out; the first such failure is kept for the caller to report.
struct DecodedProducts
{
    QList<Product> products;
    // The stored place of each product.
    QList<qint64> seqs;
    std::exception_ptr firstFailure;
};

// Anything but a JSON list gives no products. Each product's place is its index in the list.
DecodedProducts decodeProducts(const QString &payloadJson);
DecodedProducts decodeProducts(const QList<StoredProduct> &stored);
// A part of a stored catalogue decoded for a pool: its products with what they are found by, in
// stored order, not yet numbered.
struct DecodedPart
{
    std::vector<PoolEntry> entries;
    std::exception_ptr firstFailure;
};

// On the calling thread: one part of a catalogue, while other threads decode the other parts.
DecodedPart decodePart(const StoredTexts &stored);

// A stored product that a write changed: its new content, none when it is gone or unreadable.
struct PoolChange
{
    qint64 seq = 0;
    std::optional<Product> product;
};

// One store's catalogue, decoded once and indexed for the questions the screens ask on every key
// press and scan: by id, by barcode and by search text. Built on a worker thread, then shared;
// never changed once shared, so that any thread may read it. A write of the catalogue makes a new
// pool that shares with this one every block of products and every index table it leaves alone.
// Every answer equals that of the list queries in catalog_query over the stored list.
class CatalogPool
{
public:
    // `products` in stored order.
    explicit CatalogPool(QList<Product> products);
    // `seqs` gives each product's stored place, increasing.
    CatalogPool(QList<Product> products, const QList<qint64> &seqs);
    // The parts of a stored catalogue, in stored order.
    explicit CatalogPool(std::vector<DecodedPart> parts);

    static std::shared_ptr<const CatalogPool> empty();

    bool isEmpty() const { return _entries.isEmpty(); }
    qsizetype size() const { return _entries.size(); }
    // Every product, by name, then id.
    const PoolBlocks &products() const { return _entries; }
    qsizetype looseCount() const { return _looseCount; }
    // The products most recently updated and created.
    const RecentProducts &recent() const { return _recent; }

    CatalogPage query(const CatalogQuery &query) const;
    // The till's search: the positions in products() of the products whose lower-case name or SKU
    // holds the search lower-cased (as given, not trimmed), or whose barcode holds it as stored, in
    // stored order; with `looseOnly`, loose goods alone. A long list without copying products.
    // Stops early, with a part of the list, once `stop` is requested.
    QList<qsizetype> matchingPositions(const QString &search, bool looseOnly,
                                       std::stop_token stop = {}) const;
    // The start of matchingPositions(), at most `count` of them, for the price of a page: read
    // from the first holders of a character of the search, so a page may be short of `count`
    // while more matches follow.
    struct FirstPage
    {
        QList<qsizetype> positions;
        // The positions are every match.
        bool complete = false;
    };
    FirstPage firstMatches(const QString &search, bool looseOnly, qsizetype count) const;
    // Visits the position and entry of every product that matches the search as query() matches
    // it, in its order, until `visit` returns false.
    void forEachMatching(const QString &search,
                         const std::function<bool(qsizetype, const PoolEntry &)> &visit) const;
    // The first `count` matches by name, then id.
    QList<Product> search(const QString &text, int count = kSearchResults) const;
    // The first stored product with that id.
    std::optional<Product> byId(const QString &id) const;
    // Its position in products(); -1 for none.
    qsizetype positionOf(const QString &id) const;
    // As findByBarcode() (catalog_query.h).
    std::optional<Product> byBarcode(const QString &code) const;
    QList<SmartSuggestion> rankSmartSuggestions(const QString &code) const;
    QList<SmartSuggestion> searchSmartSuggestions(const QString &text) const;

    // A new pool with the changes, in order, as if built again from the changed stored list.
    // Only the changed products are decoded, placed and indexed; the kept ones keep their entries,
    // shared with this pool. Positions taken from this pool stay valid for this pool.
    CatalogPool withChanges(const QList<PoolChange> &changes) const;

private:
    CatalogPool() = default;
    // Orders and indexes the entries, taking them over (what is left of the parts goes); the pool
    // is empty before.
    void build(std::vector<DecodedPart> &parts);
    // Builds the pool afresh from `base`'s products with the changes: when the numbers left
    // between neighbours in the order run out everywhere.
    static CatalogPool rebuiltWith(const CatalogPool &base, const QList<PoolChange> &changes);
    // With `mayRespread`, entries are numbered again around the places where arrivals find no
    // numbers left; else the pool is built afresh then.
    CatalogPool withChanges(const QList<PoolChange> &changes, bool mayRespread) const;
    // The arrivals that land between the kept neighbours at `before` and `after` (positions in
    // this pool; -1 and size() for the ends).
    struct KeyGap
    {
        qsizetype before = -1;
        qsizetype after = 0;
        qsizetype arrivals = 0;
    };
    // The entries between the positions `before` and `after`, numbered again together.
    struct KeyWindow
    {
        qsizetype before = -1;
        qsizetype after = 0;
    };
    // Windows around the `tight` gaps, each wide enough to leave room around its entries and the
    // arrivals of `gaps` in it; none when the pool has no such room.
    std::vector<KeyWindow> respreadWindows(const std::vector<KeyGap> &gaps,
                                           const std::vector<KeyGap> &tight) const;
    // This pool with the entries of the windows numbered evenly, a number left free for each
    // arrival of `gaps` in them; order and contents stay.
    CatalogPool respreadIn(const std::vector<KeyWindow> &windows,
                           const std::vector<KeyGap> &gaps) const;
    // This pool with the edits made to its entries, and its indexes moved past the entries that
    // `left` (as they were) and that arrived.
    CatalogPool changedBy(std::vector<PoolBlocks::Edit> edits,
                          const std::vector<const PoolEntry *> &left,
                          const std::vector<PoolEntry> &arrivals) const;
    const PoolEntry *entryOfSeq(qint64 seq) const;
    // The entry an index names by key.
    const Product &productOfKey(quint32 key) const;

    // Visits the positions and entries of the products matching `lowerText` (all for an empty
    // text) in sorted order, until `visit` returns false.
    void forEachMatch(const QString &lowerText,
                      const std::function<bool(qsizetype, const PoolEntry &)> &visit) const;
    // The holders of characters for the till's search after stored places, in stored order, as
    // FirstMatches refills.
    std::vector<std::vector<FirstMatches::Holder>>
    holdersAfter(const std::vector<FirstMatches::Want> &wants, bool looseOnly) const;
    // The products after `bound` in the order by that time, as RecentProducts refills.
    std::vector<RecentProducts::Item> recentAfter(RecentProducts::Time time, bool looseOnly,
                                                  const RecentProducts::Item &bound,
                                                  qsizetype wanted) const;

    // By name, then id; ties keep their stored order.
    PoolBlocks _entries;
    // The key of the entry of each stored place.
    ShardedHash<qint64, quint32> _bySeq;
    // Keys of the first stored product with an id, and with a lower-case barcode.
    ShardedHash<QString, quint32> _byId;
    ShardedHash<QString, quint32> _byBarcode;
    // Every holder of an id, or a barcode, that more than one product holds: when the first
    // holder goes, the next is known.
    QHash<QString, QList<quint32>> _idHolders;
    QHash<QString, QList<quint32>> _barcodeHolders;
    GramIndex _grams;
    // The first page of the till's search of each character, of all products and of loose goods.
    FirstMatches _first;
    FirstMatches _firstLoose;
    RecentProducts _recent;
    qsizetype _looseCount = 0;
};

} // namespace corvanta
