#!/usr/bin/env bash
# The road from a picture to a saved skin code, as the user walks it: File > Open through
# the real chooser, the author's name, three areas drawn with the mouse (one from lower right
# to upper left) and named in the New Area dialog, the second renamed with Edit > Area
# Properties, File > Save; the saved file is compared byte for byte.
# Usage: areas.sh <program> <contact address>
set -euo pipefail
source "$(dirname "$0")/lib.sh"

title="Varnok Plindar Maker"
contact=$2
e2e_start_x wm
e2e_install "$1"

# A window large enough to show the whole picture above the splitter, and the status strip.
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

# The fixture: 400 x 300 pixels of one colour (red 18, green 52, blue 86), 24-bit BMP.
python3 - "$E2E_DIR/areas.bmp" <<'EOF'
import struct, sys
width, height = 400, 300
row = bytes((86, 52, 18)) * width
pad = (-len(row)) % 4
pixels = (row + b"\0" * pad) * height
header = struct.pack("<2sIHHI", b"BM", 54 + len(pixels), 0, 0, 54)
info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, len(pixels), 2835, 2835, 0, 0)
open(sys.argv[1], "wb").write(header + info + pixels)
EOF

# Prints the screen position of the picture's top-left pixel: the first pixel of the
# fixture's colour inside the window, checked against the picture's size.
picture_origin() {
    local x y w h
    read -r x y w h < <(e2e_geometry "$1")
    python3 - "$x" "$y" "$w" "$h" <<'EOF'
import ctypes, sys
x0, y0, w, h = map(int, sys.argv[1:])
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
image = x.XGetImage(display, x.XDefaultRootWindow(display), x0, y0, w, h, 0xFFFFFFFF, 2).contents
if image.bits_per_pixel != 32:
    sys.exit("unexpected screen format")
data = ctypes.string_at(image.data, image.bytes_per_line * h)
def colour(px, py):
    i = py * image.bytes_per_line + 4 * px
    return data[i + 2], data[i + 1], data[i]
fixture = (18, 52, 86)
for py in range(h):
    for px in range(w):
        if colour(px, py) == fixture:
            if (px + 399 < w and py + 299 < h and colour(px + 399, py + 299) == fixture
                    and (px + 400 >= w or colour(px + 400, py) != fixture)):
                print(x0 + px, y0 + py)
                sys.exit(0)
            sys.exit("the picture is not shown whole")
sys.exit("the picture is not on the screen")
EOF
}

# The pointer to picture pixel x, y. (A synced move to where the pointer already is
# waits for a motion that never comes.)
move_to() {
    xdotool mousemove --sync $((px0 + $1)) $((py0 + $2))
}

# Two presses with the pointer moving between them, then the dialog that names the area.
draw_area() {
    move_to "$1" "$2"
    xdotool click 1
    move_to $((($1 + $3) / 2)) $((($2 + $4) / 2))
    move_to "$3" "$4"
    xdotool click 1
    dialog=$(e2e_wait_window "New Area")
    e2e_focus "$dialog"
}

# Replaces the hotspot box's text, typed key by key, and takes it with Enter.
type_name() {
    xdotool key --clearmodifiers ctrl+a
    xdotool type --delay 20 "$1"
    xdotool key --clearmodifiers Return
    e2e_window_gone "New Area"
}

e2e_start
wid=$(e2e_wait_window "$title")
e2e_focus "$wid"

e2e_log "File > Open"
e2e_key "$wid" ctrl+o
chooser=$(e2e_wait_window "Open Image")
e2e_focus "$chooser"
xdotool type --delay 20 "areas.bmp"
# Tab closes the name completer's list, if it is up; Enter then opens the file.
xdotool key --clearmodifiers Tab Return
naming=$(e2e_wait_window "New Map")
e2e_focus "$naming"
xdotool type --delay 20 "Skinner Jo"
xdotool key --clearmodifiers Return
e2e_window_gone "New Map"

e2e_focus "$wid"
read -r px0 py0 < <(picture_origin "$wid") || e2e_fail "picture not found on the screen"
e2e_log "picture at $px0 $py0"

e2e_log "three areas"
draw_area 10 10 60 40
xdotool key --clearmodifiers Return # the proposed name, "main"
e2e_window_gone "New Area"
e2e_focus "$wid"
draw_area 200 150 100 80
type_name "score box"
e2e_focus "$wid"
draw_area 300 200 350 250
type_name "quit"

e2e_log "Edit > Area Properties"
e2e_key "$wid" ctrl+a
dialog=$(e2e_wait_window "New Area")
e2e_focus "$dialog"
read -r dx dy < <(e2e_client_origin "$dialog")
# The scroll bar's right arrow (the bar lies at 24, 128, 101 x 20), then the hotspot box.
xdotool mousemove --sync $((dx + 118)) $((dy + 138)) click 1
xdotool mousemove --sync $((dx + 150)) $((dy + 110)) click 1
type_name "score board"

e2e_log "File > Save"
e2e_key "$wid" ctrl+s
saver=$(e2e_wait_window "Save As")
e2e_focus "$saver"
xdotool type --delay 20 "$E2E_DIR/skin.txt"
xdotool key --clearmodifiers Tab Return
e2e_window_gone "Save As"

expected="$E2E_TMP/expected.txt"
printf '%s\r\n' ";Varnok Plindar Maker (BETA)" ";Coded By: Quessel" ";$contact" "" \
    ';Img SRC:"areas.bmp" Made By:Skinner Jo' "main = (10,10,60,40)" \
    "score board = (200,150,100,80)" "quit = (300,200,350,250)" "" >"$expected"
e2e_until 10 cmp -s "$expected" "$E2E_DIR/skin.txt" ||
    e2e_fail "saved skin code differs: $(cmp "$expected" "$E2E_DIR/skin.txt" 2>&1 || true)
$(od -c "$E2E_DIR/skin.txt" 2>/dev/null | head -40)"

e2e_key "$wid" ctrl+e
e2e_wait_exit || e2e_fail "File > Exit did not end the program"
e2e_log "passed"
