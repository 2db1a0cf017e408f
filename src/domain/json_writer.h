#pragma once

#include "domain/instant.h"
#include "domain/json.h"

#include <optional>

namespace corvanta {

// The JSON value of an optional field: JSON null when absent.
template <typename T>
JsonValue valueOrNull(const std::optional<T> &value)
{
    return value ? JsonValue(*value) : JsonValue(JsonValue::Null);
}

// Instants travel as ISO-8601 text in UTC (isoUtcString), JSON null when absent.
JsonValue instantValue(Instant instant);
JsonValue instantOrNull(const std::optional<Instant> &instant);

} // namespace corvanta
