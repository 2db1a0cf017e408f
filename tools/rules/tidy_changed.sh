#!/usr/bin/env bash
# clang-tidy (the checks of .clang-tidy) over the C++ files that a change touches against main:
# each changed source and the source beside each changed header; findings inside headers show for
# the changed headers only. It reads the compile commands of the test build (CORVANTA_TEST_BUILD,
# else build/test), and skips quietly without clang-tidy, a configured build or a main branch.
# CORVANTA_TIDY_BASE names another commit to compare with (the last one checked, say).
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
cd "$root"
command -v clang-tidy >/dev/null || exit 0
build="${CORVANTA_TEST_BUILD:-$root/build/test}"
[ -f "$build/compile_commands.json" ] || exit 0
base="${CORVANTA_TIDY_BASE:-$(git merge-base HEAD main 2>/dev/null)}" || exit 0

paths=('src/*.cpp' 'src/*.h' 'tests/*.cpp' 'tests/*.h' 'tools/*.cpp' 'tools/*.h' 'bench/*.cpp'
    'bench/*.h')
mapfile -t changed < <({
    git diff --name-only --diff-filter=d "$base" -- "${paths[@]}"
    git ls-files --others --exclude-standard -- "${paths[@]}"
} | sort -u)

sources=()
headers=()
for file in "${changed[@]}"; do
    [ -f "$file" ] || continue
    case "$file" in
    *.cpp) sources+=("$file") ;;
    *.h)
        headers+=("$root/$file")
        [ -f "${file%.h}.cpp" ] && sources+=("${file%.h}.cpp")
        ;;
    esac
done
[ ${#sources[@]} -gt 0 ] || exit 0

# Only the changed headers, by their whole paths (a regex: dots escaped).
filter='^$'
if [ ${#headers[@]} -gt 0 ]; then
    filter="^($(printf '%s\n' "${headers[@]}" | sed 's/[.+]/\\&/g' | paste -sd '|'))$"
fi

# Clang cannot read GCC's precompiled headers: its commands include the header's text instead.
# A batched build compiles its sources inside batch files: each source gets its batch's command.
commands="$(mktemp -d)"
trap 'rm -rf "$commands"' EXIT
python3 - "$build/compile_commands.json" "$commands/compile_commands.json" "$root/cmake/qt_pch.h" <<'PY'
import json, re, sys
entries = []
for entry in json.load(open(sys.argv[1])):
    entry["command"] = re.sub(r"-include \S*/cmake_pch\.hxx", "-include " + sys.argv[3],
                              entry["command"])
    entries.append(entry)
    if re.search(r"/Unity/unity_[^/]*\.cxx$", entry["file"]):
        with open(entry["file"]) as batch:
            for source in re.findall(r'#include "([^"]+\.cpp)"', batch.read()):
                command = entry["command"].replace(entry["file"], source)
                entries.append(dict(entry, file=source, command=command))
json.dump(entries, open(sys.argv[2], "w"))
PY

tidy_one() {
    local out
    # The build's GCC warning options mean nothing to clang, and clang's own warnings are not
    # the checks'; its count of the warnings it hid is noise.
    if ! out="$(clang-tidy -p "$commands" --quiet --header-filter="$filter" \
        --extra-arg=-Wno-unknown-warning-option --extra-arg=-Wno-error "$1" 2>&1)"; then
        printf '%s\n' "$out" | grep -v ' generated\.$'
        return 1
    fi
}
export -f tidy_one
export commands filter
printf '%s\n' "${sources[@]}" | sort -u |
    xargs -P "${CORVANTA_TIDY_JOBS:-3}" -I{} bash -c 'tidy_one "$1"' _ {}
