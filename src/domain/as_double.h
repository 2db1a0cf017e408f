#pragma once

#include "domain/json.h"

namespace corvanta {

// Lenient number reading for the day-close records: nothing gives 0, anything else is written as
// text and read as a decimal number; a text that does not read, or reads as a non-finite number,
// gives 0.
double asDouble(const JsonValue &value);

} // namespace corvanta
