/*
 * One interface other than none is enough: {none, wifi} counts as connected, {none} does not.
 */
#include "core/platform/connectivity_monitor.h"

#include <algorithm>

namespace corvanta {

bool hasConnection(const ConnectivityReading &reading)
{
    return std::any_of(reading.begin(), reading.end(),
                       [](ConnectivityKind kind) { return kind != ConnectivityKind::none; });
}

} // namespace corvanta
