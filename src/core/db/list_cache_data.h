#pragma once

#include "core/db/row_fields.h"
#include "core/db/sql_assignments.h"
#include "domain/instant.h"
#include "domain/json.h"

#include <QString>

namespace corvanta {

// A small JSON list kept per store and key for offline use.
struct ListCacheData : RowRecord<ListCacheData>
{
    static constexpr const char *kRecordName = "ListCacheData";

    QString storeId;
    QString key;
    QString payloadJson;
    Instant cachedAt;

    // Also visits the companion, whose fields have the same names.
    template <typename Fields, typename Visitor>
    static void visitColumns(Fields &fields, Visitor &&visit)
    {
        visit("storeId", fields.storeId);
        visit("key", fields.key);
        visit("payloadJson", fields.payloadJson);
        visit("cachedAt", fields.cachedAt);
    }

    friend bool operator==(const ListCacheData &, const ListCacheData &) = default;
};

struct ListCacheCompanion
{
    CompanionValue<QString> storeId;
    CompanionValue<QString> key;
    CompanionValue<QString> payloadJson;
    CompanionValue<Instant> cachedAt;

    SqlAssignments assignments() const { return SqlAssignments::of<ListCacheData>(*this); }
};

} // namespace corvanta
