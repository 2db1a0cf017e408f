/*
 * Offers a list of custom barcodes as a flat table of five columns, and as whole records for
 * callers that draw a row themselves. setRows swaps the list inside a model reset, so attached
 * views drop their old indexes. A reference obtained from row() must not be kept across that call.
 */
#include "features/products/widgets/custom_barcodes_model.h"

#include "core/i18n/translator.h"

#include <QFontDatabase>

#include <cmath>

namespace corvanta {

CustomBarcodesModel::CustomBarcodesModel(const Translator &translator, QString currencySymbol,
                                         QObject *parent)
    : QAbstractTableModel(parent)
    , _translator(translator)
    , _symbol(std::move(currencySymbol))
{}

// The index must be within the list; QList::at does not handle one outside it.
const CustomBarcodeRow &CustomBarcodesModel::row(int index) const
{
    return _rows.at(index);
}

void CustomBarcodesModel::setRows(QList<CustomBarcodeRow> rows)
{
    beginResetModel();
    _rows = std::move(rows);
    endResetModel();
}

int CustomBarcodesModel::rowCount(const QModelIndex &parent) const
{
    // Rows have no children, so a valid parent reports none, as Qt expects of a table model.
    return parent.isValid() ? 0 : int(_rows.size());
}

int CustomBarcodesModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : 5;
}

QVariant CustomBarcodesModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid))
        return {};
    const CustomBarcodeRow &row = _rows.at(index.row());
    // This role answers for every column, so a delegate can ask from whichever cell it paints.
    if (role == PrimaryRole)
        return row.isPrimary;
    if (role == Qt::FontRole && index.column() == 1)
        return QFontDatabase::systemFont(QFontDatabase::FixedFont);
    if (role != Qt::DisplayRole)
        return {};
    switch (index.column()) {
    case 0:
        return row.productName;
    case 1:
        return row.barcode;
    case 2:
        return row.label && !row.label->isEmpty() ? *row.label : QStringLiteral("—");
    case 3:
        return QString(_symbol + QString::number(row.sellingPrice, 'f', 2));
    default:
        return _translator.tr(QStringLiteral("barcode.printSticker"));
    }
}

// For example, 12.5 becomes 13 and 12.4 becomes 12, with the symbol directly in front.
QString CustomBarcodesModel::wholePrice(const CustomBarcodeRow &row) const
{
    // Halves go away from zero, as the amounts of the rest of the program do.
    return _symbol + QString::number(std::round(row.sellingPrice), 'f', 0);
}

} // namespace corvanta
