#pragma once

#include "domain/product.h"
#include "features/pos/providers/product_results.h"

#include <QAbstractListModel>
#include <QHash>
#include <QList>

#include <optional>

namespace corvanta {

class CartProvider;
class ProductProvider;

// The till's products as the grid shows them, in the product source's order, with each product's
// quantity in the active cart and the product just added. The list is taken over by sharing, so a
// change of the source that leaves the list alone costs nothing, and a new list is one reset
// whatever its length.
class ProductGridModel : public QAbstractListModel
{
    Q_OBJECT

public:
    enum Roles {
        ProductIdRole = Qt::UserRole + 1,
        QuantityRole,
        FlashingRole,
    };

    ProductGridModel(ProductProvider &products, CartProvider &cart, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;

    const Product &productAt(int row) const { return _products.at(row); }
    double quantityAt(int row) const;
    bool isFlashing(int row) const;
    // The row of a product, or -1.
    int rowOf(const QString &productId) const;

    void setFlashId(const std::optional<QString> &productId);

private:
    void followProducts();
    void followGrowth(qsizetype listed);
    void followCart();
    void touchRow(int row, int role);

    ProductProvider &_source;
    CartProvider &_cart;
    ProductResults _products;
    QHash<QString, double> _quantities;
    std::optional<QString> _flashId;
};

} // namespace corvanta
