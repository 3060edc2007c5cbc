#!/usr/bin/env bash
# A tool key pressed after a dialog goes to the picture, not into the skin code: a picture
# opened, the map named, one area drawn and named, then A (Adjust Areas) and Ctrl+S. The saved
# file is compared byte for byte, then opened again with File > Open Skin Code and saved once
# more, which shows that it opens and that the pane holds no stray letter. The same after the
# area list is closed with Escape: the map window has the input again, the picture its keys.
# Usage: keys_after_dialogs.sh <program> <contact address> [wm|none]
set -euo pipefail
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/pictures.sh"

contact=$2
if [ "${3:-wm}" = wm ]; then
    e2e_start_x wm
else
    e2e_start_x
fi
e2e_install "$1"
e2e_wide_map_window
e2e_write_bmp "$E2E_DIR/keys.bmp" 400 300 18 52 86

map_has_input() { [ "$(xdotool getwindowfocus 2>/dev/null)" = "$map" ]; }

e2e_start
map=$(e2e_wait_window "$E2E_TITLE")
e2e_open_picture "$map" keys.bmp "Skinner Jo"
e2e_focus "$map"
read -r px0 py0 < <(e2e_picture_origin "$map" 400 300 "18 52 86") ||
    e2e_fail "picture not found on the screen"

e2e_log "one area, then A and Ctrl+S"
e2e_press_area "$px0" "$py0" 10 10 60 40
e2e_name_area "main"
e2e_key "$map" a
e2e_save_as "$map" "$E2E_DIR/skin.txt"

expected="$E2E_TMP/expected.txt"
printf '%s\r\n' ";Varnok Plindar Maker (BETA)" ";Coded By: Quessel" ";$contact" "" \
    ';Img SRC:"keys.bmp" Made By:Skinner Jo' "main = (10,10,60,40)" "" >"$expected"
e2e_until "$E2E_WAIT" cmp -s "$expected" "$E2E_DIR/skin.txt" ||
    e2e_fail "saved skin code differs: $(od -c "$E2E_DIR/skin.txt" 2>/dev/null | head -20)"

e2e_log "File > Open Skin Code on it"
e2e_key "$map" ctrl+shift+o
chooser=$(e2e_wait_window "Open Skin Code")
e2e_focus "$chooser"
xdotool type --delay 20 "$E2E_DIR/skin.txt"
xdotool key --clearmodifiers Tab Return
e2e_window_gone "Open Skin Code"
# A refused file leaves its message up, which holds the map window's keys: no Save As.
e2e_save_as "$map" "$E2E_DIR/again.txt"
e2e_until "$E2E_WAIT" cmp -s "$expected" "$E2E_DIR/again.txt" ||
    e2e_fail "the reopened map saved differently: $(od -c "$E2E_DIR/again.txt" 2>/dev/null | head -20)"

e2e_log "the area list, closed with Escape"
e2e_key "$map" F4
list=$(e2e_wait_window "Areas")
e2e_focus "$list"
xdotool key --clearmodifiers Escape
e2e_window_gone "Areas"
# The program hands the input back to the map window itself: no window manager may.
e2e_until "$E2E_WAIT" map_has_input || e2e_fail "the map window did not get the input back"
xdotool key --clearmodifiers a ctrl+s
saver=$(e2e_wait_window "Save As")
e2e_focus "$saver"
xdotool type --delay 20 "$E2E_DIR/listed.txt"
xdotool key --clearmodifiers Tab Return
e2e_window_gone "Save As"
e2e_until "$E2E_WAIT" cmp -s "$expected" "$E2E_DIR/listed.txt" ||
    e2e_fail "saved after the list: $(od -c "$E2E_DIR/listed.txt" 2>/dev/null | head -20)"

e2e_key "$map" ctrl+e
e2e_wait_exit || e2e_fail "File > Exit did not end the program"
e2e_log "passed"
