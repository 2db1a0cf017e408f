/*
 * Edits decoded catalogue products in memory. A delta is merged into a list by id, and single
 * products get fields overwritten or their stock moved. Stock is read through one tolerant
 * conversion, so that numbers and decimal texts add up alike.
 */
#include "core/db/product_list.h"

namespace corvanta::product_list {

namespace {

const QString kId = QStringLiteral("id");
const QString kStock = QStringLiteral("stock");

// The "id" of an element that is an object with a text id, else none.
std::optional<QString> elementIdOf(const JsonValue &element)
{
    if (!element.isMap())
        return std::nullopt;
    const JsonValue id = element.toMap().value(kId);
    if (!id.isString())
        return std::nullopt;
    return id.toString();
}

} // namespace

// With A and B stored, B and C changed and A deleted, the result is the new B, then C. An id given
// twice keeps its first position and takes its last content.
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
            if (const auto id = elementIdOf(element))
                put(*id, element);
        }
    }
    // A changed product without a text id is skipped, as nothing could match it.
    for (const JsonObject &product : changed) {
        if (const auto id = elementIdOf(product))
            put(*id, product);
    }
    // Marked here and left out below, because removing at once would shift the positions held in
    // positionById. Coming last, a deletion wins over a change of the same id.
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

void setFields(JsonObject &product, const JsonObject &fields)
{
    for (auto it = fields.constBegin(); it != fields.constEnd(); ++it)
        product.insert(it.key(), it.value());
}

void addStock(JsonObject &product, double change)
{
    // Stock 3 with a change of -5 sums to -2 and is stored as 0.
    const double sum = stockValue(product.value(kStock)) + change;
    product.insert(kStock, sum > 0 ? JsonValue(sum) : JsonValue(0));
}

double stockValue(const JsonValue &stock)
{
    if (stock.isInteger())
        return double(stock.toInteger());
    if (stock.isDouble())
        return stock.toDouble();
    if (stock.isNull() || stock.isUndefined())
        return 0;
    // A string is taken without its JSON quotes, so "12.5" reads as 12.5.
    const QString text =
        stock.isString() ? stock.toString() : QString::fromUtf8(toJsonBytes(stock));
    return parseDecimal(text).value_or(0);
}

} // namespace corvanta::product_list
