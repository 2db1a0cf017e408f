/*
 * Maps a cached list between its database row and its struct, reading and writing by column name.
 * Text, JSON and hash forms are left to the shared row_fields helpers.
 */
#include "core/db/list_cache_data.h"

#include "core/db/row_fields.h"
#include "core/db/sql_values.h"

#include <QSqlQuery>

namespace corvanta {

QString ListCacheData::toString() const
{
    return row_fields::rowText(*this);
}

JsonObject ListCacheData::toJson() const
{
    return row_fields::rowJson(*this);
}

size_t qHash(const ListCacheData &row, size_t seed)
{
    return row_fields::rowHash(row, seed);
}

ListCacheData listCacheDataFrom(const QSqlQuery &query)
{
    ListCacheData row;
    // A text column missing from the query's select would give an empty string here, since value()
    // then returns an invalid variant.
    row.storeId = query.value(QStringLiteral("store_id")).toString();
    row.key = query.value(QStringLiteral("key")).toString();
    row.payloadJson = query.value(QStringLiteral("payload_json")).toString();
    row.cachedAt = sql_values::instant(query, "cached_at");
    return row;
}

SqlAssignments ListCacheCompanion::assignments() const
{
    SqlAssignments out;
    out.add("store_id", storeId);
    out.add("key", key);
    out.add("payload_json", payloadJson);
    out.add("cached_at", cachedAt);
    return out;
}

} // namespace corvanta
