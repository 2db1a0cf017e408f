/*
 * Reads suppliers, and the products bought from them, out of backend JSON; nothing here writes
 * them back. Counts and amounts carry a default of 0, while the optional texts stay empty.
 */
#include "domain/supplier.h"

#include "domain/json_reader.h"

namespace corvanta {

Supplier Supplier::fromJson(const JsonObject &json)
{
    using namespace JsonReader;
    Supplier supplier;
    supplier.id = str(json, "id");
    supplier.name = str(json, "name");
    supplier.phone = strOrNull(json, "phone");
    supplier.notes = strOrNull(json, "notes");
    supplier.purchaseCount = integer(json, "purchaseCount", 0);
    supplier.totalPurchased = dbl(json, "totalPurchased", 0.0);
    supplier.totalPaid = dbl(json, "totalPaid", 0.0);
    // Taken from its own key and not worked out as totalPurchased minus totalPaid, so the three
    // amounts need not add up.
    supplier.outstanding = dbl(json, "outstanding", 0.0);
    supplier.lastPurchaseAt = strOrNull(json, "lastPurchaseAt");
    return supplier;
}

SupplierProduct SupplierProduct::fromJson(const JsonObject &json)
{
    using namespace JsonReader;
    SupplierProduct product;
    product.productId = str(json, "productId");
    product.productName = str(json, "productName");
    product.lastUnitCost = dbl(json, "lastUnitCost", 0.0);
    product.lastPurchasedAt = str(json, "lastPurchasedAt");
    product.timesBought = integer(json, "timesBought", 0);
    return product;
}

} // namespace corvanta
