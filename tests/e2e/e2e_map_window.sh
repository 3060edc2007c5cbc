#!/usr/bin/env bash
# The map window's life as the user sees it: start at the design size, move, switch to
# portrait, drag the splitter, close with Alt+F4; the settings sit beside the program and the
# next start comes back in place; File > Exit (Ctrl+E) writes nothing.
set -euo pipefail
source "$(dirname "$0")/lib.sh"

e2e_start_x wm
e2e_install "$1"

# Without settings the client area below the menu bar is the design's 503 x 235 pixels, and
# the splitter starts at half its height.
e2e_start
wid=$(e2e_wait_window "$E2E_TITLE")
_design_width() { [ "$(e2e_geometry "$wid" | cut -d' ' -f3)" = 503 ]; }
e2e_until "$E2E_WAIT" _design_width || e2e_fail "client area at $(e2e_geometry "$wid"), not 503 wide"
e2e_close_window "$wid"
e2e_wait_exit || e2e_fail "the program did not end after the close"
[ "$(e2e_ini form splith)" = 117 ] || e2e_fail "splith is \"$(e2e_ini form splith)\", not 117"
rm "$E2E_INI"

e2e_start
wid=$(e2e_wait_window "$E2E_TITLE")
e2e_wait_placed "$wid"
e2e_focus "$wid"
xdotool windowmove --sync "$wid" 120 90
e2e_wait_placed "$wid"
read -r x0 y0 w0 h0 < <(e2e_geometry "$wid")
e2e_key "$wid" ctrl+p

# Portrait starts with the splitter at half the width; its left edge follows the cursor.
split=$((w0 / 2))
e2e_move_to "$wid" $((split + 2)) 150
xdotool mousedown 1
e2e_move_to "$wid" $((split + 30)) 150
e2e_move_to "$wid" $((split + 62)) 150
xdotool mouseup 1
_split_stored() { [ "$(e2e_ini form splitv)" = $((split + 62)) ]; }
e2e_until "$E2E_WAIT" _split_stored || e2e_fail "splitv is \"$(e2e_ini form splitv)\" after the drag"

# A dialog that disables the map window stays above it, also when the disabled window is
# clicked; its close box gives the map window back.
e2e_key "$wid" ctrl+a
dialog=$(e2e_wait_window "New Area")
e2e_click "$wid" $((w0 - 40)) $((h0 - 40))
_stacked_above() {
    local order
    order=$(xprop -root _NET_CLIENT_LIST_STACKING | sed 's/.*# //; s/, /\n/g' |
        while read -r id; do printf '%d\n' "$id"; done)
    [ "$(printf '%s\n' "$order" | grep -n -x -e "$dialog" -e "$wid" | tail -1 | cut -d: -f2)" = "$dialog" ]
}
e2e_until "$E2E_WAIT" _stacked_above || e2e_fail "the New Area dialog went behind the disabled map window"
e2e_close_window "$dialog"
e2e_window_gone "New Area" || e2e_fail "the New Area dialog did not close"

e2e_close_window "$wid"
e2e_wait_exit || e2e_fail "the program did not end after the close"

[ -f "$E2E_INI" ] || e2e_fail "no mapconfig.ini beside the program"
[ "$(e2e_ini form vertical)" = True ] || e2e_fail "vertical not stored as True"
[ "$(e2e_ini form toolbar)" = True ] || e2e_fail "toolbar not stored as True: a first start shows it"
[ "$(e2e_ini form statusbar)" = False ] || e2e_fail "statusbar not stored as False"
[ "$(e2e_ini form splitv)" = $((split + 62)) ] || e2e_fail "splitv not stored at close"
[ "$(e2e_ini frmMappos windowstate)" = 0 ] || e2e_fail "windowstate not stored as 0"
grep -q '^VERTICAL=True' "$E2E_INI" || e2e_fail "keys are not stored upper-cased"

e2e_start
wid=$(e2e_wait_window "$E2E_TITLE")
_back_in_place() { [ "$(e2e_geometry "$wid")" = "$x0 $y0 $w0 $h0" ]; }
e2e_until "$E2E_WAIT" _back_in_place ||
    e2e_fail "came back at $(e2e_geometry "$wid"), not at $x0 $y0 $w0 $h0"

before=$(cat "$E2E_INI")
e2e_key "$wid" ctrl+l
e2e_key "$wid" ctrl+e
e2e_wait_exit || e2e_fail "File > Exit did not end the program"
[ "$(cat "$E2E_INI")" = "$before" ] || e2e_fail "File > Exit wrote to mapconfig.ini"
e2e_log "passed"
