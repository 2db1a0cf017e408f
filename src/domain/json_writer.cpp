/*
 * Makes JSON values of instants; an absent one becomes an explicit null, not undefined.
 */
#include "domain/json_writer.h"

namespace corvanta {

JsonValue instantValue(Instant instant)
{
    return isoUtcString(instant);
}

JsonValue instantOrNull(const std::optional<Instant> &instant)
{
    return instant ? instantValue(*instant) : JsonValue(JsonValue::Null);
}

} // namespace corvanta
