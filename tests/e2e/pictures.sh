# Picture helpers for end-to-end scripts, sourced after lib.sh: fixture pictures, the road to
# a named map, and reading the screen back.
#
#   e2e_write_bmp <path> <width> <height> <r> <g> <b>   a 24-bit BMP of one colour
#   e2e_write_coordinate_bmp <path> <width> <height>   a 24-bit BMP (at most 256 x 256) whose
#                                pixel x, y has red x, green y and blue 77, so that the screen
#                                tells which picture pixel it shows
#   e2e_wide_map_window          settings that show a 400 x 300 picture whole, with the
#                                status strip (written to $E2E_INI before e2e_start)
#   e2e_open_picture <wid> <name> <author>   File > Open through the real chooser, the
#                                name typed relative to the program's folder, then New Map
#   e2e_press_area <x0> <y0> <x1> <y1> <x2> <y2>   two presses, on picture pixels x1, y1 and
#                                x2, y2 of the picture whose top-left pixel is at screen x0,
#                                y0, the pointer moving between them; then the New Area
#                                dialog, focused
#   e2e_click_area <wid> <x1> <y1> <x2> <y2>   two presses at client positions of the window,
#                                the pointer moving between them; New Area taken as proposed
#   e2e_name_area <name>         the focused New Area dialog's hotspot text replaced with name,
#                                typed key by key, and taken with Enter
#   e2e_picture_origin <wid> <width> <height> <"r g b">   print "x y": where the top-left
#                                pixel of a one-colour picture of that size lies on screen,
#                                once it shows there whole
#   e2e_screen_colour <x> <y>    print "r g b" of one screen pixel
#   e2e_coordinate_at <wid> <x> <y>   print "x y": the pixel of a coordinate picture shown at
#                                client position x, y of the window; fails off the picture
#   e2e_start_listed_map         start the program on a saved map of two areas on a 300 x 200
#                                skin and open its area list (F4); sets map and list to the
#                                two windows
#   e2e_write_screen_module      write $E2E_TMP/xscreen.py, for Python scripts there:
#                                xscreen.grab(x, y, w, h) gives a rectangle of the screen as
#                                bytes, 4 a pixel (blue, green, red, unused), and a row's length

e2e_write_bmp() {
    python3 - "$@" <<'EOF'
import struct, sys
path = sys.argv[1]
width, height, r, g, b = map(int, sys.argv[2:7])
row = bytes((b, g, r)) * width
row += b"\0" * ((-len(row)) % 4)
pixels = row * height
header = struct.pack("<2sIHHI", b"BM", 54 + len(pixels), 0, 0, 54)
info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, len(pixels), 2835, 2835, 0, 0)
open(path, "wb").write(header + info + pixels)
EOF
}

e2e_write_coordinate_bmp() {
    python3 - "$@" <<'EOF'
import struct, sys
path = sys.argv[1]
width, height = map(int, sys.argv[2:4])
rows = b""
for y in reversed(range(height)):  # bottom-up
    row = b"".join(bytes((77, y, x)) for x in range(width))
    rows += row + b"\0" * ((-len(row)) % 4)
header = struct.pack("<2sIHHI", b"BM", 54 + len(rows), 0, 0, 54)
info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, len(rows), 2835, 2835, 0, 0)
open(path, "wb").write(header + info + rows)
EOF
}

e2e_start_listed_map() {
    e2e_write_bmp "$E2E_DIR/skin.bmp" 300 200 18 52 86
    printf '%s\r\n' ";Varnok Plindar Maker (BETA)" ";Coded By: Quessel" ";x@example.org" "" \
        ';Img SRC:"skin.bmp" Made By:Jo' "main = (10,12,200,80)" "quit = (220,150,260,190)" "" \
        >"$E2E_DIR/saved.txt"
    e2e_start "$E2E_DIR/saved.txt"
    map=$(e2e_wait_window "$E2E_TITLE - saved.txt")
    e2e_key "$map" F4
    list=$(e2e_wait_window "Areas")
}

e2e_wide_map_window() {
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
}

e2e_open_picture() {
    e2e_key "$1" ctrl+o
    local chooser naming
    chooser=$(e2e_wait_window "Open Image")
    e2e_focus "$chooser"
    xdotool type --delay 20 "$2"
    # Tab closes the name completer's list, if it is up; Enter then opens the file.
    xdotool key --clearmodifiers Tab Return
    naming=$(e2e_wait_window "New Map")
    e2e_focus "$naming"
    xdotool type --delay 20 "$3"
    xdotool key --clearmodifiers Return
    e2e_window_gone "New Map"
}

e2e_press_area() {
    local x0=$1 y0=$2 dialog
    # A synced move to where the pointer already is waits for a motion that never comes.
    xdotool mousemove --sync $((x0 + $3)) $((y0 + $4))
    xdotool click 1
    xdotool mousemove --sync $((x0 + ($3 + $5) / 2)) $((y0 + ($4 + $6) / 2))
    xdotool mousemove --sync $((x0 + $5)) $((y0 + $6))
    xdotool click 1
    dialog=$(e2e_wait_window "New Area")
    e2e_focus "$dialog"
}

e2e_click_area() {
    local dialog
    e2e_click "$1" "$2" "$3"
    e2e_move_to "$1" $((($2 + $4) / 2)) $((($3 + $5) / 2))
    e2e_click "$1" "$4" "$5"
    dialog=$(e2e_wait_window "New Area")
    e2e_focus "$dialog"
    xdotool key --clearmodifiers Return
    e2e_window_gone "New Area"
}

e2e_name_area() {
    xdotool key --clearmodifiers ctrl+a
    xdotool type --delay 20 "$1"
    xdotool key --clearmodifiers Return
    e2e_window_gone "New Area"
}

e2e_write_screen_module() {
    [ -f "$E2E_TMP/xscreen.py" ] || cat >"$E2E_TMP/xscreen.py" <<'EOF'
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
    step = image.contents.bytes_per_line
    return ctypes.string_at(image.contents.data, step * h), step
EOF
}

_e2e_screen() {
    local reader="$E2E_TMP/screen.py"
    e2e_write_screen_module
    [ -f "$reader" ] || cat >"$reader" <<'EOF'
import sys
import xscreen

def grab(x0, y0, w, h):
    data, step = xscreen.grab(x0, y0, w, h)
    return lambda px, py: tuple(data[py * step + 4 * px + 2 - c] for c in range(3))

if sys.argv[1] == "colour":
    print(*grab(int(sys.argv[2]), int(sys.argv[3]), 1, 1)(0, 0))
    sys.exit(0)
# origin x y w h width height r g b: the first pixel of the colour inside the rectangle,
# checked against the picture's size.
x0, y0, w, h, width, height = map(int, sys.argv[2:8])
fixture = tuple(map(int, sys.argv[8:11]))
colour = grab(x0, y0, w, h)
for py in range(h):
    for px in range(w):
        if colour(px, py) == fixture:
            if (px + width - 1 < w and py + height - 1 < h
                    and colour(px + width - 1, py + height - 1) == fixture
                    and (px + width >= w or colour(px + width, py) != fixture)):
                print(x0 + px, y0 + py)
                sys.exit(0)
            sys.exit("the picture is not shown whole")
sys.exit("the picture is not on the screen")
EOF
    python3 "$reader" "$@"
}

# Waits until the picture shows whole: the program paints it after it has opened it.
e2e_picture_origin() {
    e2e_until "$E2E_WAIT" _e2e_picture_shown "$@" || e2e_fail "picture not shown whole:" \
        "$(_e2e_picture_at "$@" 2>&1)"
    _e2e_picture_at "$@"
}

_e2e_picture_shown() { _e2e_picture_at "$@" >/dev/null 2>&1; }

_e2e_picture_at() {
    local wid=$1
    shift
    # shellcheck disable=SC2046 # the geometry is four words on purpose
    _e2e_screen origin $(e2e_geometry "$wid") "$1" "$2" $3
}

e2e_screen_colour() {
    _e2e_screen colour "$1" "$2"
}

e2e_coordinate_at() {
    local ox oy r g b
    read -r ox oy < <(e2e_client_origin "$1")
    read -r r g b < <(e2e_screen_colour $((ox + $2)) $((oy + $3)))
    [ "$b" = 77 ] || e2e_fail "no picture at client $2, $3 (colour $r $g $b)"
    echo "$r $g"
}
