/*
 * Turns a list of products into cells for Qt's table views: data() finds the row's product, then
 * either has text() build the wording or picks a colour for the status and margin columns. Status
 * and margin are worked out from the product at each request, so there is no derived value to keep
 * in step. The translator and the format context are held by reference and must outlive the model.
 */
#include "features/inventory/widgets/inventory_table_model.h"

#include "core/i18n/translator.h"
#include "core/shop/money_format.h"
#include "core/shop/stock_rules.h"
#include "core/theme/app_colors.h"

#include <QColor>

namespace corvanta {

namespace {

QString statusKey(StockStatus status)
{
    // There is no default case, so a compiler that checks enum switches can point out a status
    // added later; ok ends at the return below.
    switch (status) {
    case StockStatus::out:
        return QStringLiteral("inventory.outOfStock");
    case StockStatus::low:
        return QStringLiteral("inventory.lowStockShort");
    case StockStatus::ok:
        break;
    }
    return QStringLiteral("inventory.inStock");
}

QColor statusColour(StockStatus status)
{
    switch (status) {
    case StockStatus::out:
        return QColor(AppColors::error);
    case StockStatus::low:
        return QColor(AppColors::warning);
    case StockStatus::ok:
        break;
    }
    return QColor(AppColors::success);
}

} // namespace

InventoryTableModel::InventoryTableModel(const Translator &translator, const FormatContext &format,
                                         QObject *parent)
    : QAbstractTableModel(parent)
    , _translator(translator)
    , _format(format)
{}

FormatContext InventoryTableModel::moneyFormat() const
{
    // Changes a copy, because _format belongs to others. "bn" stays as it is, while a language
    // such as "hi" becomes "en"; the other settings pass through.
    FormatContext money = _format;
    money.language =
        _format.language == QLatin1String("bn") ? QStringLiteral("bn") : QStringLiteral("en");
    return money;
}

QString InventoryTableModel::money(double amount) const
{
    return formatMoney(amount, moneyFormat());
}

QString InventoryTableModel::total(double amount) const
{
    return formatTotal(amount, moneyFormat());
}

void InventoryTableModel::setProducts(QList<Product> products)
{
    // Views must hear of the reset before the list changes. References from productAt() and
    // indexes taken earlier do not survive this call.
    beginResetModel();
    _products = std::move(products);
    endResetModel();
}

int InventoryTableModel::rowCount(const QModelIndex &parent) const
{
    // A valid parent is a cell, and table cells have no children.
    return parent.isValid() ? 0 : int(_products.size());
}

int InventoryTableModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : columnCount_;
}

QString InventoryTableModel::text(const Product &item, Column column) const
{
    switch (column) {
    case product:
        return item.name + QStringLiteral(" · ") +
               (item.sku.isEmpty() ? _translator.tr(QStringLiteral("inventory.noSku")) : item.sku);
    case status:
        return _translator.tr(statusKey(stockStatusOf(item)));
    case stock:
        // The product's unit completes the translation key, so "kg" looks up "unit.kg".
        return formatStock(item.unit, item.stock) + QLatin1Char(' ') +
               _translator.tr(QStringLiteral("unit.") + item.unit) + QStringLiteral(" / ") +
               QString::number(item.lowStockThreshold) + QLatin1Char(' ') +
               _translator.tr(QStringLiteral("inventory.minShort"));
    case prices:
        return money(item.costPrice) + QStringLiteral(" · ") + money(item.sellingPrice);
    case margin:
        // The sign is dropped here and shown by the colour from data(): a margin of -12 reads
        // "12%" in the error colour.
        return QString::number(std::abs(marginOf(item.costPrice, item.sellingPrice))) +
               QLatin1Char('%');
    case actions:
        return _translator.tr(QStringLiteral("common.edit"));
    case columnCount_:
        break;
    }
    return {};
}

QVariant InventoryTableModel::data(const QModelIndex &index, int role) const
{
    // Rejects invalid or out-of-range indexes before the row reaches at() and the column is cast
    // to Column.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid))
        return {};
    const Product &item = _products.at(index.row());
    if (role == Qt::DisplayRole)
        return text(item, Column(index.column()));
    if (role == Qt::ForegroundRole && index.column() == status)
        return statusColour(stockStatusOf(item));
    if (role == Qt::ForegroundRole && index.column() == margin)
        return QColor(marginOf(item.costPrice, item.sellingPrice) < 0 ? AppColors::error
                                                                      : AppColors::success);
    return {};
}

} // namespace corvanta
