#!/usr/bin/env bash
# Zoom with the keyboard and draw with real presses: an area drawn at 400% is saved byte for
# byte as the same area drawn at 100%; at 400% the wheel scrolls the picture. The picture's colours name its pixels (red x, green y),
# so the screen tells which picture pixel each press lands on.
# Usage: zoom.sh <program>
set -euo pipefail
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/pictures.sh"

e2e_start_x wm
e2e_install "$1"
e2e_wide_map_window
e2e_write_coordinate_bmp "$E2E_DIR/zoom.bmp" 250 200

# The picture pixel shown at client x, y, as "x y".
pixel_at() { e2e_coordinate_at "$wid" "$1" "$2"; }

# Two presses at client positions, the pointer moving between them, the proposed name taken,
# and the skin code saved to a file.
draw_and_save() {
    e2e_click_area "$wid" "$1" "$2" "$3" "$4"
    e2e_save_as "$wid" "$5"
    e2e_until 10 test -s "$5" || e2e_fail "nothing saved to $5"
}

e2e_start
wid=$(e2e_wait_window "$E2E_TITLE")
e2e_focus "$wid"
e2e_open_picture "$wid" zoom.bmp "Skinner Jo"
e2e_focus "$wid"

e2e_log "zoom to 400% with Ctrl++ and Ctrl+="
e2e_key "$wid" ctrl+plus
e2e_wait_window "$E2E_TITLE - 150%" >/dev/null
e2e_key "$wid" ctrl+plus
e2e_wait_window "$E2E_TITLE - 200%" >/dev/null
e2e_key "$wid" ctrl+equal
e2e_wait_window "$E2E_TITLE - 300%" >/dev/null
e2e_key "$wid" ctrl+equal
e2e_wait_window "$E2E_TITLE - 400%" >/dev/null

# Each picture pixel is four by four screen pixels now: four screen pixels left of and above
# the first point lies the picture pixel left of and above it, wherever the view scrolled to.
read -r x1 y1 < <(pixel_at 201 101)
read -r x2 y2 < <(pixel_at 330 246)
read -r bx by < <(pixel_at 197 97)
[ $((x1 - bx)) = 1 ] && [ $((y1 - by)) = 1 ] ||
    e2e_fail "at 400% client 197, 97 shows $bx $by, 201, 101 shows $x1 $y1"
e2e_log "the wheel scrolls: two notches, 120 screen pixels, 30 picture pixels at 400%"
shows() { [ "$(pixel_at "$1" "$2")" = "$3" ]; }
e2e_move_to "$wid" 201 101
xdotool click --repeat 2 5
e2e_until "$E2E_WAIT" shows 201 101 "$x1 $((y1 + 30))" ||
    e2e_fail "two notches down: client 201, 101 shows $(pixel_at 201 101), not $x1 $((y1 + 30))"
xdotool click --repeat 2 4
e2e_until "$E2E_WAIT" shows 201 101 "$x1 $y1" ||
    e2e_fail "two notches up: client 201, 101 shows $(pixel_at 201 101), not $x1 $y1"

e2e_log "drawing $x1 $y1 to $x2 $y2 at 400%"
draw_and_save 201 101 330 246 "$E2E_DIR/zoomed.txt"
grep -q "^main = ($x1,$y1,$x2,$y2)"$'\r'"\$" "$E2E_DIR/zoomed.txt" ||
    e2e_fail "the zoomed area is not ($x1,$y1,$x2,$y2): $(cat "$E2E_DIR/zoomed.txt")"

e2e_log "the same area at 100%"
e2e_key "$wid" ctrl+0
e2e_wait_window "$E2E_TITLE - zoomed.txt" >/dev/null
e2e_open_picture "$wid" zoom.bmp "Skinner Jo"
e2e_focus "$wid"
read -r sx sy < <(pixel_at 60 60)
draw_and_save $((60 - sx + x1)) $((60 - sy + y1)) $((60 - sx + x2)) $((60 - sy + y2)) \
    "$E2E_DIR/actual.txt"
cmp "$E2E_DIR/zoomed.txt" "$E2E_DIR/actual.txt" ||
    e2e_fail "the area drawn at 400% is saved differently: $(cat "$E2E_DIR/actual.txt")"

e2e_key "$wid" ctrl+e
e2e_wait_exit || e2e_fail "File > Exit did not end the program"
e2e_log "passed"
