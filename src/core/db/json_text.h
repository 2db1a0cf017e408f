#pragma once

#include "domain/json.h"

#include <QString>

#include <optional>

namespace corvanta {

// JSON columns hold the text of a JSON value.
QString jsonText(const JsonValue &value);

// The stored text as an array, or none when it does not decode to one.
std::optional<JsonArray> decodeJsonArray(const QString &text);

} // namespace corvanta
