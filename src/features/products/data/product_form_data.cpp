/*
 * Converts a stored product into form values and form values into the JSON that is sent. Editing
 * starts from of(), a new product based on another from cloneOf(), and both end in toJson().
 */
#include "features/products/data/product_form_data.h"

#include "domain/quantity.h"

namespace corvanta {

ProductFormData ProductFormData::of(const Product &product)
{
    // Starts from the clone and adds the identifying fields, so a field copied in cloneOf()
    // reaches edits too.
    ProductFormData data = cloneOf(product);
    data.sku = product.sku;
    data.barcode = product.barcode.value_or(QString());
    data.isCustomBarcode = product.isCustomBarcode;
    return data;
}

ProductFormData ProductFormData::cloneOf(const Product &product)
{
    // Fields not copied keep their defaults: no SKU, an empty barcode and isCustomBarcode false.
    ProductFormData data;
    data.name = product.name;
    data.category = product.category.value_or(QString());
    data.brand = product.brand.value_or(QString());
    data.costPrice = product.costPrice;
    data.sellingPrice = product.sellingPrice;
    data.stock = product.stock;
    data.lowStockThreshold = product.lowStockThreshold;
    data.unit = product.unit;
    data.isLooseGood = product.isLooseGood;
    data.taxRate = product.taxRate;
    return data;
}

JsonObject ProductFormData::toJson() const
{
    JsonObject json;
    json.insert(QStringLiteral("name"), name);
    json.insert(QStringLiteral("sku"), sku ? JsonValue(*sku) : JsonValue(nullptr));
    json.insert(QStringLiteral("barcode"), barcode.trimmed());
    json.insert(QStringLiteral("category"), category);
    json.insert(QStringLiteral("brand"), brand);
    json.insert(QStringLiteral("costPrice"), costPrice);
    json.insert(QStringLiteral("sellingPrice"), sellingPrice);
    json.insert(QStringLiteral("stock"), roundQuantity(stock));
    json.insert(QStringLiteral("lowStockThreshold"), lowStockThreshold);
    json.insert(QStringLiteral("unit"), unit);
    json.insert(QStringLiteral("isCustomBarcode"), isCustomBarcode);
    json.insert(QStringLiteral("isLooseGood"), isLooseGood);
    // The test is for presence, not for the value: a rate of 0 is sent as 0, and only a missing
    // one as null.
    json.insert(QStringLiteral("taxRate"), taxRate ? JsonValue(*taxRate) : JsonValue(nullptr));
    return json;
}

} // namespace corvanta
