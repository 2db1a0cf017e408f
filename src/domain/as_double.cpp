/*
 * Reduces a JSON value to a double according to its kind; booleans, null, arrays and objects all
 * give 0.
 */
#include "domain/as_double.h"

#include <cmath>

namespace corvanta {

double asDouble(const JsonValue &value)
{
    if (value.isInteger())
        return double(value.toInteger());
    if (value.isDouble())
        return std::isfinite(value.toDouble()) ? value.toDouble() : 0.0;
    if (value.isString())
        return parseDecimal(value.toString()).value_or(0.0);
    return 0.0;
}

} // namespace corvanta
