/*
 * Maps a store's catalogue row between a query, the struct and the columns of a write. The two
 * cursor columns may be NULL and so travel as optionals, while store, payload and time are plain
 * values. Text, JSON and hash forms come from row_fields.
 */
#include "core/db/product_cache_data.h"

#include "core/db/row_fields.h"
#include "core/db/sql_values.h"

#include <QSqlQuery>

namespace corvanta {

QString ProductCacheData::toString() const
{
    return row_fields::rowText(*this);
}

JsonObject ProductCacheData::toJson() const
{
    return row_fields::rowJson(*this);
}

size_t qHash(const ProductCacheData &row, size_t seed)
{
    return row_fields::rowHash(row, seed);
}

ProductCacheData productCacheDataFrom(const QSqlQuery &query)
{
    ProductCacheData row;
    row.storeId = query.value(QStringLiteral("store_id")).toString();
    row.payloadJson = query.value(QStringLiteral("payload_json")).toString();
    row.cachedAt = sql_values::instant(query, "cached_at");
    // A plain toString() would make NULL an empty string, and the absence of a cursor would be
    // lost.
    row.cursorUpdatedAt = sql_values::optionalText(query, "cursor_updated_at");
    row.cursorId = sql_values::optionalText(query, "cursor_id");
    return row;
}

SqlAssignments ProductCacheCompanion::assignments() const
{
    SqlAssignments out;
    out.add("store_id", storeId);
    out.add("payload_json", payloadJson);
    out.add("cached_at", cachedAt);
    out.add("cursor_updated_at", cursorUpdatedAt);
    out.add("cursor_id", cursorId);
    return out;
}

} // namespace corvanta
