/*
 * Turns the product source and the cart into rows for the grid: products come from a shared copy
 * of the source's list, quantities from a sum per product over the cart's lines. Signals from the
 * two providers run the follow methods, which compare the new state with the held one and report
 * an insertion, a reset or changed cells. Row numbers refer to the held list, so it is swapped
 * only between the matching begin and end calls.
 */
#include "features/pos/widgets/product_grid_model.h"

#include "features/pos/providers/cart_provider.h"
#include "features/pos/providers/product_provider.h"

namespace corvanta {

ProductGridModel::ProductGridModel(ProductProvider &products, CartProvider &cart, QObject *parent)
    : QAbstractListModel(parent)
    , _source(products)
    , _cart(cart)
    , _products(products.products())
{
    connect(&_source, &ProductProvider::changed, this, &ProductGridModel::followProducts);
    connect(&_source, &ProductProvider::grew, this, &ProductGridModel::followGrowth);
    connect(&_cart, &CartProvider::changed, this, &ProductGridModel::followCart);
    // The cart may already hold lines when the model is made, and no signal announces those.
    followCart();
}

int ProductGridModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(_products.size());
}

QVariant ProductGridModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid))
        return {};
    const Product &product = _products.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
        return product.name;
    case ProductIdRole:
        return product.id;
    case QuantityRole:
        return quantityAt(index.row());
    case FlashingRole:
        return isFlashing(index.row());
    default:
        return {};
    }
}

double ProductGridModel::quantityAt(int row) const
{
    return _quantities.value(_products.at(row).id, 0);
}

bool ProductGridModel::isFlashing(int row) const
{
    return _flashId && *_flashId == _products.at(row).id;
}

int ProductGridModel::rowOf(const QString &productId) const
{
    return int(_products.rowOf(productId));
}

void ProductGridModel::setFlashId(const std::optional<QString> &productId)
{
    if (productId == _flashId)
        return;
    // Both the old and the new product need a repaint; one that is not listed has row -1, which
    // touchRow drops.
    const std::optional<QString> old = std::exchange(_flashId, productId);
    for (const std::optional<QString> &id : {old, _flashId}) {
        if (id)
            touchRow(rowOf(*id), FlashingRole);
    }
}

void ProductGridModel::followProducts()
{
    const ProductResults &current = _source.products();
    // The source hands out the same shared list until its content changes.
    if (current.isSharedWith(_products) || (current.isEmpty() && _products.isEmpty()))
        return;
    beginResetModel();
    _products = current;
    endResetModel();
}

void ProductGridModel::followGrowth(qsizetype listed)
{
    const ProductResults &current = _source.products();
    // Rows are inserted only when the growth starts where the held list ends. Holding 50 of 120
    // products with `listed` 50 inserts rows 50 to 119; any mismatch falls back to followProducts.
    if (listed != _products.size() || current.size() <= listed) {
        followProducts();
        return;
    }
    // The rows shown stay put: the view keeps its place while the rest of a search arrives.
    beginInsertRows({}, int(listed), int(current.size()) - 1);
    _products = current;
    endInsertRows();
}

void ProductGridModel::followCart()
{
    QHash<QString, double> quantities;
    // Lines of the same product add up, so 2 and 1.5 show as 3.5; a line without a product id has
    // no cell.
    for (const CartItem &item : _cart.items()) {
        if (item.productId)
            quantities[*item.productId] += item.quantity;
    }
    if (quantities == _quantities)
        return;
    QList<QString> touched;
    for (auto it = quantities.cbegin(); it != quantities.cend(); ++it) {
        if (_quantities.value(it.key(), 0) != it.value())
            touched.append(it.key());
    }
    // Products that left the cart are missing from the new sums, yet their cells must lose the
    // quantity.
    for (auto it = _quantities.cbegin(); it != _quantities.cend(); ++it) {
        if (!quantities.contains(it.key()))
            touched.append(it.key());
    }
    _quantities = std::move(quantities);
    // A few products change at a time: the rows are found among those shown.
    if (touched.size() > 8) {
        // With no rows, the last index would be built from row -1.
        if (!_products.isEmpty())
            Q_EMIT dataChanged(index(0), index(int(_products.size()) - 1), {QuantityRole});
        return;
    }
    for (const QString &id : touched)
        touchRow(rowOf(id), QuantityRole);
}

void ProductGridModel::touchRow(int row, int role)
{
    if (row >= 0)
        Q_EMIT dataChanged(index(row), index(row), {role});
}

} // namespace corvanta
