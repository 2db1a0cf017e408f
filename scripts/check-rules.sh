#!/usr/bin/env bash
# House rules that the compiler does not enforce; fails with the offending places.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
python3 "$root/tools/rules/check_co_await.py" "$root/src" "$root/tests" "$root/tools" "$root/bench"
cd "$root"
git ls-files -- 'src/*.cpp' 'src/*.h' 'tests/*.cpp' 'tests/*.h' 'tools/*.cpp' 'tools/*.h' \
    'bench/*.cpp' 'bench/*.h' | xargs clang-format --dry-run -Werror
