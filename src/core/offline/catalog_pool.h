#pragma once

#include "core/db/product_cache_edit.h"
#include "core/offline/catalog_query.h"
#include "core/offline/gram_index.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>

#include <exception>
#include <functional>
#include <memory>
#include <optional>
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

// A stored product that a write changed: its new content, none when it is gone or unreadable.
struct PoolChange
{
    qint64 seq = 0;
    std::optional<Product> product;
};

// One store's catalogue, decoded once and indexed for the questions the screens ask on every key
// press and scan: by id, by barcode and by search text. Built on a worker thread, then shared on
// the UI thread, where writes of the catalogue are applied to it in place. Every answer equals
// that of the list queries in catalog_query over the stored list.
class CatalogPool
{
public:
    // `products` in stored order.
    explicit CatalogPool(QList<Product> products);
    // `seqs` gives each product's stored place, increasing.
    CatalogPool(QList<Product> products, const QList<qint64> &seqs);

    static std::shared_ptr<const CatalogPool> empty();

    bool isEmpty() const { return _sorted.isEmpty(); }
    qsizetype size() const { return _sorted.size(); }
    // Every product, by name, then id.
    const QList<Product> &products() const { return _sorted; }

    CatalogPage query(const CatalogQuery &query) const;
    // The positions in products(), from `from` up to `to`, of the products that query() with the
    // same search and loose-goods filter lists, in its order: a long list page by page, without
    // copying products.
    QList<qsizetype> matchingPositions(const QString &search, bool looseOnly, qsizetype from,
                                       qsizetype to) const;
    // The first `count` matches by name, then id.
    QList<Product> search(const QString &text, int count = kSearchResults) const;
    // The first stored product with that id.
    std::optional<Product> byId(const QString &id) const;
    // Its position in products(); -1 for none.
    qsizetype positionOf(const QString &id) const { return _byId.value(id, -1); }
    std::optional<Product> byBarcode(const QString &code) const;
    QList<SmartSuggestion> rankSmartSuggestions(const QString &code) const;
    QList<SmartSuggestion> searchSmartSuggestions(const QString &text) const;

    // Applies the changes, in order, as if built again from the changed stored list, when every
    // change keeps its product's name, id, SKU and barcode, and so its position; false, and
    // nothing changed, else.
    bool applyInPlace(const QList<PoolChange> &changes);
    // A new pool with the changes, in order, as if built again from the changed stored list. The
    // kept products keep their order and index entries, renumbered past the ones that came or
    // went: nothing is decoded, sorted or hashed again but the changed products. Positions taken
    // from this pool stay valid for this pool.
    CatalogPool withChanges(const QList<PoolChange> &changes) const;

private:
    CatalogPool() = default;
    // Indexes the products, taking them over; the pool is empty before.
    void build(QList<Product> &products, const QList<qint64> &seqs);
    bool keepsItsPlace(const PoolChange &change) const;
    // Takes over the id and barcode indexes of `before`, the pool this one was made from:
    // `moved` gives each old position's new one, `left` the old positions that went and
    // `arrived` the new positions of the products that came.
    void reindexKeys(const CatalogPool &before, const std::vector<qint64> &moved,
                     const QList<qsizetype> &left, const QList<qsizetype> &arrived);

    // Visits the positions from `from` up to `to` of the products matching `lowerText` (all for
    // an empty text) in sorted order, until `visit` returns false.
    void forEachMatch(const QString &lowerText, const std::function<bool(qsizetype)> &visit,
                      qsizetype from = 0, qsizetype to = -1) const;

    // By name, then id; ties keep their stored order.
    QList<Product> _sorted;
    QList<SearchFields> _fields;
    // The stored place of each product in `_sorted`, and the reverse.
    QList<qint64> _seqs;
    QHash<qint64, qsizetype> _bySeq;
    // Positions in `_sorted` of the first stored product with an id, and with a lower-case barcode.
    QHash<QString, qsizetype> _byId;
    QHash<QString, qsizetype> _byBarcode;
    // Ids and barcodes that more than one product may hold: when the first holder goes, the list
    // is searched for the next.
    QSet<QString> _sharedIds;
    QSet<QString> _sharedBarcodes;
    GramIndex _grams;
};

} // namespace corvanta
