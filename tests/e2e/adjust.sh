#!/usr/bin/env bash
# Adjust areas where they are with the real pointer and keys: at 100% one area is dragged to
# a new place, at 400% another is resized by its handle, and a third, under a fourth inside
# it, is reached with a second press (openbox takes Alt+press) and nudged with an arrow key;
# the saved file is compared byte for byte. The picture's colours name its pixels (red x,
# green y), so the screen tells where each pixel shows.
# Usage: adjust.sh <program> <contact address>
set -euo pipefail
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/pictures.sh"

contact=$2
e2e_start_x wm
e2e_install "$1"
e2e_wide_map_window
# Small enough to show whole at 400%, so that it never scrolls.
e2e_write_coordinate_bmp "$E2E_DIR/adjust.bmp" 60 40

# The picture pixel shown at client x, y, as "x y".
pixel_at() { e2e_coordinate_at "$wid" "$1" "$2"; }

# Client positions of picture pixel x, y at the zoom shown: the middle of its block.
zoom=1
cx() { echo $((left + zoom * $1 + zoom / 2)); }
cy() { echo $((top + zoom * $1 + zoom / 2)); }

drag() { # drag <from x> <from y> <to x> <to y>, in picture pixels
    e2e_move_to "$wid" "$(cx "$1")" "$(cy "$2")"
    xdotool mousedown 1
    e2e_move_to "$wid" "$(cx $((($1 + $3) / 2)))" "$(cy $((($2 + $4) / 2)))"
    e2e_move_to "$wid" "$(cx "$3")" "$(cy "$4")"
    xdotool mouseup 1
}

draw() { # draw <x1> <y1> <x2> <y2> <name>
    e2e_click "$wid" "$(cx "$1")" "$(cy "$2")"
    e2e_move_to "$wid" "$(cx "$3")" "$(cy "$4")"
    xdotool click 1
    e2e_focus "$(e2e_wait_window "New Area")"
    e2e_name_area "$5"
    e2e_focus "$wid"
}

e2e_start
wid=$(e2e_wait_window "$E2E_TITLE")
e2e_focus "$wid"
e2e_open_picture "$wid" adjust.bmp "Skinner Jo"
e2e_focus "$wid"
read -r sx sy < <(pixel_at 20 20)
left=$((20 - sx))
top=$((20 - sy))

e2e_log "three areas at 100%, the second from its lower right"
draw 2 2 12 10 main
draw 30 15 20 5 quit
draw 40 20 55 35 play
draw 44 24 50 30 zones

e2e_log "Adjust Areas from the Edit menu; move the first area by 3, 2"
e2e_key "$wid" alt+e j
drag 6 6 9 8

e2e_log "at 400%: resize the second by its right handle, nudge the third"
for step in 150 200 300 400; do
    e2e_key "$wid" ctrl+plus
    e2e_wait_window "$E2E_TITLE\* - $step%" >/dev/null
done
zoom=4
read -r qx qy < <(pixel_at $((left + 4 * 25 + 1)) $((top + 4 * 10 + 1)))
[ "$qx $qy" = "25 10" ] || e2e_fail "at 400% the picture moved: pixel 25 10 shows $qx $qy"
e2e_click "$wid" "$(cx 25)" "$(cy 10)" # chooses the second area
# The right side is the handle's middle, on the side's outline pixel; two pixels further out.
drag 30 10 32 10
e2e_click "$wid" "$(cx 47)" "$(cy 27)" # chooses the fourth, the smallest there
e2e_click "$wid" "$(cx 47)" "$(cy 27)" # steps on to the third, under it
e2e_key "$wid" Right

e2e_save_as "$wid" "$E2E_DIR/skin.txt"

expected="$E2E_TMP/expected.txt"
printf '%s\r\n' ";Varnok Plindar Maker (BETA)" ";Coded By: Quessel" ";$contact" "" \
    ';Img SRC:"adjust.bmp" Made By:Skinner Jo' "main = (5,4,15,12)" \
    "quit = (32,15,20,5)" "play = (41,20,56,35)" "zones = (44,24,50,30)" "" >"$expected"
e2e_until "$E2E_WAIT" cmp -s "$expected" "$E2E_DIR/skin.txt" ||
    e2e_fail "saved skin code differs: $(cat -A "$E2E_DIR/skin.txt" 2>/dev/null)"

e2e_key "$wid" ctrl+e
e2e_wait_exit || e2e_fail "File > Exit did not end the program"
e2e_log "passed"
