#!/usr/bin/env bash
# Edit > Selection as the user works it: two areas drawn and named, then the Area Alignment
# dialog moves them with real clicks and keys while the picture previews every step. Its close
# box (Alt+F4) puts the areas back and gives the map window back; a later opening's OK keeps
# what was moved. Each outcome is saved and compared byte for byte.
# Usage: alignment.sh <program> <contact address>
set -euo pipefail
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/pictures.sh"

contact=$2
e2e_start_x wm
e2e_install "$1"

e2e_wide_map_window

# The fixture: 300 x 200 pixels of one colour, 24-bit BMP. It is small enough to stay clear of
# the dialog, which opens in the middle of the screen.
fixture="18 52 86"
outline="237 203 169" # the outline colour: the inverse of the pixel under the first press
e2e_write_bmp "$E2E_DIR/align.bmp" 300 200 $fixture

# True when picture pixel x, y shows the colour "r g b".
shows() {
    [ "$(e2e_screen_colour $((px0 + $1)) $((py0 + $2)))" = "$3" ]
}

# Waits until every "x y colour" triple holds on the picture.
expect_picture() {
    local what=$1
    shift
    while [ $# -gt 0 ]; do
        e2e_until "$E2E_WAIT" shows "$1" "$2" "$3" ||
            e2e_fail "$what: picture pixel $1,$2 shows $(e2e_screen_colour \
                $((px0 + $1)) $((py0 + $2))), expected $3"
        shift 3
    done
}

# Draws an area on picture pixels x1 y1 x2 y2 and names it.
draw_area() {
    e2e_focus "$wid"
    e2e_press_area "$px0" "$py0" "$1" "$2" "$3" "$4"
    e2e_name_area "$5"
}

# Clicks one of a slider's arrows a number of times: slider 0 to 4, "left" or "right". The
# sliders lie in the frame at (4, 4), each 189 x 17 at x 57 (the Area slider at 56) and
# y 20 + 20 * index.
click_arrow() {
    local left=$((4 + 57)) top=$((4 + 20 + 20 * $1))
    [ "$1" != 4 ] || left=$((left - 1))
    local x=$((left + 4))
    [ "$2" = left ] || x=$((left + 189 - 5))
    e2e_move_to "$dialog" "$x" $((top + 8))
    xdotool click --repeat "$3" --delay 80 1
}

client_height() {
    local x y w h
    read -r x y w h < <(e2e_geometry "$dialog")
    echo "$h"
}

shorter_than() { [ "$(client_height)" -lt "$1" ]; }

open_alignment() {
    e2e_key "$wid" ctrl+b
    dialog=$(e2e_wait_window "Area Alignment")
    e2e_focus "$dialog"
}

# Saves through File > Save into the named file and compares it with the two area lines.
save_and_compare() {
    local file="$E2E_DIR/$1"
    e2e_save_as "$wid" "$file" # the map window takes input again
    printf '%s\r\n' ";Varnok Plindar Maker (BETA)" ";Coded By: Quessel" ";$contact" "" \
        ';Img SRC:"align.bmp" Made By:Skinner Jo' "$2" "$3" "" >"$E2E_TMP/expected.txt"
    e2e_until "$E2E_WAIT" cmp -s "$E2E_TMP/expected.txt" "$file" ||
        e2e_fail "$1 differs: $(cmp "$E2E_TMP/expected.txt" "$file" 2>&1 || true)
$(od -c "$file" 2>/dev/null | head -40)"
}

e2e_start
wid=$(e2e_wait_window "$E2E_TITLE")
e2e_focus "$wid"

e2e_log "File > Open"
e2e_open_picture "$wid" align.bmp "Skinner Jo"

e2e_focus "$wid"
read -r px0 py0 < <(e2e_picture_origin "$wid" 300 200 "$fixture") ||
    e2e_fail "picture not found on the screen"
e2e_log "picture at $px0 $py0"

e2e_log "two areas"
draw_area 10 10 60 40 "main"
draw_area 100 80 200 150 "score box"
expect_picture "the areas drawn" 35 10 "$outline" 100 115 "$outline"

e2e_log "Edit > Selection, moved in both modes, closed with Alt+F4"
open_alignment
# The last area is chosen; its Left slider steps from 100 to 103.
click_arrow 0 right 3
expect_picture "Left moved" 103 115 "$outline" 100 115 "$fixture"

individual=$(client_height)
option_top=$((individual - 14)) # Group's option follows the client's bottom
e2e_click "$dialog" 20 $((option_top + 6))
e2e_until "$E2E_WAIT" shorter_than "$individual" || e2e_fail "the Group option did not take the click"
# Top gives every area the same top edge: one arrow click, then the focused slider's key.
click_arrow 1 right 1
xdotool key --clearmodifiers Right Right
expect_picture "Group Top moved" 35 83 "$outline" 150 83 "$outline" 35 10 "$fixture" \
    150 80 "$fixture"

e2e_close_window "$dialog"
e2e_window_gone "Area Alignment"
expect_picture "the areas put back" 35 10 "$outline" 100 115 "$outline" 35 83 "$fixture" \
    103 115 "$fixture"
save_and_compare cancelled.txt "main = (10,10,60,40)" "score box = (100,80,200,150)"

e2e_log "Edit > Selection again, moved and kept with OK"
open_alignment
# The Height slider steps from 150 to 153; then the dialog's OK button.
click_arrow 3 right 1
xdotool key --clearmodifiers Right Right
expect_picture "Height moved" 150 153 "$outline" 150 150 "$fixture"
height=$(client_height)
e2e_click "$dialog" $((216 + 40)) $((height - 29 + 10))
e2e_window_gone "Area Alignment"
save_and_compare accepted.txt "main = (10,10,60,40)" "score box = (100,80,200,153)"

e2e_key "$wid" ctrl+e
e2e_wait_exit || e2e_fail "File > Exit did not end the program"
e2e_log "passed"
