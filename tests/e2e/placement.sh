#!/usr/bin/env bash
# The stored placement of the map window follows the window wherever the window manager puts
# it: after a maximize and a restore from the title bar, a resize from the top-left corner
# and a move with the keyboard, the file holds the frame on the screen; the next start, after
# File > Exit (which writes nothing), comes back there. A stored placement larger than the
# screen, above and left of it, opens as large as the screen with its title bar and a third
# of its width on it.
set -euo pipefail
source "$(dirname "$0")/lib.sh"

e2e_start_x wm
e2e_install "$1"

_maximized() {
    local state
    state=$(xprop -id "$wid" _NET_WM_STATE)
    [[ $state == *MAXIMIZED_VERT* && $state == *MAXIMIZED_HORZ* ]]
}
_stored_state() { [ "$(e2e_ini frmMappos windowstate)" = "$1" ]; }
_frame_is_not() { [ "$(e2e_frame "$wid")" != "$1" ]; }
# Points at the middle of the title bar, two pixels lower on every call (a synced move to
# where the pointer already is waits for a motion that never comes).
nudge=0
point_at_title() {
    local x y w h
    read -r x y w h < <(e2e_frame "$wid")
    nudge=$(((nudge + 2) % 8))
    xdotool mousemove --sync $((x + w / 2)) $((y + 6 + nudge))
}

e2e_start
wid=$(e2e_wait_window "$E2E_TITLE")
e2e_wait_placed "$wid"

e2e_log "maximize and restore from the title bar"
e2e_focus "$wid"
point_at_title
xdotool click --repeat 2 --delay 80 1
e2e_until "$E2E_WAIT" _maximized || e2e_fail "a double click on the title did not maximize"
e2e_until "$E2E_WAIT" _stored_state 2 || e2e_fail "windowstate not stored as 2"
point_at_title
xdotool click --repeat 2 --delay 80 1
e2e_until "$E2E_WAIT" eval '! _maximized' || e2e_fail "a double click on the title did not restore"
e2e_wait_placed "$wid"

e2e_log "resize from the top-left corner"
before=$(e2e_frame "$wid")
read -r x y w h <<<"$before"
# The window manager takes up the drag when it gets round to it: the pointer goes on moving
# (to another place each time) until the frame follows.
step=0
_dragged() {
    step=$((step + 1))
    xdotool mousemove --sync $((x - 40 - step % 40)) $((y - 30 - step % 40))
    _frame_is_not "$before"
}
xdotool mousemove --sync "$x" "$y" mousedown 1
e2e_until "$E2E_WAIT" _dragged || e2e_fail "the corner drag did not resize"
xdotool mouseup 1
e2e_wait_placed "$wid"

e2e_log "move with the keyboard"
before=$(e2e_frame "$wid")
e2e_key "$wid" alt+F7
# Arrows that come before the window manager has begun the move go to the program instead.
_moved() {
    xdotool key Right
    _frame_is_not "$before"
}
e2e_until "$E2E_WAIT" _moved || e2e_fail "Alt+F7 and the arrows did not move"
xdotool key Down Return
e2e_wait_placed "$wid"

last=$(e2e_frame "$wid")
e2e_key "$wid" ctrl+e
e2e_wait_exit || e2e_fail "File > Exit did not end the program"
e2e_start
wid=$(e2e_wait_window "$E2E_TITLE")
_back() { [ "$(e2e_frame "$wid")" = "$last" ]; }
e2e_until "$E2E_WAIT" _back || e2e_fail "came back at $(e2e_frame "$wid"), not at $last"
e2e_close_window "$wid"
e2e_wait_exit || e2e_fail "the program did not end after the close"

e2e_log "a placement beyond the screen"
printf '[frmMappos]\nWINDOWSTATE=0\nLEFT=-15000\nTOP=-3000\nWIDTH=600000\nHEIGHT=600000\n' \
    >"$E2E_INI"
e2e_start
wid=$(e2e_wait_window "$E2E_TITLE")
reachable="-853 0 1280 800" # the screen is 1280 x 800; 427 pixels of the width on it
_reachable() { [ "$(e2e_frame "$wid")" = "$reachable" ]; }
e2e_until "$E2E_WAIT" _reachable || e2e_fail "opened at $(e2e_frame "$wid"), not at $reachable"
e2e_wait_placed "$wid"
e2e_close_window "$wid"
e2e_wait_exit || e2e_fail "the program did not end after the close"
e2e_log "passed"
