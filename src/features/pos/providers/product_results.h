#pragma once

#include "core/offline/catalog_pools.h"
#include "domain/product.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>

#include <functional>

namespace corvanta {

// The till's grid list, in one of two forms: a short list held by value (the browse order, the
// server's answer), or the products of a catalogue pool at some of its positions (a local search,
// which may list the whole catalogue without copying a product). Copies share their data.
class ProductResults
{
public:
    ProductResults() = default;
    explicit ProductResults(QList<Product> products);
    // `positions` of products in stored order, as the till's search lists them.
    ProductResults(CatalogPoolPtr pool, QList<qsizetype> positions);

    qsizetype size() const;
    bool isEmpty() const { return size() == 0; }
    const Product &at(qsizetype row) const;
    const Product &first() const { return at(0); }
    // The row of a product, or -1.
    qsizetype rowOf(const QString &productId) const;
    // Both are the same list, as handed out; nothing is compared.
    bool isSharedWith(const ProductResults &other) const;
    // Every product, copied.
    QList<Product> toList() const;

    // Adds the pool's products at these positions, which come after those listed.
    void append(const QList<qsizetype> &positions) { _positions.append(positions); }
    // Shows the products with those ids as `update` makes them.
    void updateProducts(const QSet<QString> &productIds,
                        const std::function<Product(Product)> &update);

private:
    QList<Product> _products;
    CatalogPoolPtr _pool;
    QList<qsizetype> _positions;
    // Rows of a pool's products shown otherwise than the pool holds them.
    QHash<qsizetype, Product> _updated;
};

} // namespace corvanta
