#include "core/db/outbox_data.h"

#include "core/db/json_text.h"
#include "core/db/row_fields.h"
#include "core/db/sql_values.h"

#include <QSqlQuery>

namespace corvanta {

JsonObject OutboxData::payload() const
{
    const JsonValue value = parseJson(payloadJson.toUtf8());
    if (!value.isMap())
        throw std::runtime_error("outbox payload is not a JSON object");
    return value.toMap();
}

QStringList OutboxData::conflicts() const
{
    if (!conflictsJson)
        return {};
    return jsonTexts(decodeJsonArray(*conflictsJson).value_or(JsonArray()));
}

QString OutboxData::provisionalReceipt() const
{
    return u'T' + QString::number(id);
}

QString OutboxData::toString() const
{
    return row_fields::rowText(*this);
}

JsonObject OutboxData::toJson() const
{
    return row_fields::rowJson(*this);
}

size_t qHash(const OutboxData &row, size_t seed)
{
    return row_fields::rowHash(row, seed);
}

OutboxData outboxDataFrom(const QSqlQuery &query)
{
    OutboxData row;
    row.id = query.value(QStringLiteral("id")).toLongLong();
    row.kind = query.value(QStringLiteral("kind")).toString();
    row.endpoint = query.value(QStringLiteral("endpoint")).toString();
    row.offlineSyncId = query.value(QStringLiteral("offline_sync_id")).toString();
    row.storeId = query.value(QStringLiteral("store_id")).toString();
    row.payloadJson = query.value(QStringLiteral("payload_json")).toString();
    row.totalAmount = query.value(QStringLiteral("total_amount")).toDouble();
    row.createdAt = sql_values::instant(query, "created_at");
    row.status = query.value(QStringLiteral("status")).toString();
    row.retryCount = query.value(QStringLiteral("retry_count")).toInt();
    row.lastAttemptAt = sql_values::optionalInstant(query, "last_attempt_at");
    row.receiptNumber = sql_values::optionalText(query, "receipt_number");
    row.conflictsJson = sql_values::optionalText(query, "conflicts_json");
    return row;
}

SqlAssignments OutboxCompanion::assignments() const
{
    SqlAssignments out;
    out.add("id", id);
    out.add("kind", kind);
    out.add("endpoint", endpoint);
    out.add("offline_sync_id", offlineSyncId);
    out.add("store_id", storeId);
    out.add("payload_json", payloadJson);
    out.add("total_amount", totalAmount);
    out.add("created_at", createdAt);
    out.add("status", status);
    out.add("retry_count", retryCount);
    out.add("last_attempt_at", lastAttemptAt);
    out.add("receipt_number", receiptNumber);
    out.add("conflicts_json", conflictsJson);
    return out;
}

} // namespace corvanta
