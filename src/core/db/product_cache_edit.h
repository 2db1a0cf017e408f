#pragma once

#include "domain/json.h"

#include <QList>
#include <QString>

#include <optional>

namespace corvanta {

// One stored product of a store's catalogue: its place in stored order and its JSON text.
struct StoredProduct
{
    qint64 seq = 0;
    QString json;

    friend bool operator==(const StoredProduct &, const StoredProduct &) = default;
};

// A row of the catalogue that a write changed.
struct ProductRowChange
{
    qint64 seq = 0;
    // The row's product after the write; none when the row was deleted.
    std::optional<JsonObject> product;
};

// What one write of the product cache did, so that a decoded copy can follow it without reading
// the catalogue again.
struct ProductCacheEdit
{
    enum class Kind {
        // Nothing was written (a failed or empty write, a delta from another cursor).
        nothing,
        // Only `changes` of `storeId`, in the order made.
        rows,
        // Stores were replaced or cleared as a whole.
        whole,
    };

    Kind kind = Kind::whole;
    QString storeId;
    QList<ProductRowChange> changes;
};

} // namespace corvanta
