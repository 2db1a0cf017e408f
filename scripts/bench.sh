#!/usr/bin/env bash
# Builds the benchmarks optimised, as shipped, into build/bench and runs those of the catalogue, the
# outbox, the JSON reader and receipt printing, each printing its figures as it finishes. Arguments
# go to every benchmark (for example --benchmark_filter=100000).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$root/build/bench"
source "$root/scripts/common.sh"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCORVANTA_BUILD_TESTS=OFF \
    -DCORVANTA_BUILD_BENCH=ON "${launcher[@]}" >/dev/null
benches=(product_cache_bench cold_load_bench json_bench outbox_drain_bench product_list_bench
         receipt_raster_bench)
cmake --build "$build" -j"$(nproc)" --target "${benches[@]}"
export QT_QPA_PLATFORM=offscreen
for bench in "${benches[@]}"; do
    echo "== $bench"
    "$build/bench/$bench" "$@"
done
