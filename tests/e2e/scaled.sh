#!/usr/bin/env bash
# At a scale factor of 2 each picture pixel shows as two by two screen pixels: presses on the
# last screen pixel of known pixels store those pixels, and the skin code saved is byte for
# byte the one saved from the same presses on a plain screen. The picture's colours name its
# pixels (red x, green y), so the screen tells which picture pixel each press lands on. With
# two areas side by side, a drag of the Adjust tool from the last screen pixel of the first
# one's last column moves the first one, not the one that starts at the next pixel.
# Usage: scaled.sh <program>
set -euo pipefail
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/pictures.sh"

e2e_start_x wm
e2e_install "$1"
e2e_write_coordinate_bmp "$E2E_DIR/scaled.bmp" 120 90

# The picture pixel shown at client x, y, as "x y".
pixel_at() { e2e_coordinate_at "$wid" "$1" "$2"; }

# The last client screen pixel, right and down, that shows the same picture pixel as x, y.
last_of_pixel() {
    local x=$1 y=$2 shown
    shown=$(pixel_at "$x" "$y")
    while [ "$(pixel_at $((x + 1)) "$y")" = "$shown" ]; do x=$((x + 1)); done
    while [ "$(pixel_at "$x" $((y + 1)))" = "$shown" ]; do y=$((y + 1)); done
    echo "$x $y"
}

# Starts the program and opens the picture in it, as wid.
start_on_picture() {
    e2e_start
    wid=$(e2e_wait_window "$E2E_TITLE")
    e2e_focus "$wid"
    e2e_open_picture "$wid" scaled.bmp "Skinner Jo"
    e2e_focus "$wid"
}

# Opens the picture, presses at two client screen pixels and saves the skin code to a file.
draw_and_save() {
    start_on_picture
    e2e_click_area "$wid" "$1" "$2" "$3" "$4"
    e2e_save_as "$wid" "$5"
    e2e_until 10 test -s "$5" || e2e_fail "nothing saved to $5"
    e2e_key "$wid" ctrl+e
    e2e_wait_exit || e2e_fail "File > Exit did not end the program"
}

placement() { # placement <width and height in twips>
    cat >"$E2E_INI" <<INI
[form]
VERTICAL=False
TOOLBAR=False
STATUSBAR=True
SPLITH=420
[frmMappos]
WINDOWSTATE=0
LEFT=300
TOP=300
WIDTH=$1
HEIGHT=$2
INI
}

e2e_log "at scale 2"
placement 7500 5400
export QT_SCALE_FACTOR=2
start_on_picture
read -r cx1 cy1 < <(last_of_pixel 81 101)
read -r cx2 cy2 < <(last_of_pixel 190 180)
read -r x1 y1 < <(pixel_at "$cx1" "$cy1")
read -r x2 y2 < <(pixel_at "$cx2" "$cy2")
[ "$(pixel_at $((cx1 + 1)) $((cy1 + 1)))" = "$((x1 + 1)) $((y1 + 1))" ] ||
    e2e_fail "client $cx1, $cy1 is not the last screen pixel of picture pixel $x1, $y1"
[ "$(pixel_at $((cx1 - 1)) $((cy1 - 1)))" = "$x1 $y1" ] ||
    e2e_fail "picture pixel $x1, $y1 is not two screen pixels wide"
e2e_key "$wid" ctrl+e
e2e_wait_exit || e2e_fail "File > Exit did not end the program"
e2e_log "drawing $x1 $y1 to $x2 $y2 on their last screen pixels"
draw_and_save "$cx1" "$cy1" "$cx2" "$cy2" "$E2E_DIR/scaled.txt"
grep -q "^main = ($x1,$y1,$x2,$y2)"$'\r'"\$" "$E2E_DIR/scaled.txt" ||
    e2e_fail "the area is not ($x1,$y1,$x2,$y2): $(cat "$E2E_DIR/scaled.txt")"

e2e_log "the same pixels on a plain screen"
unset QT_SCALE_FACTOR
placement 15000 10800
start_on_picture
read -r sx sy < <(pixel_at 60 60)
e2e_key "$wid" ctrl+e
e2e_wait_exit || e2e_fail "File > Exit did not end the program"
draw_and_save $((60 - sx + x1)) $((60 - sy + y1)) $((60 - sx + x2)) $((60 - sy + y2)) \
    "$E2E_DIR/plain.txt"
cmp "$E2E_DIR/scaled.txt" "$E2E_DIR/plain.txt" ||
    e2e_fail "the area drawn at scale 2 is saved differently: $(cat "$E2E_DIR/plain.txt")"

e2e_log "at scale 2, a drag from the last screen pixel of area 1 beside area 2"
placement 7500 5400
export QT_SCALE_FACTOR=2
start_on_picture
# Area 2 starts at the first screen pixel of the column after area 1's last.
e2e_click_area "$wid" "$cx1" "$cy1" "$cx2" "$cy2"
e2e_click_area "$wid" $((cx2 + 1)) "$cy1" $((cx2 + 21)) "$cy2"
e2e_focus "$wid"
e2e_key "$wid" alt+e j
middle=$((cy1 + 20))
e2e_move_to "$wid" "$cx2" "$middle"
xdotool mousedown 1
e2e_move_to "$wid" "$cx2" $((middle + 2))
e2e_move_to "$wid" "$cx2" $((middle + 4))
xdotool mouseup 1
e2e_save_as "$wid" "$E2E_DIR/adjusted.txt"
e2e_until 10 test -s "$E2E_DIR/adjusted.txt" || e2e_fail "nothing saved to adjusted.txt"
e2e_key "$wid" ctrl+e
e2e_wait_exit || e2e_fail "File > Exit did not end the program"
grep -q "^main = ($x1,$((y1 + 2)),$x2,$((y2 + 2)))"$'\r'"\$" "$E2E_DIR/adjusted.txt" ||
    e2e_fail "area 1 did not move down by two pixels: $(cat "$E2E_DIR/adjusted.txt")"
grep -q "^main = ($((x2 + 1)),$y1,$((x2 + 11)),$y2)"$'\r'"\$" "$E2E_DIR/adjusted.txt" ||
    e2e_fail "area 2 did not stay where it was drawn: $(cat "$E2E_DIR/adjusted.txt")"
e2e_log "passed"
