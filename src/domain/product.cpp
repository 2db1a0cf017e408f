/*
 * Reads a product from its decoded object, writes it back, and works out the state of a promotion.
 * fromJson goes through JsonReader, whose exception passes out at the first member that does not
 * fit, so no half-read product is returned. toJson uses the same keys in the same order.
 * promoStatus depends on its arguments alone and judges the prices before the dates.
 */
#include "domain/product.h"

#include "domain/json_reader.h"
#include "domain/json_writer.h"

#include <cmath>

namespace corvanta {

// Changes a copy and leaves this record alone; updatedAt is carried over as it was.
Product Product::withStock(double newStock) const
{
    Product copy = *this;
    copy.stock = newStock;
    return copy;
}

Product Product::fromJson(const JsonObject &json)
{
    using namespace JsonReader;
    Product product;
    product.id = str(json, "id");
    product.storeId = str(json, "storeId");
    product.name = str(json, "name");
    product.sku = str(json, "sku");
    product.barcode = strOrNull(json, "barcode");
    product.category = strOrNull(json, "category");
    product.brand = strOrNull(json, "brand");
    product.costPrice = dbl(json, "costPrice");
    product.sellingPrice = dbl(json, "sellingPrice");
    product.promoPrice = dblOrNull(json, "promoPrice");
    product.promoStartsAt = dateOrNull(json, "promoStartsAt");
    product.promoEndsAt = dateOrNull(json, "promoEndsAt");
    // An absent or null stock counts as 0, as does the threshold below, while an absent price
    // raises.
    product.stock = dbl(json, "stock", 0.0);
    product.lowStockThreshold = integer(json, "lowStockThreshold", 0);
    product.unit = str(json, "unit");
    product.isActive = flag(json, "isActive");
    product.createdAt = date(json, "createdAt");
    product.updatedAt = date(json, "updatedAt");
    product.isCustomBarcode = flag(json, "isCustomBarcode");
    product.isLooseGood = flag(json, "isLooseGood");
    product.taxRate = dblOrNull(json, "taxRate");
    product.imageUrl = strOrNull(json, "imageUrl");
    return product;
}

JsonObject Product::toJson() const
{
    JsonObject json;
    json.insert(QStringLiteral("id"), id);
    json.insert(QStringLiteral("storeId"), storeId);
    json.insert(QStringLiteral("name"), name);
    json.insert(QStringLiteral("sku"), sku);
    // An absent value is written as null, which strOrNull reads back as absent.
    json.insert(QStringLiteral("barcode"), valueOrNull(barcode));
    json.insert(QStringLiteral("category"), valueOrNull(category));
    json.insert(QStringLiteral("brand"), valueOrNull(brand));
    json.insert(QStringLiteral("costPrice"), costPrice);
    json.insert(QStringLiteral("sellingPrice"), sellingPrice);
    json.insert(QStringLiteral("promoPrice"), valueOrNull(promoPrice));
    json.insert(QStringLiteral("promoStartsAt"), instantOrNull(promoStartsAt));
    json.insert(QStringLiteral("promoEndsAt"), instantOrNull(promoEndsAt));
    json.insert(QStringLiteral("stock"), stock);
    json.insert(QStringLiteral("lowStockThreshold"), lowStockThreshold);
    json.insert(QStringLiteral("unit"), unit);
    json.insert(QStringLiteral("isActive"), isActive);
    json.insert(QStringLiteral("createdAt"), instantValue(createdAt));
    json.insert(QStringLiteral("updatedAt"), instantValue(updatedAt));
    json.insert(QStringLiteral("isCustomBarcode"), isCustomBarcode);
    json.insert(QStringLiteral("isLooseGood"), isLooseGood);
    json.insert(QStringLiteral("taxRate"), valueOrNull(taxRate));
    json.insert(QStringLiteral("imageUrl"), valueOrNull(imageUrl));
    return json;
}

// With a selling price of 10 and a promo price of 8, a start after now gives scheduled, an end
// before now gives expired, and anything else active; a missing bound leaves that side open. A
// promo price of 10 gives none whatever the dates.
PromoStatus promoStatus(const PromoTerms &terms, Instant now)
{
    if (!terms.promoPrice)
        return PromoStatus::none;
    const double promoPrice = *terms.promoPrice;
    // Needed besides the comparisons below, which an infinite selling price would pass.
    if (!std::isfinite(promoPrice) || !std::isfinite(terms.sellingPrice))
        return PromoStatus::none;
    if (!(promoPrice > 0) || !(promoPrice < terms.sellingPrice))
        return PromoStatus::none;
    // Tested before the end, so a start still to come gives scheduled even when the end has
    // passed.
    if (terms.startsAt && now < *terms.startsAt)
        return PromoStatus::scheduled;
    if (terms.endsAt && now > *terms.endsAt)
        return PromoStatus::expired;
    return PromoStatus::active;
}

} // namespace corvanta
