#pragma once

#include "domain/barcode_records.h"

#include <QAbstractTableModel>

namespace corvanta {

class Translator;

// The shop's own barcodes, one a row: product (the name; whether the barcode is the product's
// primary one under PrimaryRole), barcode (monospaced), label ("—" without one), price with two
// decimals and the print-sticker action.
class CustomBarcodesModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    CustomBarcodesModel(const Translator &translator, QString currencySymbol,
                        QObject *parent = nullptr);

    static constexpr int PrimaryRole = Qt::UserRole + 1;

    void setRows(QList<CustomBarcodeRow> rows);
    const CustomBarcodeRow &row(int index) const;
    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    // The price as a card shows it: the currency symbol and the whole amount.
    QString wholePrice(const CustomBarcodeRow &row) const;

private:
    const Translator &_translator;
    QString _symbol;
    QList<CustomBarcodeRow> _rows;
};

} // namespace corvanta
