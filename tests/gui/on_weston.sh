#!/usr/bin/env bash
# Runs test functions of a Qt Test executable on a Wayland compositor (weston, headless, no
# seat), from a copy of the executable in a folder of its own, as it keeps mapconfig.ini
# beside itself. The test's own XDG folders hold the compositor's socket and everything else.
# Usage: on_weston.sh <test executable> [functions...]
set -euo pipefail
test=$1
shift
work=$(mktemp -d "${TMPDIR:-/tmp}/plindar-weston.XXXXXX")
weston_pid=""
cleanup() {
    [ -z "$weston_pid" ] || { kill "$weston_pid" && wait "$weston_pid"; } 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

export XDG_RUNTIME_DIR="$work/runtime" WAYLAND_DISPLAY=plindar-test QT_QPA_PLATFORM=wayland
# The compositor has no graphics processor, and the windows draw without one.
export QT_WAYLAND_CLIENT_BUFFER_INTEGRATION=none
unset DISPLAY
mkdir -p -m 700 "$XDG_RUNTIME_DIR"
weston --backend=headless-backend.so --no-config --idle-time=0 --socket="$WAYLAND_DISPLAY" \
    >"$work/weston.log" 2>&1 &
weston_pid=$!
for ((tries = 0; tries < 1200; tries++)); do
    [ -S "$XDG_RUNTIME_DIR/$WAYLAND_DISPLAY" ] && break
    kill -0 "$weston_pid" 2>/dev/null || { cat "$work/weston.log" >&2; exit 1; }
    sleep 0.05
done
[ -S "$XDG_RUNTIME_DIR/$WAYLAND_DISPLAY" ] || { echo "weston did not start" >&2; exit 1; }

cp "$test" "$work/"
"$work/$(basename "$test")" "$@"
