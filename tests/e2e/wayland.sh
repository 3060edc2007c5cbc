#!/usr/bin/env bash
# The real program on a Wayland compositor (weston, headless): it opens the picture named on
# its command line, its New Map dialog opens over the map window, and SIGTERM ends it cleanly
# with the close writes. The placement keeps its size, also where its stored position lies off
# every screen, and no position the compositor did not report is written.
# Usage: wayland.sh <program>
set -euo pipefail
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/pictures.sh"

unset DISPLAY
export XDG_RUNTIME_DIR="$E2E_TMP/runtime" WAYLAND_DISPLAY=plindar-e2e QT_QPA_PLATFORM=wayland
# The headless compositor has no graphics processor, and the program draws without one: no
# EGL, whose driver leaves allocations behind that the leak checker cannot name.
export QT_WAYLAND_CLIENT_BUFFER_INTEGRATION=none
mkdir -p -m 700 "$XDG_RUNTIME_DIR"
weston --backend=headless-backend.so --no-config --idle-time=0 --socket="$WAYLAND_DISPLAY" \
    >"$E2E_TMP/weston.log" 2>&1 &
E2E_PIDS+=($!)
e2e_until "$E2E_WAIT" test -S "$XDG_RUNTIME_DIR/$WAYLAND_DISPLAY" ||
    e2e_fail "weston did not start: $(cat "$E2E_TMP/weston.log")"

e2e_install "$1"
e2e_write_bmp "$E2E_DIR/skin.bmp" 120 80 18 52 86
# A placement written on another desktop, its position off every screen here: the size holds.
printf '[frmMappos]\r\nWINDOWSTATE=0\r\nLEFT=-30000\r\nTOP=-30000\r\nWIDTH=9000\r\nHEIGHT=6300\r\n' \
    >"$E2E_INI"
# The client's side of the protocol, to see which window each one is opened over.
WAYLAND_DEBUG=client e2e_start "$E2E_DIR/skin.bmp"

_opened() {
    e2e_running || e2e_fail "the program ended"
    [ "$(e2e_ini recent file1)" = "$E2E_DIR/skin.bmp" ]
}
e2e_until "$E2E_WAIT" _opened || e2e_fail "the picture was not opened"
# The map window's toplevel is made first; the New Map dialog's names it as its parent.
_dialog_over_map() { grep -q 'xdg_toplevel@[0-9]*\.set_parent(xdg_toplevel@[0-9]*)' "$E2E_DIR/program.log"; }
e2e_until "$E2E_WAIT" _dialog_over_map || e2e_fail "the New Map dialog is not opened over the map window"

kill -TERM "$E2E_PID"
status=0
e2e_wait_exit || status=$?
[ "$status" -eq 0 ] || e2e_fail "the program ended with status $status"
[ "$(e2e_ini form vertical)" = True ] || e2e_fail "the close writes did not run"
[ "$(e2e_ini frmMappos windowstate)" = 0 ] || e2e_fail "the state was not stored"
[ "$(e2e_ini frmMappos left)" = -30000 ] && [ "$(e2e_ini frmMappos top)" = -30000 ] ||
    e2e_fail "a position the compositor never reported was stored"
[ "$(e2e_ini frmMappos width)x$(e2e_ini frmMappos height)" = 9000x6300 ] ||
    e2e_fail "the size was not kept: $(e2e_ini frmMappos width)x$(e2e_ini frmMappos height)"
e2e_log "passed"
