#!/usr/bin/env bash
# Edit > Selection as the user works it: two areas drawn and named, then the Area Alignment
# dialog moves them with real clicks and keys while the picture previews every step. Its close
# box (Alt+F4) puts the areas back and gives the map window back; a later opening's OK keeps
# what was moved. Each outcome is saved and compared byte for byte.
# Usage: alignment.sh <program> <contact address>
set -euo pipefail
source "$(dirname "$0")/lib.sh"

title="Varnok Plindar Maker"
contact=$2
e2e_start_x wm
e2e_install "$1"

cat >"$E2E_INI" <<'EOF'
[form]
VERTICAL=False
TOOLBAR=False
STATUSBAR=True
SPLITH=420
[frmMappos]
WINDOWSTATE=0
LEFT=1500
TOP=1500
WIDTH=15000
HEIGHT=10500
EOF

# The fixture: 300 x 200 pixels of one colour, 24-bit BMP. It is small enough to stay clear of
# the dialog, which opens in the middle of the screen.
fixture="18 52 86"
outline="237 203 169" # the outline colour: the inverse of the pixel under the first press
python3 - "$E2E_DIR/align.bmp" <<'EOF'
import struct, sys
width, height = 300, 200
row = bytes((86, 52, 18)) * width
pad = (-len(row)) % 4
pixels = (row + b"\0" * pad) * height
header = struct.pack("<2sIHHI", b"BM", 54 + len(pixels), 0, 0, 54)
info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, len(pixels), 2835, 2835, 0, 0)
open(sys.argv[1], "wb").write(header + info + pixels)
EOF

# Reads the screen: "origin x y w h" prints where the fixture's top-left pixel lies inside that
# rectangle, "colour x y" prints the colour of one pixel as "r g b".
screen="$E2E_TMP/screen.py"
cat >"$screen" <<'EOF'
import ctypes, sys
x = ctypes.cdll.LoadLibrary("libX11.so.6")

class XImage(ctypes.Structure):
    _fields_ = [("width", ctypes.c_int), ("height", ctypes.c_int), ("xoffset", ctypes.c_int),
                ("format", ctypes.c_int), ("data", ctypes.POINTER(ctypes.c_ubyte)),
                ("byte_order", ctypes.c_int), ("bitmap_unit", ctypes.c_int),
                ("bitmap_bit_order", ctypes.c_int), ("bitmap_pad", ctypes.c_int),
                ("depth", ctypes.c_int), ("bytes_per_line", ctypes.c_int),
                ("bits_per_pixel", ctypes.c_int)]

x.XOpenDisplay.restype = ctypes.c_void_p
x.XOpenDisplay.argtypes = [ctypes.c_char_p]
x.XDefaultRootWindow.restype = ctypes.c_ulong
x.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
x.XGetImage.restype = ctypes.POINTER(XImage)
x.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int,
                        ctypes.c_uint, ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
display = x.XOpenDisplay(None)

def grab(x0, y0, w, h):
    image = x.XGetImage(display, x.XDefaultRootWindow(display), x0, y0, w, h, 0xFFFFFFFF, 2)
    if not image or image.contents.bits_per_pixel != 32:
        sys.exit("unexpected screen format")
    data = ctypes.string_at(image.contents.data, image.contents.bytes_per_line * h)
    step = image.contents.bytes_per_line
    return lambda px, py: tuple(data[py * step + 4 * px + 2 - c] for c in range(3))

if sys.argv[1] == "colour":
    print(*grab(int(sys.argv[2]), int(sys.argv[3]), 1, 1)(0, 0))
    sys.exit(0)
x0, y0, w, h = map(int, sys.argv[2:6])
colour = grab(x0, y0, w, h)
fixture = (18, 52, 86)
for py in range(h):
    for px in range(w):
        if colour(px, py) == fixture:
            if (px + 299 < w and py + 199 < h and colour(px + 299, py + 199) == fixture
                    and (px + 300 >= w or colour(px + 300, py) != fixture)):
                print(x0 + px, y0 + py)
                sys.exit(0)
            sys.exit("the picture is not shown whole")
sys.exit("the picture is not on the screen")
EOF

# True when picture pixel x, y shows the colour "r g b".
shows() {
    [ "$(python3 "$screen" colour $((px0 + $1)) $((py0 + $2)))" = "$3" ]
}

# Waits until every "x y colour" triple holds on the picture.
expect_picture() {
    local what=$1
    shift
    while [ $# -gt 0 ]; do
        e2e_until 10 shows "$1" "$2" "$3" ||
            e2e_fail "$what: picture pixel $1,$2 shows $(python3 "$screen" colour \
                $((px0 + $1)) $((py0 + $2))), expected $3"
        shift 3
    done
}

# The pointer to picture pixel x, y. (A synced move to where the pointer already is
# waits for a motion that never comes.)
move_to() {
    xdotool mousemove --sync $((px0 + $1)) $((py0 + $2))
}

draw_area() {
    e2e_focus "$wid"
    move_to "$1" "$2"
    xdotool click 1
    move_to $((($1 + $3) / 2)) $((($2 + $4) / 2))
    move_to "$3" "$4"
    xdotool click 1
    naming=$(e2e_wait_window "New Area")
    e2e_focus "$naming"
    xdotool key --clearmodifiers ctrl+a
    xdotool type --delay 20 "$5"
    xdotool key --clearmodifiers Return
    e2e_window_gone "New Area"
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
    e2e_key "$wid" ctrl+s
    saver=$(e2e_wait_window "Save As") # the map window takes input again
    e2e_focus "$saver"
    xdotool type --delay 20 "$file"
    xdotool key --clearmodifiers Tab Return
    e2e_window_gone "Save As"
    printf '%s\r\n' ";Varnok Plindar Maker (BETA)" ";Coded By: Quessel" ";$contact" "" \
        ';Img SRC:"align.bmp" Made By:Skinner Jo' "$2" "$3" "" >"$E2E_TMP/expected.txt"
    e2e_until 10 cmp -s "$E2E_TMP/expected.txt" "$file" ||
        e2e_fail "$1 differs: $(cmp "$E2E_TMP/expected.txt" "$file" 2>&1 || true)
$(od -c "$file" 2>/dev/null | head -40)"
}

e2e_start
wid=$(e2e_wait_window "$title")
e2e_focus "$wid"

e2e_log "File > Open"
e2e_key "$wid" ctrl+o
chooser=$(e2e_wait_window "Open Image")
e2e_focus "$chooser"
xdotool type --delay 20 "align.bmp"
# Tab closes the name completer's list, if it is up; Enter then opens the file.
xdotool key --clearmodifiers Tab Return
naming=$(e2e_wait_window "New Map")
e2e_focus "$naming"
xdotool type --delay 20 "Skinner Jo"
xdotool key --clearmodifiers Return
e2e_window_gone "New Map"

e2e_focus "$wid"
read -r px0 py0 < <(python3 "$screen" origin $(e2e_geometry "$wid")) ||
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
e2e_until 10 shorter_than "$individual" || e2e_fail "the Group option did not take the click"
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
