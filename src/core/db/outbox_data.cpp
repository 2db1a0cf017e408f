/*
 * Decodes the JSON columns of an outbox row anew on each call, strictly for the payload and
 * leniently for the conflict notes.
 */
#include "core/db/outbox_data.h"

#include "core/db/json_text.h"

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

// Row 42 gives T42.
QString OutboxData::provisionalReceipt() const
{
    return u'T' + QString::number(id);
}

} // namespace corvanta
