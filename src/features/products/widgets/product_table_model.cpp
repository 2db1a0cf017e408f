/*
 * Presents a list of products as a flat, read-only table. setProducts swaps the whole list, and
 * data then answers each request from the row's product, building money and stock texts on demand
 * with the translator and format given at construction. Besides the cell texts, custom roles give
 * the same answer in whichever column they are asked for.
 */
#include "features/products/widgets/product_table_model.h"

#include "core/i18n/translator.h"
#include "core/shop/money_format.h"
#include "core/shop/stock_rules.h"
#include "core/theme/app_colors.h"
#include "core/theme/app_fonts.h"

#include <QColor>

namespace corvanta {

ProductTableModel::ProductTableModel(const Translator &translator, const FormatContext &format,
                                     QObject *parent)
    : QAbstractTableModel(parent)
    , _translator(translator)
    , _format(format)
{}

void ProductTableModel::setProducts(QList<Product> products)
{
    // The swap has to stay between these two calls: views drop their indexes and selection on a
    // reset and read the new row count afterwards.
    beginResetModel();
    _products = std::move(products);
    endResetModel();
}

int ProductTableModel::rowCount(const QModelIndex &parent) const
{
    // A valid parent is a cell, and cells have no children in a table.
    return parent.isValid() ? 0 : int(_products.size());
}

int ProductTableModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : columnCount_;
}

QString ProductTableModel::money(double amount) const
{
    return formatMoney(amount, _format);
}

QString ProductTableModel::stockText(const Product &product) const
{
    // The unit is stored as a key suffix: kg is looked up as unit.kg, and the translation follows
    // the number after a space.
    return formatNumber(product.stock, _format) + QLatin1Char(' ') +
           _translator.tr(QStringLiteral("unit.") + product.unit);
}

QVariant ProductTableModel::data(const QModelIndex &index, int role) const
{
    // Also rejects a row beyond the list, which at() below relies on.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid))
        return {};
    const Product &product = _products.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
        switch (Column(index.column())) {
        case name:
            return product.name;
        case sku:
            return product.sku.toUpper();
        case cost:
            return money(product.costPrice);
        case price:
            return money(product.sellingPrice);
        case stock:
            return stockText(product);
        case actions:
        case columnCount_:
            return {};
        }
        return {};
    case Qt::FontRole:
        // The selling price stands out from the cost.
        if (index.column() == price)
            return AppFonts::textFont(14, QFont::Bold);
        return {};
    case Qt::ForegroundRole:
        if (index.column() == cost)
            return QColor(AppColors::muted);
        return {};
    case ProductRole:
        // Carries the row number as an int, so it means nothing once the list is replaced.
        return QVariant::fromValue(index.row());
    case StatusRole:
        return int(stockStatusOf(product));
    case BarcodeRole:
        // A product without a barcode gives an empty string, the same as a blank one.
        return product.barcode.value_or(QString());
    case StockTextRole:
        return stockText(product);
    case ImageRole:
        return product.imageUrl.value_or(QString());
    default:
        return {};
    }
}

} // namespace corvanta
