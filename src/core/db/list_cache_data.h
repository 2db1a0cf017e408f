#pragma once

#include "core/db/sql_assignments.h"
#include "domain/instant.h"
#include "domain/json.h"

#include <QString>

class QSqlQuery;

namespace corvanta {

// A small JSON list kept per store and key for offline use.
struct ListCacheData
{
    static constexpr const char *kRecordName = "ListCacheData";

    QString storeId;
    QString key;
    QString payloadJson;
    Instant cachedAt;

    QString toString() const;
    JsonObject toJson() const;

    template <typename Visitor>
    void visitFields(Visitor &&visit) const
    {
        visit("storeId", storeId);
        visit("key", key);
        visit("payloadJson", payloadJson);
        visit("cachedAt", cachedAt);
    }

    friend bool operator==(const ListCacheData &, const ListCacheData &) = default;
};

size_t qHash(const ListCacheData &row, size_t seed = 0);

ListCacheData listCacheDataFrom(const QSqlQuery &query);

struct ListCacheCompanion
{
    CompanionValue<QString> storeId;
    CompanionValue<QString> key;
    CompanionValue<QString> payloadJson;
    CompanionValue<Instant> cachedAt;

    SqlAssignments assignments() const;
};

} // namespace corvanta
