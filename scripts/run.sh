#!/usr/bin/env bash
# Builds Corvanta in Release, starts the development backend with demo data on 127.0.0.1 when it
# is built, and opens the program against it. Without a display the program runs under Xvfb.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$root/build/release"
bash "$root/scripts/build.sh" "$build"

args=()
server_pid=""
cleanup() { [ -n "$server_pid" ] && kill "$server_pid" 2>/dev/null || true; }
trap cleanup EXIT

if [ -x "$build/bin/corvanta-devserver" ]; then
    port_file="$(mktemp)"
    "$build/bin/corvanta-devserver" --port-file "$port_file" &
    server_pid=$!
    for _ in $(seq 50); do [ -s "$port_file" ] && break; sleep 0.1; done
    args+=(--api-base "http://127.0.0.1:$(cat "$port_file")/api")
fi

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    echo "No display: running Corvanta under Xvfb."
    xvfb-run -a -s "-screen 0 1600x900x24" "$build/bin/corvanta" "${args[@]}" "$@"
else
    "$build/bin/corvanta" "${args[@]}" "$@"
fi
