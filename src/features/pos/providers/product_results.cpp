/*
 * Serves one product list from either of two stores, its own products or rows into a shared
 * catalogue pool, with the same answers for size, row access and lookup. A null pool selects the
 * first form in each method. In the pool form a row leads to a position and the position to a
 * product, unless a changed copy is kept for that row, which is looked at first. Those copies are
 * keyed by row, so rows must keep their numbers once listed.
 */
#include "features/pos/providers/product_results.h"

#include <algorithm>

namespace corvanta {

ProductResults::ProductResults(QList<Product> products)
    : _products(std::move(products))
{}

ProductResults::ProductResults(CatalogPoolPtr pool, QList<qsizetype> positions)
    : _pool(std::move(pool))
    , _positions(std::move(positions))
{}

qsizetype ProductResults::size() const
{
    return _pool ? _positions.size() : _products.size();
}

const Product &ProductResults::at(qsizetype row) const
{
    if (!_pool)
        return _products.at(row);
    if (!_updated.isEmpty()) {
        if (const auto updated = _updated.constFind(row); updated != _updated.cend())
            return *updated;
    }
    return _pool->products().at(_positions.at(row));
}

qsizetype ProductResults::rowOf(const QString &productId) const
{
    if (!_pool) {
        for (qsizetype row = 0; row < _products.size(); ++row) {
            if (_products.at(row).id == productId)
                return row;
        }
        return -1;
    }
    const qsizetype position = _pool->positionOf(productId);
    if (position < 0)
        return -1;
    // The rows follow the stored places of their products.
    const PoolBlocks &entries = _pool->products();
    const qint64 seq = entries.entry(position).seq;
    // A binary search that needs the positions in ascending seq. With listed seqs 10, 20 and 40, a
    // wanted 30 lands on the 40, whose position differs, so the product counts as not listed.
    const auto found = std::lower_bound(
        _positions.cbegin(), _positions.cend(), seq,
        [&entries](qsizetype at, qint64 wanted) { return entries.entry(at).seq < wanted; });
    if (found == _positions.cend() || *found != position)
        return -1;
    return found - _positions.cbegin();
}

bool ProductResults::isSharedWith(const ProductResults &other) const
{
    if (_pool != other._pool)
        return false;
    if (_pool)
        return _positions.isSharedWith(other._positions) && _updated.isSharedWith(other._updated);
    return _products.isSharedWith(other._products);
}

QList<Product> ProductResults::toList() const
{
    if (!_pool)
        return _products;
    QList<Product> products;
    products.reserve(size());
    for (qsizetype row = 0; row < size(); ++row)
        products.append(at(row));
    return products;
}

void ProductResults::updateProducts(const QSet<QString> &productIds,
                                    const std::function<Product(Product)> &update)
{
    if (!_pool) {
        for (Product &product : _products) {
            if (productIds.contains(product.id))
                product = update(std::move(product));
        }
        return;
    }
    // A catalogue pool knows each id at one position.
    for (const QString &id : productIds) {
        // Starts from what the row shows now, so a second update builds on the first; ids without
        // a row are skipped.
        if (const qsizetype row = rowOf(id); row >= 0)
            _updated.insert(row, update(at(row)));
    }
}

} // namespace corvanta
