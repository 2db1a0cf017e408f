#pragma once

#include "domain/product.h"

#include <QAbstractTableModel>

namespace corvanta {

class Translator;
struct FormatContext;

// The shown page of products, one row each, in the columns of the products table: name, SKU,
// cost, selling price, stock, actions. Texts are written as the list shows them.
class ProductTableModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    enum Column { name, sku, cost, price, stock, actions, columnCount_ };
    enum Role { ProductRole = Qt::UserRole + 1, StatusRole, BarcodeRole, StockTextRole, ImageRole };

    ProductTableModel(const Translator &translator, const FormatContext &format,
                      QObject *parent = nullptr);

    void setProducts(QList<Product> products);
    const Product &productAt(int row) const { return _products.at(row); }

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;

    // The stock and its unit ("1.25 kg"), as the stock pill shows it.
    QString stockText(const Product &product) const;
    QString money(double amount) const;

private:
    const Translator &_translator;
    const FormatContext &_format;
    QList<Product> _products;
};

} // namespace corvanta
