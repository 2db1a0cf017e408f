/*
 * Sorts the caller's timings in place and picks percentiles by index, without interpolation: of 10
 * values, p50 is index 5 and p99 index 9; an empty list sets no counters.
 */
#include "percentiles.h"

#include <algorithm>

namespace corvanta::bench {

void reportPercentiles(benchmark::State &state, std::vector<double> &micros,
                       const std::string &prefix)
{
    if (micros.empty())
        return;
    std::sort(micros.begin(), micros.end());
    const auto at = [&micros](double share) {
        return micros.at(std::min(micros.size() - 1, size_t(share * double(micros.size()))));
    };
    state.counters[prefix + "p50_us"] = at(0.50);
    state.counters[prefix + "p99_us"] = at(0.99);
    state.counters[prefix + "max_us"] = micros.back();
}

} // namespace corvanta::bench
