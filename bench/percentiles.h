#pragma once

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace corvanta::bench {

// Sets the counters p50_us, p99_us and max_us, after the prefix, from one timing per operation, in
// microseconds.
void reportPercentiles(benchmark::State &state, std::vector<double> &micros,
                       const std::string &prefix = {});

} // namespace corvanta::bench
