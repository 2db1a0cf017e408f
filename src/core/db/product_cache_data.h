#pragma once

#include "core/db/sql_assignments.h"
#include "domain/instant.h"
#include "domain/json.h"

#include <QString>

#include <optional>

class QSqlQuery;

namespace corvanta {

// The offline catalogue of one store: its products as one JSON array, and the delta-sync cursor.
struct ProductCacheData
{
    static constexpr const char *kRecordName = "ProductCacheData";

    QString storeId;
    QString payloadJson;
    Instant cachedAt;
    std::optional<QString> cursorUpdatedAt;
    std::optional<QString> cursorId;

    QString toString() const;
    JsonObject toJson() const;

    template <typename Visitor>
    void visitFields(Visitor &&visit) const
    {
        visit("storeId", storeId);
        visit("payloadJson", payloadJson);
        visit("cachedAt", cachedAt);
        visit("cursorUpdatedAt", cursorUpdatedAt);
        visit("cursorId", cursorId);
    }

    friend bool operator==(const ProductCacheData &, const ProductCacheData &) = default;
};

size_t qHash(const ProductCacheData &row, size_t seed = 0);

ProductCacheData productCacheDataFrom(const QSqlQuery &query);

struct ProductCacheCompanion
{
    CompanionValue<QString> storeId;
    CompanionValue<QString> payloadJson;
    CompanionValue<Instant> cachedAt;
    CompanionValue<std::optional<QString>> cursorUpdatedAt;
    CompanionValue<std::optional<QString>> cursorId;

    SqlAssignments assignments() const;
};

} // namespace corvanta
