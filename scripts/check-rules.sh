#!/usr/bin/env bash
# House rules that the compiler does not enforce; fails with the offending places.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
python3 "$root/tools/rules/check_co_await.py" "$root/src" "$root/tests" "$root/tools" "$root/bench"
# Tests are left out: they spell the colours and glyphs they expect, so that a wrong entry in the
# theme's tables shows instead of agreeing with itself.
python3 "$root/tools/rules/check_theme_literals.py" "$root/src" "$root/tools" "$root/bench"
# A target's sources are compiled in batches, so their own names must not clash within a target.
python3 "$root/tools/rules/check_unity_names.py" "$root"
# Screens and widgets leave loading to providers; no include climbs past a layer's include view.
python3 "$root/tools/rules/check_includes.py" "$root"
cd "$root"
# Kept by hand: the JSON reader and writer and the instant parser break long expressions before
# their operators, which reads better for their arithmetic and tables than the formatter's choice.
kept_by_hand=(
    src/domain/instant.cpp src/domain/json.cpp src/domain/json_reader.cpp src/domain/json_reader.h
    src/domain/paginated.h tests/domain/json_test.cpp tests/domain/json_reader_test.cpp
)
git ls-files -- 'src/*.cpp' 'src/*.h' 'tests/*.cpp' 'tests/*.h' 'tools/*.cpp' 'tools/*.h' \
    'bench/*.cpp' 'bench/*.h' | grep -vxF -f <(printf '%s\n' "${kept_by_hand[@]}") |
    xargs clang-format --dry-run -Werror
# clang-tidy on the files this change touches (.clang-tidy); skipped where clang-tidy is missing.
bash "$root/tools/rules/tidy_changed.sh"
