#pragma once

#include <benchmark/benchmark.h>

#include <vector>

namespace corvanta::bench {

// Sets the counters p50_us, p99_us and max_us from one timing per operation, in microseconds.
void reportPercentiles(benchmark::State &state, std::vector<double> &micros);

} // namespace corvanta::bench
