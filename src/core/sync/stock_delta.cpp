/*
 * Works out how a queued write changes a store's stock, as one signed sum per product taken from
 * the payload's items. Sales subtract, purchases add.
 */
#include "core/sync/stock_delta.h"

#include "core/observability/error_reporter.h"

namespace corvanta {

namespace {

QHash<QString, double> summedQuantities(const JsonObject &payload, double sign)
{
    QHash<QString, double> changes;
    const JsonValue items = payload.value(QStringLiteral("items"));
    if (!items.isArray())
        return changes;
    // Lines without a usable product id or a numeric quantity are skipped, and the rest still
    // count.
    for (const JsonValue &item : items.toArray()) {
        if (!item.isMap())
            continue;
        const JsonObject line = item.toMap();
        const JsonValue productId = line.value(QStringLiteral("productId"));
        const JsonValue quantity = line.value(QStringLiteral("quantity"));
        if (!productId.isString() || productId.toString().isEmpty())
            continue;
        if (!quantity.isInteger() && !quantity.isDouble())
            continue;
        // A new entry starts at 0, so repeated products add up: a sale with lines of 2 and 3 gives
        // -5.
        changes[productId.toString()] += quantity.toDouble() * sign;
    }
    return changes;
}

} // namespace

std::optional<StockDelta> stockDeltaForPayload(const QString &kind, const JsonObject &payload,
                                               const QString &storeId)
{
    try {
        if (kind == QLatin1String("sale"))
            return StockDelta{storeId, summedQuantities(payload, -1)};
        if (kind == QLatin1String("purchase"))
            return StockDelta{storeId, summedQuantities(payload, +1)};
        // An expense yields a change with no products, unlike an unknown kind, which yields
        // nothing.
        if (kind == QLatin1String("expense"))
            return StockDelta{storeId, {}};
        return std::nullopt;
    } catch (...) {
        // The submitter calls this after storing the row, so an exception passed on would make a
        // saved write look failed.
        ErrorReporter::report(std::current_exception(), QStringLiteral("stockDeltaForPayload"));
        return std::nullopt;
    }
}

} // namespace corvanta
