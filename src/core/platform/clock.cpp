/*
 * Reads the system clock and cuts the time to whole microseconds.
 */
#include "core/platform/clock.h"

namespace corvanta {

Instant SystemClock::now() const
{
    return std::chrono::time_point_cast<std::chrono::microseconds>(
        std::chrono::system_clock::now());
}

} // namespace corvanta
