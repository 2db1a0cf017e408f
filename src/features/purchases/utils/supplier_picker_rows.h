#pragma once

#include "domain/supplier.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace corvanta {

// One entry of the supplier picker: a supplier of the book, or a vendor name used before (which
// has no balance and no phone).
struct SupplierPickerRow
{
    QString name;
    std::optional<double> owed;
    std::optional<QString> phone;
    qint64 purchases = 0;
};

// The book's suppliers in book order; only without any, the vendor names.
QList<SupplierPickerRow> supplierPickerRows(const QList<Supplier> &suppliers,
                                            const QStringList &vendorNames);

// The rows whose name holds the search, or whose phone holds it without its spaces; at most
// `limit`, in row order. An empty search lets every row through.
QList<SupplierPickerRow> supplierPickerMatches(const QList<SupplierPickerRow> &rows,
                                               const QString &search, int limit = 50);

// Whether the typed name may be added as a new supplier: not empty and no row has its name.
bool offersNewSupplier(const QList<SupplierPickerRow> &rows, const QString &typed);

} // namespace corvanta
