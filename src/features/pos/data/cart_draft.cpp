/*
 * Converts the till's open carts to JSON text and back. Writing nests the carts, with their lines,
 * in one document; reading accepts that form or an older one in which the document itself is the
 * single cart. The keys written here are read by readCarts and parseCart, and storeId, savedAt and
 * activeCartId by CartProvider::restoreDraft, so a renamed key must change on both sides.
 */
#include "features/pos/data/cart_draft.h"

#include "domain/json_reader.h"

#include <algorithm>
#include <cmath>

namespace corvanta::CartDraft {

namespace {

JsonValue textOrNull(const std::optional<QString> &text)
{
    // Absent text is written as null, which keeps it apart from text that is present but empty.
    return text ? JsonValue(*text) : JsonValue(nullptr);
}

JsonObject cartJson(const OpenCart &open)
{
    JsonArray items;
    for (const CartItem &line : open.cart.items)
        items.append(line.toJson());
    JsonObject json;
    json.insert(QStringLiteral("id"), open.id);
    json.insert(QStringLiteral("label"), textOrNull(open.cart.label));
    json.insert(QStringLiteral("createdAt"), open.cart.createdAt);
    json.insert(QStringLiteral("discount"), open.cart.discount);
    json.insert(QStringLiteral("customerId"), textOrNull(open.cart.customerId));
    json.insert(QStringLiteral("items"), items);
    return json;
}

ParkedCart parseCart(const JsonObject &json, qint64 nowMs)
{
    ParkedCart cart;
    // A cart with missing or null items is read as a cart without lines.
    for (const JsonObject &line :
         JsonReader::objectsOrNull(json, "items").value_or(QList<JsonObject>{}))
        cart.items.append(CartItem::fromJson(line));
    cart.label = JsonReader::strOrNull(json, "label");
    const std::optional<double> createdAt = JsonReader::dblOrNull(json, "createdAt");
    // The negated comparison also catches NaN. Below 9e15 a double still holds whole milliseconds
    // exactly and fits qint64, so the cast further down is well defined.
    if (createdAt && !(std::abs(*createdAt) < 9e15))
        JsonReader::wrongType("createdAt", json.value(QLatin1String("createdAt")), "time in ms");
    // Fractions are cut off, so 1500.7 becomes 1500.
    cart.createdAt = createdAt ? qint64(std::trunc(*createdAt)) : nowMs;
    cart.discount = JsonReader::dblOrNull(json, "discount").value_or(0);
    cart.customerId = JsonReader::strOrNull(json, "customerId");
    return cart;
}

} // namespace

QByteArray write(const std::optional<QString> &storeId, Instant savedAt,
                 const QString &activeCartId, const QList<OpenCart> &carts)
{
    JsonArray cartsJson;
    for (const OpenCart &open : carts)
        cartsJson.append(cartJson(open));
    JsonObject document;
    document.insert(QStringLiteral("storeId"), textOrNull(storeId));
    document.insert(QStringLiteral("savedAt"), isoUtcString(savedAt));
    document.insert(QStringLiteral("activeCartId"), activeCartId);
    document.insert(QStringLiteral("carts"), cartsJson);
    return toJsonBytes(document);
}

QList<OpenCart> readCarts(const JsonObject &document, const QString &currentCartId, qint64 nowMs)
{
    QList<OpenCart> carts;
    const JsonValue cartsValue = document.value(QLatin1String("carts"));
    if (cartsValue.isArray()) {
        for (const JsonValue &element : cartsValue.toArray()) {
            if (!element.isMap())
                JsonReader::wrongType("carts", element, "cart object");
            const JsonObject json = element.toMap();
            const std::optional<QString> id = JsonReader::strOrNull(json, "id");
            if (!id)
                continue;
            ParkedCart cart = parseCart(json, nowMs);
            // For the ids a, b, a the result is a, b, with a holding the contents of the third
            // entry.
            const auto same = std::find_if(carts.begin(), carts.end(),
                                           [&id](const OpenCart &open) { return open.id == *id; });
            if (same != carts.end())
                same->cart = std::move(cart);
            else
                carts.append({*id, std::move(cart)});
        }
        // An empty "carts" array ends here too; the older form is tried only when "carts" is not
        // an array.
        return carts;
    }
    const JsonValue items = document.value(QLatin1String("items"));
    // The whole document serves as the cart here, since the older form has the cart's keys at its
    // top level. Without lines it gives no cart.
    if (items.isArray() && !items.toArray().isEmpty())
        carts.append({currentCartId, parseCart(document, nowMs)});
    return carts;
}

} // namespace corvanta::CartDraft
