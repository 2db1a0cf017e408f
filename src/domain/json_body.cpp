/*
 * Checks that a decoded answer body has the expected kind and hands any other to
 * JsonReader::wrongType.
 */
#include "domain/json_body.h"

#include "domain/json_reader.h"

namespace corvanta {

JsonObject objectBody(const JsonValue &body, const char *what)
{
    if (body.isNull() || body.isUndefined())
        return {};
    if (!body.isMap())
        JsonReader::wrongType(what, body, "Map");
    return body.toMap();
}

QList<JsonObject> objectListBody(const JsonValue &body, const char *what)
{
    if (body.isNull() || body.isUndefined())
        return {};
    if (!body.isArray())
        JsonReader::wrongType(what, body, "List");
    QList<JsonObject> objects;
    for (const JsonValue &element : body.toArray()) {
        // A null is excused for the body only: a null element is refused, and one wrong element
        // fails the whole list.
        if (!element.isMap())
            JsonReader::wrongType(what, element, "Map");
        objects.append(element.toMap());
    }
    return objects;
}

} // namespace corvanta
