/*
 * Builds product suggestions, product barcodes and rows of custom barcodes from JSON objects,
 * field by field through JsonReader. Fields that a record does not hold are read all the same and
 * their results dropped, so a bare call here is a read for JsonReader's sake and not a leftover
 * assignment.
 */
#include "domain/barcode_records.h"

#include "domain/json_reader.h"

namespace corvanta {

SmartSuggestion SmartSuggestion::fromJson(const JsonObject &json)
{
    using namespace JsonReader;
    SmartSuggestion suggestion;
    suggestion.id = str(json, "id");
    suggestion.name = str(json, "name", QString());
    suggestion.barcode = strOrNull(json, "barcode");
    suggestion.sellingPrice = dbl(json, "sellingPrice", 0.0);
    dblOrNull(json, "costPrice");
    suggestion.stock = dbl(json, "stock", 0.0);
    suggestion.lowStockThreshold = dbl(json, "lowStockThreshold", 0.0);
    str(json, "unit", QStringLiteral("pcs"));
    suggestion.category = strOrNull(json, "category");
    suggestion.brand = strOrNull(json, "brand");
    flag(json, "isLooseGood", false);
    return suggestion;
}

ProductBarcode ProductBarcode::fromJson(const JsonObject &json)
{
    using namespace JsonReader;
    ProductBarcode barcode;
    barcode.id = str(json, "id");
    // Both ids are read without a fallback, though the record keeps neither.
    str(json, "productId");
    str(json, "storeId");
    barcode.barcode = str(json, "barcode");
    barcode.label = strOrNull(json, "label");
    barcode.isPrimary = flag(json, "isPrimary", false);
    barcode.isGenerated = flag(json, "isGenerated", false);
    // The fallback Instant{} does not show up anywhere, as the result is dropped.
    date(json, "createdAt", Instant{});
    return barcode;
}

CustomBarcodeRow CustomBarcodeRow::fromJson(const JsonObject &json)
{
    using namespace JsonReader;
    str(json, "barcodeId");
    CustomBarcodeRow row;
    row.barcode = str(json, "barcode");
    row.label = strOrNull(json, "label");
    row.isPrimary = flag(json, "isPrimary", false);
    str(json, "productId");
    // A row without a product name gets an empty one, whereas the barcode above has no fallback.
    row.productName = str(json, "productName", QString());
    row.sellingPrice = dbl(json, "sellingPrice", 0.0);
    str(json, "sku", QString());
    return row;
}

} // namespace corvanta
