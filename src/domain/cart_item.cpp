/*
 * Gives a cart line its overstock, its changed copies, its JSON form and its hash. An unlimited
 * stock is infinity in memory but null in JSON, which has no infinity, so reader and writer have
 * to keep that mapping together. A field added to the line needs its place in the reader, the
 * writer and the hash; the defaulted equality picks it up by itself.
 */
#include "domain/cart_item.h"

#include "domain/json_reader.h"
#include "domain/json_writer.h"
#include "domain/quantity.h"

#include <cmath>

namespace corvanta {

namespace {

// Absent values hash apart from every present one.
template <typename T>
size_t hashOptional(const std::optional<T> &value, size_t seed)
{
    return value ? qHashMulti(seed, true, *value) : qHashMulti(seed, false);
}

} // namespace

double CartItem::overstock() const
{
    // The negated comparison also catches a quantity that is not a number, since any comparison
    // with it is false. A quantity of 5.5 against a stock of 3.25 gives 2.25.
    if (!std::isfinite(stock) || !(quantity > stock))
        return 0;
    return roundQuantity(quantity - stock);
}

CartItem CartItem::copyWith(const CartItemChanges &changes) const
{
    CartItem copy = *this;
    // An empty change keeps this line's value, so lifting a stock limit takes an explicit
    // infinity.
    copy.quantity = changes.quantity.value_or(quantity);
    copy.stock = changes.stock.value_or(stock);
    copy.isLooseGood = changes.isLooseGood.value_or(isLooseGood);
    copy.taxRate = changes.taxRate.value_or(taxRate);
    return copy;
}

CartItem CartItem::fromJson(const JsonObject &json)
{
    using namespace JsonReader;
    CartItem item;
    item.lineId = str(json, "lineId");
    item.productId = strOrNull(json, "productId");
    item.productName = str(json, "productName");
    item.imageUrl = strOrNull(json, "imageUrl");
    item.unitPrice = dbl(json, "unitPrice");
    // An absent price stays absent rather than turning into 0, so toJson() can write it back as
    // null.
    item.originalUnitPrice = dblOrNull(json, "originalUnitPrice");
    item.costPrice = dblOrNull(json, "costPrice");
    item.quantity = dbl(json, "quantity");
    item.stock = dblOrNull(json, "stock").value_or(std::numeric_limits<double>::infinity());
    item.unit = str(json, "unit");
    item.isLooseGood = flagOrNull(json, "isLooseGood").value_or(false);
    item.taxRate = dblOrNull(json, "taxRate").value_or(0.0);
    return item;
}

JsonObject CartItem::toJson() const
{
    JsonObject json;
    json.insert(QStringLiteral("lineId"), lineId);
    json.insert(QStringLiteral("productId"), valueOrNull(productId));
    json.insert(QStringLiteral("productName"), productName);
    json.insert(QStringLiteral("imageUrl"), valueOrNull(imageUrl));
    json.insert(QStringLiteral("unitPrice"), unitPrice);
    json.insert(QStringLiteral("originalUnitPrice"), valueOrNull(originalUnitPrice));
    json.insert(QStringLiteral("costPrice"), valueOrNull(costPrice));
    json.insert(QStringLiteral("quantity"), quantity);
    json.insert(QStringLiteral("stock"),
                std::isfinite(stock) ? JsonValue(stock) : JsonValue(JsonValue::Null));
    json.insert(QStringLiteral("unit"), unit);
    json.insert(QStringLiteral("isLooseGood"), isLooseGood);
    json.insert(QStringLiteral("taxRate"), taxRate);
    return json;
}

size_t qHash(const CartItem &item, size_t seed)
{
    // Each result seeds the next step, so every field bears on the hash, and the same fields
    // decide equality.
    seed = qHashMulti(seed, item.lineId);
    seed = hashOptional(item.productId, seed);
    seed = qHashMulti(seed, item.productName);
    seed = hashOptional(item.imageUrl, seed);
    seed = qHashMulti(seed, item.unitPrice);
    seed = hashOptional(item.originalUnitPrice, seed);
    seed = hashOptional(item.costPrice, seed);
    return qHashMulti(seed, item.quantity, item.stock, item.unit, item.isLooseGood, item.taxRate);
}

} // namespace corvanta
