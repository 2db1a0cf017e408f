#include "core/db/product_list.h"

namespace corvanta::product_list {

namespace {

const QString kId = QStringLiteral("id");
const QString kStock = QStringLiteral("stock");

// The "id" of an element that is an object with a text id, else none.
std::optional<QString> idOf(const JsonValue &element)
{
    if (!element.isMap())
        return std::nullopt;
    const JsonValue id = element.toMap().value(kId);
    if (!id.isString())
        return std::nullopt;
    return id.toString();
}

// Rewrites every object element whose id has an entry in `byId`.
template <typename Entry, typename Edit>
bool rewriteMatching(JsonArray &list, const QHash<QString, Entry> &byId, Edit edit)
{
    if (byId.isEmpty())
        return false;
    for (qsizetype i = 0; i < list.size(); ++i) {
        const JsonValue element = list.at(i);
        const auto id = idOf(element);
        const auto entry = id ? byId.constFind(*id) : byId.constEnd();
        if (entry == byId.constEnd())
            continue;
        JsonObject product = element.toMap();
        edit(product, *entry);
        list[i] = product;
    }
    return true;
}

} // namespace

JsonArray mergeDelta(const std::optional<JsonArray> &seed, const QList<JsonObject> &changed,
                     const QStringList &deletedIds)
{
    QList<JsonValue> products;
    QHash<QString, qsizetype> positionById;
    const auto put = [&](const QString &id, const JsonValue &product) {
        const auto found = positionById.constFind(id);
        if (found != positionById.constEnd()) {
            products[*found] = product;
        } else {
            positionById.insert(id, products.size());
            products.append(product);
        }
    };
    if (seed) {
        for (const JsonValue &element : *seed) {
            if (const auto id = idOf(element))
                put(*id, element);
        }
    }
    for (const JsonObject &product : changed) {
        if (const auto id = idOf(product))
            put(*id, product);
    }
    QList<bool> deleted(products.size(), false);
    for (const QString &id : deletedIds) {
        const auto found = positionById.constFind(id);
        if (found != positionById.constEnd())
            deleted[*found] = true;
    }
    JsonArray merged;
    for (qsizetype i = 0; i < products.size(); ++i) {
        if (!deleted.at(i))
            merged.append(products.at(i));
    }
    return merged;
}

bool upsert(JsonArray &list, const JsonObject &product)
{
    const auto id = idOf(product);
    if (!id)
        return false;
    for (qsizetype i = 0; i < list.size(); ++i) {
        if (idOf(list.at(i)) == id) {
            list[i] = product;
            return true;
        }
    }
    list.append(product);
    return true;
}

bool remove(JsonArray &list, const QString &productId)
{
    JsonArray kept;
    for (const JsonValue &element : std::as_const(list)) {
        if (!element.isMap() || element.toMap().value(kId) != JsonValue(productId))
            kept.append(element);
    }
    list = kept;
    return true;
}

bool patchFields(JsonArray &list, const QHash<QString, JsonObject> &fieldsById)
{
    return rewriteMatching(list, fieldsById, [](JsonObject &product, const JsonObject &fields) {
        for (auto it = fields.constBegin(); it != fields.constEnd(); ++it)
            product.insert(it.key(), it.value());
    });
}

bool patchStock(JsonArray &list, const QHash<QString, double> &changeById)
{
    return rewriteMatching(list, changeById, [](JsonObject &product, double change) {
        const double sum = stockValue(product.value(kStock)) + change;
        product.insert(kStock, sum > 0 ? JsonValue(sum) : JsonValue(0));
    });
}

double stockValue(const JsonValue &stock)
{
    if (stock.isInteger())
        return double(stock.toInteger());
    if (stock.isDouble())
        return stock.toDouble();
    if (stock.isNull() || stock.isUndefined())
        return 0;
    const QString text =
        stock.isString() ? stock.toString() : QString::fromUtf8(toJsonBytes(stock));
    return parseDecimal(text).value_or(0);
}

} // namespace corvanta::product_list
