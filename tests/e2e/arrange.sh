#!/usr/bin/env bash
# A row of four buttons drawn roughly, lined up on the real program: the four chosen with the
# Adjust tool (a press, then Ctrl+presses), Edit > Arrange > Align Top, Same Size and
# Distribute Horizontally by their menu keys, File > Save; the saved file is compared byte for
# byte.
# Usage: arrange.sh <program> <contact address>
set -euo pipefail
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/pictures.sh"

contact=$2
e2e_start_x wm
e2e_install "$1"
e2e_wide_map_window
e2e_write_bmp "$E2E_DIR/row.bmp" 400 300 18 52 86

e2e_start
wid=$(e2e_wait_window "$E2E_TITLE")
e2e_focus "$wid"
e2e_open_picture "$wid" row.bmp "Skinner Jo"
e2e_focus "$wid"
read -r px0 py0 < <(e2e_picture_origin "$wid" 400 300 "18 52 86") ||
    e2e_fail "picture not found on the screen"

e2e_log "four areas, of other sizes and heights, one drawn from its lower right"
e2e_press_area "$px0" "$py0" 10 20 50 40
xdotool key --clearmodifiers Return # the proposed name, "main"
e2e_window_gone "New Area"
for corners in "90 60 60 30 play" "110 25 160 55 quit" "200 10 230 35 trace"; do
    read -r x1 y1 x2 y2 name <<<"$corners"
    e2e_focus "$wid"
    e2e_press_area "$px0" "$py0" "$x1" "$y1" "$x2" "$y2"
    e2e_name_area "$name"
    e2e_window_gone "New Area"
done

e2e_log "Edit > Adjust Areas; choose the four"
e2e_key "$wid" alt+e j
xdotool mousemove --sync $((px0 + 30)) $((py0 + 30)) click 1
for at in "75 45" "135 40" "215 20"; do
    read -r x y <<<"$at"
    xdotool mousemove --sync $((px0 + x)) $((py0 + y))
    xdotool keydown ctrl click 1 keyup ctrl
done

e2e_log "Align Top, Same Size, Distribute Horizontally"
e2e_key "$wid" alt+e n t
e2e_key "$wid" alt+e n s
e2e_key "$wid" alt+e n d

e2e_log "File > Save"
e2e_save_as "$wid" "$E2E_DIR/row.txt"

expected="$E2E_TMP/expected.txt"
printf '%s\r\n' ";Varnok Plindar Maker (BETA)" ";Coded By: Quessel" ";$contact" "" \
    ';Img SRC:"row.bmp" Made By:Skinner Jo' "main = (10,10,50,30)" "play = (114,30,74,10)" \
    "quit = (137,10,177,30)" "trace = (200,10,240,30)" "" >"$expected"
e2e_until "$E2E_WAIT" cmp -s "$expected" "$E2E_DIR/row.txt" ||
    e2e_fail "saved skin code differs: $(cmp "$expected" "$E2E_DIR/row.txt" 2>&1 || true)
$(od -c "$E2E_DIR/row.txt" 2>/dev/null | head -40)"

e2e_key "$wid" ctrl+e
e2e_wait_exit || e2e_fail "File > Exit did not end the program"
e2e_log "passed"
