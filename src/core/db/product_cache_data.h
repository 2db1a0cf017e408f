#pragma once

#include "core/db/row_fields.h"
#include "core/db/sql_assignments.h"
#include "domain/instant.h"
#include "domain/json.h"

#include <QString>

#include <optional>

namespace corvanta {

// The offline catalogue of one store: its products as one JSON array, and the delta-sync cursor.
struct ProductCacheData : RowRecord<ProductCacheData>
{
    static constexpr const char *kRecordName = "ProductCacheData";

    QString storeId;
    QString payloadJson;
    Instant cachedAt;
    std::optional<QString> cursorUpdatedAt;
    std::optional<QString> cursorId;

    // Also visits the companion, whose fields have the same names.
    template <typename Fields, typename Visitor>
    static void visitColumns(Fields &fields, Visitor &&visit)
    {
        visit("storeId", fields.storeId);
        visit("payloadJson", fields.payloadJson);
        visit("cachedAt", fields.cachedAt);
        visit("cursorUpdatedAt", fields.cursorUpdatedAt);
        visit("cursorId", fields.cursorId);
    }

    friend bool operator==(const ProductCacheData &, const ProductCacheData &) = default;
};

struct ProductCacheCompanion
{
    CompanionValue<QString> storeId;
    CompanionValue<QString> payloadJson;
    CompanionValue<Instant> cachedAt;
    CompanionValue<std::optional<QString>> cursorUpdatedAt;
    CompanionValue<std::optional<QString>> cursorId;

    SqlAssignments assignments() const { return SqlAssignments::of<ProductCacheData>(*this); }
};

} // namespace corvanta
