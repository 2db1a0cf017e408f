#pragma once

#include "domain/json.h"

#include <QList>

namespace corvanta {

// The answer body as an object; a JSON null counts as an empty object, so that the record readers
// name the member that is missing. Any other kind fails as a wrong type named `what`.
JsonObject objectBody(const JsonValue &body, const char *what);
// The answer body as a list of objects; a JSON null counts as an empty list.
QList<JsonObject> objectListBody(const JsonValue &body, const char *what);

} // namespace corvanta
