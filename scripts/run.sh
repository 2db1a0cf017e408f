#!/usr/bin/env bash
# Builds Corvanta in Release, starts the development backend with demo data on 127.0.0.1 and opens
# the program against it; the backend stops when the program ends. On a machine without a display
# the program runs under Xvfb instead: once its first page is up, a screenshot of it is saved
# (build/release/screenshots/first-page.png, or the path in CORVANTA_SCREENSHOT) and the program
# is closed, unless CORVANTA_KEEP_RUNNING is set.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$root/build/release"
bash "$root/scripts/build.sh" "$build"

pids=()
tmp="$(mktemp -d)"
cleanup() {
    for ((i = ${#pids[@]} - 1; i >= 0; i--)); do
        kill "${pids[i]}" 2>/dev/null || true
        wait "${pids[i]}" 2>/dev/null || true
    done
    rm -rf "$tmp"
}
trap cleanup EXIT

# Waits until the file has content, for at most five seconds.
wait_for_file() {
    for _ in $(seq 50); do
        [ -s "$1" ] && return 0
        sleep 0.1
    done
    echo "$2" >&2
    exit 1
}

# The dev server keeps its demo shop across runs; CORVANTA_FRESH_SHOP=1 starts a new one.
devserver_args=(--port-file "$tmp/port")
if [ -n "${CORVANTA_FRESH_SHOP:-}" ]; then
    devserver_args+=(--fresh)
fi
"$build/bin/corvanta-devserver" "${devserver_args[@]}" &
pids+=($!)
wait_for_file "$tmp/port" "The development backend did not start."
args=(--api-base "http://127.0.0.1:$(cat "$tmp/port")/api")

if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
    "$build/bin/corvanta" "${args[@]}" "$@"
    exit $?
fi

echo "No display: running Corvanta under Xvfb and saving a screenshot of its first page."
screenshot="${CORVANTA_SCREENSHOT:-$build/screenshots/first-page.png}"
mkdir -p "$(dirname "$screenshot")"
Xvfb -displayfd 3 -screen 0 1600x900x24 -nolisten tcp 3>"$tmp/display" 2>/dev/null &
pids+=($!)
wait_for_file "$tmp/display" "Xvfb did not start."
export DISPLAY=":$(cat "$tmp/display")"
unset WAYLAND_DISPLAY
export QT_QPA_PLATFORM=xcb

"$build/bin/corvanta" "${args[@]}" "$@" &
app=$!
pids+=("$app")
# The splash gives way to the first page once the saved session is read.
sleep "${CORVANTA_SCREENSHOT_DELAY:-4}"
if ! kill -0 "$app" 2>/dev/null; then
    wait "$app" || true
    echo "Corvanta ended before its first page was up." >&2
    exit 1
fi
"$build/bin/corvanta-screenshot" "$screenshot"
echo "Screenshot of the first page: $screenshot"
if [ -n "${CORVANTA_KEEP_RUNNING:-}" ]; then
    echo "Corvanta keeps running on DISPLAY=$DISPLAY until you close it or press Ctrl+C."
    echo "  See and use it: x11vnc -display $DISPLAY -localhost -nopw, then a VNC viewer on localhost:5900"
    echo "  Picture of what it shows now: DISPLAY=$DISPLAY $build/bin/corvanta-screenshot page.png"
    wait "$app" || true
fi
