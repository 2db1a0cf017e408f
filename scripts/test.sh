#!/usr/bin/env bash
# Builds Corvanta optimised (-O1) with AddressSanitizer and UndefinedBehaviorSanitizer, checks the
# house rules and runs every test.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${CORVANTA_TEST_BUILD:-$root/build/test}"
bash "$root/scripts/install-deps.sh"
source "$root/scripts/common.sh"
# Line tables only: sanitizer reports keep their file and line, objects and links stay small.
# The program's own code is built -O1, the level the sanitizers are made for: their checks and the
# inlining they need are all there, and the code compiles in two thirds of the time -O2 takes
# (which the optimised build of scripts/run.sh and scripts/bench.sh keeps). The tests, their
# support and the test backends are built -O0: that changes nothing in the code under test,
# compiles in a sixth less time than -Og and runs the suite as fast.
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g1 -DNDEBUG" -DCORVANTA_SANITIZE=ON \
    -DCORVANTA_TEST_CODE_OPTIMIZATION=-O0 -DCORVANTA_BUILD_BENCH=ON "${launcher[@]}"
# After the configure step, so that clang-tidy has the build's compile commands.
CORVANTA_TEST_BUILD="$build" bash "$root/scripts/check-rules.sh"
cmake --build "$build" -j"$(nproc)"
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0:strict_string_checks=1"
export LSAN_OPTIONS="suppressions=$root/tests/support/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
cd "$build"
log="$build/Testing/ctest-output.log"
mkdir -p "$(dirname "$log")"
# The screen tests spend much of their time waiting on their event loops: two more than the cores
# keeps the cores busy.
if ! ctest --output-on-failure -j"$(($(nproc) + 2))" 2>&1 | tee "$log"; then
    # LeakSanitizer's own tracer now and then crashes at exit on a loaded machine ("Tracer caught
    # signal 11") after every test has passed. Only that failure earns a second run, of the failed
    # tests alone; any other failure stands.
    grep -q "LeakSanitizer has encountered a fatal error" "$log" || exit 1
    echo "LeakSanitizer's tracer failed; running the failed tests once more."
    ctest --rerun-failed --output-on-failure
fi
