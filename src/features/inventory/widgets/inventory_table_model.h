#pragma once

#include "domain/product.h"

#include <QAbstractTableModel>

namespace corvanta {

class Translator;
struct FormatContext;

// The inventory page, one product a row: product, stock status, stock against its threshold,
// cost and selling price, margin.
class InventoryTableModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    enum Column { product, status, stock, prices, margin, actions, columnCount_ };

    InventoryTableModel(const Translator &translator, const FormatContext &format,
                        QObject *parent = nullptr);

    void setProducts(QList<Product> products);
    const Product &productAt(int row) const { return _products.at(row); }
    // A price or stock value as the inventory writes it: Bengali digits in Bengali, Western
    // digits in every other language.
    QString money(double amount) const;
    QString total(double amount) const;

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;

private:
    QString text(const Product &product, Column column) const;
    FormatContext moneyFormat() const;

    const Translator &_translator;
    const FormatContext &_format;
    QList<Product> _products;
};

} // namespace corvanta
