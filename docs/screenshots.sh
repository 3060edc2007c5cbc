#!/usr/bin/env bash
# Makes the README's pictures from the real program: under Xvfb and openbox, a first map is
# made step by step, and each step's window is saved as a PNG. Fails when a picture cannot be
# made. Run it again after a change that shows, and commit what it writes:
#   docs/screenshots.sh [program] [output folder]    (defaults: build/app/plindar-maker, docs)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
program=${1:-$root/build/app/plindar-maker}
out=$(mkdir -p "${2:-$root/docs}" && cd "${2:-$root/docs}" && pwd)
source "$root/tests/e2e/lib.sh"
source "$root/tests/e2e/pictures.sh"

e2e_start_x wm
e2e_install "$program"

# A window that shows the whole skin above the splitter, with the tools and the status strip.
cat >"$E2E_INI" <<'EOF2'
[form]
VERTICAL=False
TOOLBAR=True
STATUSBAR=True
SPLITH=360
[frmMappos]
WINDOWSTATE=0
LEFT=600
TOP=600
WIDTH=11250
HEIGHT=9450
EOF2

# A 400 x 300 skin: a main screen, a score box and a row of buttons on a dark ground, framed
# in a colour found nowhere else so that the picture can be found on the screen.
frame="23 45 67"
python3 - "$E2E_DIR/skin.bmp" <<'EOF2'
import struct, sys
width, height = 400, 300
def colour(x, y):
    if x < 2 or y < 2 or x >= width - 2 or y >= height - 2:
        return (23, 45, 67)
    panels = [((20, 30, 250, 200), (70, 110, 150)), ((270, 30, 380, 110), (190, 150, 60)),
              ((270, 130, 380, 200), (120, 160, 90))]
    panels += [((20 + 92 * i, 225, 100 + 92 * i, 270), (200, 90, 70)) for i in range(4)]
    for (x1, y1, x2, y2), fill in panels:
        if x1 <= x < x2 and y1 <= y < y2:
            edge = x in (x1, x2 - 1) or y in (y1, y2 - 1)
            return (235, 235, 235) if edge else fill
    return (30, 34 + y // 12, 50 + y // 8)
rows = []
for y in reversed(range(height)):
    row = b"".join(bytes(reversed(colour(x, y))) for x in range(width))
    rows.append(row + b"\0" * ((-len(row)) % 4))
pixels = b"".join(rows)
header = struct.pack("<2sIHHI", b"BM", 54 + len(pixels), 0, 0, 54)
info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, len(pixels), 2835, 2835, 0, 0)
open(sys.argv[1], "wb").write(header + info + pixels)
EOF2

# grab.py png <x> <y> <w> <h> <file>: a rectangle of the screen saved as a PNG;
# grab.py blank <x> <y> <w> <h>: fails unless the rectangle is all one colour.
e2e_write_screen_module
cat >"$E2E_TMP/grab.py" <<'EOF2'
import struct, sys, time, zlib
import xscreen
x0, y0, w, h = map(int, sys.argv[2:6])

def grab():
    data, step = xscreen.grab(x0, y0, w, h)
    rows = []
    for y in range(h):
        pixels, row = data[y * step:y * step + 4 * w], bytearray(3 * w)
        row[0::3], row[1::3], row[2::3] = pixels[2::4], pixels[1::4], pixels[0::4]
        rows.append(bytes(row))
    return rows

# A picture is taken once the window has finished painting: two grabs in a row agree.
rows, deadline = grab(), time.monotonic() + 10
while sys.argv[1] == "png":
    time.sleep(0.1)
    again = grab()
    if again == rows:
        break
    if time.monotonic() > deadline:
        sys.exit("the window does not stop changing")
    rows = again
if sys.argv[1] == "blank":
    sys.exit(0 if len(set(rows[y][i:i + 3] for y in range(h) for i in range(0, 3 * w, 3))) == 1
             else 1)
chunk = lambda kind, body: (struct.pack(">I", len(body)) + kind + body
                            + struct.pack(">I", zlib.crc32(kind + body)))
with open(sys.argv[6], "wb") as png:
    png.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 2, 0, 0, 0))
              + chunk(b"IDAT", zlib.compress(b"".join(b"\0" + row for row in rows), 9))
              + chunk(b"IEND", b""))
EOF2

# Saves the window titled $1, frame and title bar included, as $out/$2.
shot() {
    local wid x y w h
    wid=$(e2e_wait_window "$1")
    # The frame is the window manager's parent of the program's window.
    read -r x y w h < <(xwininfo -frame -id "$wid" | awk '
        /Absolute upper-left X/ { x = $NF } /Absolute upper-left Y/ { y = $NF }
        /Relative upper-left X/ { rx = $NF } /Relative upper-left Y/ { ry = $NF }
        /Width:/ { w = $NF } /Height:/ { h = $NF }
        END { print x - rx, y - ry, w + 2 * rx, h + ry + rx }')
    python3 "$E2E_TMP/grab.py" png "$x" "$y" "$w" "$h" "$out/$2" || e2e_fail "could not save $2"
    e2e_log "saved $2 (${w}x$h)"
}

e2e_start
wid=$(e2e_wait_window "Varnok Plindar Maker")
e2e_focus "$wid"

e2e_key "$wid" ctrl+o
chooser=$(e2e_wait_window "Open Image")
e2e_focus "$chooser"
xdotool type --delay 20 skin.bmp
shot "Open Image" open.png
# Tab closes the name completer's list, if it is up; Enter then opens the file.
xdotool key --clearmodifiers Tab Return
naming=$(e2e_wait_window "New Map")
e2e_focus "$naming"
xdotool type --delay 20 "Skinner Jo"
shot "New Map" name.png
xdotool key --clearmodifiers Return
e2e_window_gone "New Map"

e2e_focus "$wid"
read -r px0 py0 < <(e2e_picture_origin "$wid" 400 300 "$frame") ||
    e2e_fail "the skin is not on the screen"
move_to() { xdotool mousemove --sync $((px0 + $1)) $((py0 + $2)); }
shows() { [ "$(e2e_screen_colour $((px0 + $1)) $((py0 + $2)))" = "$3" ]; }
# The first press, then the pointer to the opposite corner; waits for the rubber band, drawn in
# the inverse of the pixel under the first press.
first_corner() {
    local r g b
    e2e_focus "$wid"
    move_to "$1" "$2"
    read -r r g b < <(e2e_screen_colour $((px0 + $1)) $((py0 + $2)))
    outline="$((255 - r)) $((255 - g)) $((255 - b))"
    xdotool click 1
    move_to $((($1 + $3) / 2)) $((($2 + $4) / 2))
    move_to "$3" "$4"
    e2e_until 10 shows $((($1 + $3) / 2)) "$2" "$outline" || e2e_fail "no rubber band"
}
name_area() { # name_area <name> [picture]: the second press, then the New Area dialog
    xdotool click 1
    e2e_focus "$(e2e_wait_window "New Area")"
    xdotool key --clearmodifiers ctrl+a
    xdotool type --delay 20 "$1"
    [ -z "${2:-}" ] || shot "New Area" "$2"
    xdotool key --clearmodifiers Return
    e2e_window_gone "New Area"
}
# The areas lie on the dark ground just outside the skin's panels, where outlines show.
first_corner 16 26 253 203
name_area main
first_corner 266 26 383 113
name_area profbox
first_corner 266 126 382 203
move_to 383 203
e2e_until 10 shows 324 126 "$outline" || e2e_fail "no rubber band"
# The read-out, grown past the place a resize gave it, ends 4 pixels before the strip's right
# edge: nothing of it is cut off there.
read -r cx cy cw ch < <(e2e_geometry "$wid")
python3 "$E2E_TMP/grab.py" blank $((cx + cw - 4)) $((cy + ch - 16)) 4 14 ||
    e2e_fail "the read-out runs off the status strip"
shot "Varnok Plindar Maker\\*" rubber-band.png
name_area infobox new-area.png
first_corner 16 221 103 273
name_area play
first_corner 292 221 379 273
name_area quit

e2e_key "$wid" ctrl+a
e2e_focus "$(e2e_wait_window "New Area")"
shot "New Area" area-properties.png
xdotool key --clearmodifiers Return
e2e_window_gone "New Area"

e2e_key "$wid" ctrl+b
dialog=$(e2e_wait_window "Area Alignment")
e2e_focus "$dialog"
shot "Area Alignment" alignment.png
read -r _ _ _ individual < <(e2e_geometry "$dialog")
# Group's option sits 14 pixels above the client's bottom; the dialog then grows shorter.
e2e_click "$dialog" 20 $((individual - 8))
_shorter() { [ "$(e2e_geometry "$dialog" | cut -d' ' -f4)" -lt "$individual" ]; }
e2e_until 10 _shorter || e2e_fail "the Group option did not take the click"
shot "Area Alignment" alignment-group.png
e2e_close_window "$dialog"
e2e_window_gone "Area Alignment"

e2e_until 10 shows 134 26 "$outline" || e2e_fail "the outlines are not drawn again"
shot "Varnok Plindar Maker\\*" map-window.png
e2e_key "$wid" ctrl+s
e2e_focus "$(e2e_wait_window "Save As")"
xdotool type --delay 20 "$E2E_DIR/skin.txt"
shot "Save As" save.png
xdotool key --clearmodifiers Tab Return
e2e_window_gone "Save As"
e2e_until 10 test -s "$E2E_DIR/skin.txt" || e2e_fail "the skin code was not saved"
e2e_key "$wid" ctrl+e
e2e_wait_exit || e2e_fail "File > Exit did not end the program"
