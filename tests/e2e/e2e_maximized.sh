#!/usr/bin/env bash
# A map window stored as maximized, under a window manager that maximizes it only after the
# program has asked: it lays out for the maximized client, keeps the stored splitter, and a
# restore by the user brings back exactly the stored normal placement, which the close keeps.
set -euo pipefail
source "$(dirname "$0")/lib.sh"

e2e_start_x wm
e2e_install "$1"
printf '[frmMappos]\nWINDOWSTATE=2\nLEFT=3000\nTOP=3000\nWIDTH=9000\nHEIGHT=6000\n[form]\nSPLITH=500\n' \
    >"$E2E_INI"

_maximized() {
    local state
    state=$(xprop -id "$wid" _NET_WM_STATE)
    [[ $state == *MAXIMIZED_VERT* && $state == *MAXIMIZED_HORZ* ]]
}
_normal() { ! _maximized && [ "$(e2e_ini frmMappos windowstate)" = 0 ]; }
# The outer frame on the screen: the client area widened by the frame extents.
_frame() {
    local x y w h l r t b
    read -r x y w h < <(e2e_geometry "$wid")
    IFS=', ' read -r l r t b < <(xprop -id "$wid" _NET_FRAME_EXTENTS | sed 's/.*= //')
    echo "$((x - l)) $((y - t)) $((w + l + r)) $((h + t + b))"
}
_at_stored_frame() { [ "$(_frame)" = "200 200 600 400" ]; }
_placement() {
    echo "$(e2e_ini frmMappos left) $(e2e_ini frmMappos top)" \
        "$(e2e_ini frmMappos width) $(e2e_ini frmMappos height)"
}

# Laid out for the normal client (600 x 400 frame), the splitter could go no lower than ~300.
e2e_start
wid=$(e2e_wait_window "$E2E_TITLE")
e2e_until "$E2E_WAIT" _maximized || e2e_fail "the window did not come up maximized"
e2e_close_window "$wid"
e2e_wait_exit || e2e_fail "the program did not end after the close"
[ "$(e2e_ini form splith)" = 500 ] || e2e_fail "splith is $(e2e_ini form splith), not 500"
[ "$(e2e_ini frmMappos windowstate)" = 2 ] || e2e_fail "windowstate not stored as 2"
[ "$(_placement)" = "3000 3000 9000 6000" ] || e2e_fail "placement became $(_placement)"

# A double click on the title bar restores the window.
e2e_start
wid=$(e2e_wait_window "$E2E_TITLE")
e2e_until "$E2E_WAIT" _maximized || e2e_fail "the window did not come up maximized again"
read -r _ _ width _ < <(e2e_geometry "$wid")
e2e_focus "$wid"
e2e_move_to "$wid" $((width / 2)) -8
xdotool click --repeat 2 --delay 80 1
e2e_until "$E2E_WAIT" _normal || e2e_fail "the window was not restored"
e2e_until "$E2E_WAIT" _at_stored_frame || e2e_fail "restored to the frame $(_frame), not 200 200 600 400"
e2e_close_window "$wid"
e2e_wait_exit || e2e_fail "the program did not end after the close"
[ "$(_placement)" = "3000 3000 9000 6000" ] || e2e_fail "restored to $(_placement)"
e2e_log "passed"
