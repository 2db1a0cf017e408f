/*
 * Builds the supplier picker's rows, narrows them by a search and decides whether the typed name
 * can be offered as new. Names are compared through supplierKey on both sides, so a match and a
 * duplicate are judged by the same form.
 */
#include "features/purchases/utils/supplier_picker_rows.h"

#include "core/shop/supplier_name.h"

#include <QRegularExpression>

namespace corvanta {

namespace {

QString withoutSpaces(const QString &text)
{
    // Static, so the pattern is built once and not for each row searched.
    static const QRegularExpression space(QStringLiteral("\\s"));
    QString compact = text;
    compact.remove(space);
    return compact;
}

} // namespace

QList<SupplierPickerRow> supplierPickerRows(const QList<Supplier> &suppliers,
                                            const QStringList &vendorNames)
{
    QList<SupplierPickerRow> rows;
    if (!suppliers.isEmpty()) {
        for (const Supplier &supplier : suppliers)
            rows.append(
                {supplier.name, supplier.outstanding, supplier.phone, supplier.purchaseCount});
        return rows;
    }
    // Vendor names carry no balance or phone, so these rows can be found by name alone.
    for (const QString &name : vendorNames)
        rows.append({name, std::nullopt, std::nullopt, 0});
    return rows;
}

QList<SupplierPickerRow> supplierPickerMatches(const QList<SupplierPickerRow> &rows,
                                               const QString &search, int limit)
{
    const QString key = supplierKey(search);
    const QString compact = withoutSpaces(key);
    QList<SupplierPickerRow> matches;
    for (const SupplierPickerRow &row : rows) {
        // Checked before a row is added, so a limit of 0 gives an empty list.
        if (matches.size() >= limit)
            break;
        // A compact search of "1712345" finds the phone "01712 345". The empty check is needed
        // because every string contains the empty one.
        const bool byName = supplierKey(row.name).contains(key);
        const bool byPhone =
            !compact.isEmpty() && withoutSpaces(row.phone.value_or(QString())).contains(compact);
        if (key.isEmpty() || byName || byPhone)
            matches.append(row);
    }
    return matches;
}

bool offersNewSupplier(const QList<SupplierPickerRow> &rows, const QString &typed)
{
    const QString key = supplierKey(typed);
    if (key.isEmpty())
        return false;
    return std::none_of(rows.begin(), rows.end(), [&key](const SupplierPickerRow &row) {
        return supplierKey(row.name) == key;
    });
}

} // namespace corvanta
