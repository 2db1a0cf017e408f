#pragma once

#include "domain/json.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace corvanta {

// JSON columns hold the text of a JSON value.
QString jsonText(const JsonValue &value);

// The stored text as an array, or none when it does not decode to one.
std::optional<JsonArray> decodeJsonArray(const QString &text);

// Each element as text: a string as it is, any other value as its JSON text.
QStringList jsonTexts(const JsonArray &array);

} // namespace corvanta
