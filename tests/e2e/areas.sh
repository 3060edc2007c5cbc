#!/usr/bin/env bash
# The road from a picture to a saved skin code, as the user walks it: File > Open through
# the real chooser, the author's name, three areas drawn with the mouse (one from lower right
# to upper left) and named in the New Area dialog, the second renamed with Edit > Area
# Properties, File > Save; the saved file is compared byte for byte.
# Usage: areas.sh <program> <contact address>
set -euo pipefail
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/pictures.sh"

contact=$2
e2e_start_x wm
e2e_install "$1"

# A window large enough to show the whole picture above the splitter, and the status strip.
e2e_wide_map_window

# The fixture: 400 x 300 pixels of one colour (red 18, green 52, blue 86), 24-bit BMP.
e2e_write_bmp "$E2E_DIR/areas.bmp" 400 300 18 52 86

# Two presses with the pointer moving between them, then the dialog that names the area.
draw_area() {
    e2e_press_area "$px0" "$py0" "$@"
}

e2e_start
wid=$(e2e_wait_window "$E2E_TITLE")
e2e_focus "$wid"

e2e_log "File > Open"
e2e_open_picture "$wid" areas.bmp "Skinner Jo"

e2e_focus "$wid"
read -r px0 py0 < <(e2e_picture_origin "$wid" 400 300 "18 52 86") ||
    e2e_fail "picture not found on the screen"
e2e_log "picture at $px0 $py0"

e2e_log "three areas"
draw_area 10 10 60 40
xdotool key --clearmodifiers Return # the proposed name, "main"
e2e_window_gone "New Area"
e2e_focus "$wid"
draw_area 200 150 100 80
e2e_name_area "score box"
e2e_focus "$wid"
draw_area 300 200 350 250
e2e_name_area "quit"

e2e_log "Edit > Area Properties"
e2e_key "$wid" ctrl+a
dialog=$(e2e_wait_window "New Area")
e2e_focus "$dialog"
read -r dx dy < <(e2e_client_origin "$dialog")
# The scroll bar's right arrow (the bar lies at 24, 128, 101 x 20), then the hotspot box.
xdotool mousemove --sync $((dx + 118)) $((dy + 138)) click 1
xdotool mousemove --sync $((dx + 150)) $((dy + 110)) click 1
e2e_name_area "score board"

e2e_log "File > Save"
e2e_save_as "$wid" "$E2E_DIR/skin.txt"

expected="$E2E_TMP/expected.txt"
printf '%s\r\n' ";Varnok Plindar Maker (BETA)" ";Coded By: Quessel" ";$contact" "" \
    ';Img SRC:"areas.bmp" Made By:Skinner Jo' "main = (10,10,60,40)" \
    "score board = (200,150,100,80)" "quit = (300,200,350,250)" "" >"$expected"
e2e_until "$E2E_WAIT" cmp -s "$expected" "$E2E_DIR/skin.txt" ||
    e2e_fail "saved skin code differs: $(cmp "$expected" "$E2E_DIR/skin.txt" 2>&1 || true)
$(od -c "$E2E_DIR/skin.txt" 2>/dev/null | head -40)"

e2e_key "$wid" ctrl+e
e2e_wait_exit || e2e_fail "File > Exit did not end the program"
e2e_log "passed"
