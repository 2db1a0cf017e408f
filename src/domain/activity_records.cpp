/*
 * Turns JSON rows into sale events, stock adjustments and customer credit movements. A feed row
 * names its kind in a tag, and the whole row goes on to the reader for that kind. Some fields are
 * read and their results dropped: the record has no place for them, but they still pass through
 * JsonReader.
 */
#include "domain/activity_records.h"

#include "domain/json_reader.h"

#include <cmath>

namespace corvanta {

namespace {

// Whole numbers beyond 64 bits have no integer to round to.
qint64 roundedInteger(const JsonObject &json, const char *key)
{
    const double rounded = std::round(JsonReader::dbl(json, key, 0.0));
    // The bounds are 2^63 and -2^63. The upper one is excluded because the largest qint64 is 2^63
    // - 1, while the lower one still fits; casting a double beyond them is undefined behaviour.
    if (rounded >= 9223372036854775808.0 || rounded < -9223372036854775808.0)
        JsonReader::wrongType(key, json.value(QLatin1String(key)), "integer");
    return qint64(rounded);
}

} // namespace

SaleEvent SaleEvent::fromJson(const JsonObject &json)
{
    using namespace JsonReader;
    SaleEvent event;
    event.id = str(json, "id");
    event.receiptNumber = str(json, "receiptNumber", QString());
    event.userName = strOrNull(json, "userName");
    // A row without a type counts as a discount, so isVoid() holds only when the row says so
    // itself.
    event.type = str(json, "type", QStringLiteral("DISCOUNT"));
    event.discount = dbl(json, "discount", 0.0);
    event.discountPercent = roundedInteger(json, "discountPercent");
    event.createdAt = str(json, "createdAt", QString());
    return event;
}

StockAdjustment StockAdjustment::fromJson(const JsonObject &json)
{
    using namespace JsonReader;
    str(json, "id");
    str(json, "productId", QString());
    StockAdjustment adjustment;
    adjustment.productName = str(json, "productName", QString());
    str(json, "userId", QString());
    adjustment.userName = strOrNull(json, "userName");
    adjustment.type = str(json, "type", QStringLiteral("SALE"));
    adjustment.quantity = dbl(json, "quantity", 0.0);
    adjustment.reason = strOrNull(json, "reason");
    adjustment.createdAt = str(json, "createdAt", QString());
    return adjustment;
}

namespace activity {

CustomerTransaction CustomerTransaction::fromJson(const JsonObject &json)
{
    using namespace JsonReader;
    str(json, "id");
    str(json, "customerId", QString());
    CustomerTransaction transaction;
    transaction.customerName = str(json, "customerName", QString());
    str(json, "userId", QString());
    transaction.userName = strOrNull(json, "userName");
    transaction.type = str(json, "type", QStringLiteral("CREDIT"));
    transaction.amount = dbl(json, "amount", 0.0);
    str(json, "paymentMethod", QString());
    transaction.notes = strOrNull(json, "notes");
    transaction.createdAt = str(json, "createdAt", QString());
    return transaction;
}

} // namespace activity

ActivityFeedItem ActivityFeedItem::fromJson(const JsonObject &json)
{
    const QString feedType = JsonReader::str(json, "feedType");
    // The reader gets the same object, so the entry's fields stand beside the tag and not in a
    // nested object.
    if (feedType == u"sale")
        return {Sale::fromJson(json)};
    if (feedType == u"adjustment")
        return {StockAdjustment::fromJson(json)};
    if (feedType == u"customer")
        return {activity::CustomerTransaction::fromJson(json)};
    // The variant has no alternative for an unknown kind, and its default would pass for an empty
    // sale, so such a row throws.
    throw MalformedResponseException(
        QStringLiteral("activity feed row: unknown feedType \"%1\"").arg(feedType));
}

} // namespace corvanta
