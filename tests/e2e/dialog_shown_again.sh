#!/usr/bin/env bash
# The New Area dialog shown again, with no window manager to raise or focus it: after Cancel
# was clicked with the mouse, the next area's dialog lies above the map window and a name
# typed goes into its box, Enter taking it; so does Area Properties after that. The saved
# skin code shows the names.
# Usage: dialog_shown_again.sh <program>
set -euo pipefail
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/pictures.sh"

e2e_start_x
e2e_install "$1"
e2e_wide_map_window
e2e_write_bmp "$E2E_DIR/shown.bmp" 400 300 18 52 86

# The pointer to picture pixel x, y, then a press.
press_at() {
    xdotool mousemove --sync $((px0 + $1)) $((py0 + $2)) click 1
}

# True when the window lies above the map window (xwininfo lists the top-most child first).
_above_map() {
    xwininfo -root -children | awk -v map="$(printf '0x%x' "$map")" -v dialog="$(printf '0x%x' "$1")" '
        $1 == map { m = NR } $1 == dialog { d = NR } END { exit !(m && d && d < m) }'
}

# The shown New Area dialog, once it lies above the map window.
new_area_above() {
    local dialog
    dialog=$(e2e_wait_window "New Area")
    e2e_until 10 _above_map "$dialog" ||
        e2e_fail "New Area lies behind the map window"
    echo "$dialog"
}

e2e_start
map=$(e2e_wait_window "$E2E_TITLE")
e2e_open_picture "$map" shown.bmp "Tester"
e2e_focus "$map"
read -r px0 py0 < <(e2e_picture_origin "$map" 400 300 "18 52 86") ||
    e2e_fail "picture not found on the screen"

e2e_log "an area given up with the mouse"
press_at 10 10
press_at 60 40
dialog=$(new_area_above)
# Cancel lies at 132, 128, 81 x 20 in the dialog.
e2e_click "$dialog" 172 138
e2e_window_gone "New Area"

e2e_log "the next area named by typing"
press_at 100 100
press_at 150 140
dialog=$(new_area_above)
xdotool type --delay 20 "quit"
xdotool key Return
e2e_window_gone "New Area"

e2e_log "Area Properties after a click on Cancel"
e2e_key "$map" ctrl+a
dialog=$(new_area_above)
e2e_click "$dialog" 172 138
e2e_window_gone "New Area"
e2e_key "$map" ctrl+a
dialog=$(new_area_above)
xdotool type --delay 20 "play"
xdotool key Return
e2e_window_gone "New Area"

e2e_key "$map" ctrl+s
saver=$(e2e_wait_window "Save As")
e2e_focus "$saver"
xdotool type --delay 20 "$E2E_DIR/skin.txt"
xdotool key Tab Return
e2e_until 10 test -s "$E2E_DIR/skin.txt" || e2e_fail "no skin code saved"
grep -q $'^play = (100,100,150,140)\r$' "$E2E_DIR/skin.txt" ||
    e2e_fail "the typed names did not reach the area: $(cat "$E2E_DIR/skin.txt")"

e2e_key "$map" ctrl+e
e2e_wait_exit || e2e_fail "File > Exit did not end the program"
e2e_log "passed"
