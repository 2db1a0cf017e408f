/*
 * Normalises supplier names, so " Rice  MILL " gets the key "rice mill".
 */
#include "core/shop/supplier_name.h"

namespace corvanta {

QString cleanSupplierName(const QString &name)
{
    return name.simplified();
}

QString supplierKey(const QString &name)
{
    return cleanSupplierName(name.toLower());
}

} // namespace corvanta
