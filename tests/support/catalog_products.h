#pragma once

#include "domain/json.h"
#include "domain/product.h"

namespace corvanta::test {

// A product of store "s1" in pieces, with ten in stock.
inline Product catalogProduct(const char *id, const char *name, const char *barcode = nullptr)
{
    Product product;
    product.id = QString::fromUtf8(id);
    product.storeId = QStringLiteral("s1");
    product.name = QString::fromUtf8(name);
    product.sku = QStringLiteral("SKU-") + product.id;
    if (barcode)
        product.barcode = QString::fromUtf8(barcode);
    product.unit = QStringLiteral("pcs");
    product.stock = 10;
    product.lowStockThreshold = 5;
    return product;
}

inline JsonObject productJson(const char *id, const char *name, const char *barcode = nullptr)
{
    return catalogProduct(id, name, barcode).toJson();
}

// A product on sale at the till, bought in at half its price.
inline Product tillProduct(const char *id, const char *name, const char *barcode, double price,
                           double stock = 50)
{
    Product product = catalogProduct(id, name, barcode);
    product.costPrice = price / 2;
    product.sellingPrice = price;
    product.stock = stock;
    product.isActive = true;
    return product;
}

} // namespace corvanta::test
