#pragma once

#include "domain/barcode_records.h"

#include <QAbstractTableModel>

namespace corvanta {

class Translator;

// The shop's own barcodes, one a row: product, barcode, label ("—" without one), price and the
// print-sticker action.
class CustomBarcodesModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    CustomBarcodesModel(const Translator &translator, QString currencySymbol,
                        QObject *parent = nullptr);

    void setRows(QList<CustomBarcodeRow> rows);
    const CustomBarcodeRow &row(int index) const;
    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;

private:
    const Translator &_translator;
    QString _symbol;
    QList<CustomBarcodeRow> _rows;
};

} // namespace corvanta
