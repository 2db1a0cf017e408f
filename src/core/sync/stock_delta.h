#pragma once

#include "domain/json.h"

#include <QHash>
#include <QString>

#include <optional>

namespace corvanta {

// The stock change that a queued write implies, so that the till can show it before the backend
// has the write: negative for a sale, positive for a purchase.
struct StockDelta
{
    QString storeId;
    QHash<QString, double> changes;

    friend bool operator==(const StockDelta &, const StockDelta &) = default;
};

// Sums the quantities of the payload's "items" per "productId": sales count down, purchases up,
// expenses change nothing. None for an unknown kind or a payload that cannot be read.
std::optional<StockDelta> stockDeltaForPayload(const QString &kind, const JsonObject &payload,
                                               const QString &storeId);

} // namespace corvanta
