#!/usr/bin/env bash
# One map from picture to saved skin code, typed as the author types it: Ctrl+O, the
# picture's full path into the chooser, Enter, the author's name, Enter, Ctrl+S, an output
# name without extension, Enter. The saved file is compared byte for byte. Around it: a
# cancelled chooser and the New Map dialog's close box each give the map window back; the
# chooser keeps its history in the test's own settings.
# Arguments: the program, the contact address it was built with.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/pictures.sh"

program=$1
contact=$2

e2e_start_x wm
e2e_install "$program"

pictures="$E2E_TMP/my pictures"
mkdir -p "$pictures" "$E2E_TMP/out"
# A 24-bit bitmap, 64 x 48, red.
e2e_write_bmp "$pictures/Skin.BMP" 64 48 255 0 0

# xdotool types a character missing from the keymap by remapping a key for a moment, which
# races with the program's reading of the keymap; so "é" gets a key of its own first.
python3 - <<'EOF' || e2e_fail "could not give é a key"
import ctypes
x = ctypes.cdll.LoadLibrary("libX11.so.6")
x.XOpenDisplay.restype = ctypes.c_void_p
x.XOpenDisplay.argtypes = [ctypes.c_char_p]
x.XDisplayKeycodes.argtypes = [ctypes.c_void_p, ctypes.POINTER(ctypes.c_int),
                               ctypes.POINTER(ctypes.c_int)]
x.XGetKeyboardMapping.restype = ctypes.POINTER(ctypes.c_ulong)
x.XGetKeyboardMapping.argtypes = [ctypes.c_void_p, ctypes.c_ubyte, ctypes.c_int,
                                  ctypes.POINTER(ctypes.c_int)]
x.XChangeKeyboardMapping.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_int,
                                     ctypes.POINTER(ctypes.c_ulong), ctypes.c_int]
x.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
display = x.XOpenDisplay(None)
low, high, per = ctypes.c_int(), ctypes.c_int(), ctypes.c_int()
x.XDisplayKeycodes(display, ctypes.byref(low), ctypes.byref(high))
count = high.value - low.value + 1
syms = x.XGetKeyboardMapping(display, low.value, count, ctypes.byref(per))
free = next(k for k in range(count) if not any(syms[k * per.value + i] for i in range(per.value)))
eacute = (ctypes.c_ulong * 2)(0xE9, 0xC9)  # the keysyms of é and É
x.XChangeKeyboardMapping(display, low.value + free, 2, eacute, 1)
x.XSync(display, 0)
EOF

e2e_start
map=$(e2e_wait_window "$E2E_TITLE")

e2e_key "$map" ctrl+o
chooser=$(e2e_wait_window "Open Image")
e2e_key "$chooser" Escape
e2e_window_gone "Open Image"

e2e_key "$map" ctrl+o
chooser=$(e2e_wait_window "Open Image")
e2e_focus "$chooser"
xdotool type --delay 20 "$pictures/Skin.BMP"
xdotool key Return
e2e_window_gone "Open Image"

naming=$(e2e_wait_window "New Map")
e2e_focus "$naming"
xdotool type --delay 20 "José Ann"
xdotool key Return
e2e_window_gone "New Map"

e2e_key "$map" ctrl+s
saver=$(e2e_wait_window "Save As")
e2e_focus "$saver"
xdotool type --delay 20 "$E2E_TMP/out/skin"
xdotool key Return
e2e_until "$E2E_WAIT" test -s "$E2E_TMP/out/skin.txt" || e2e_fail "no skin.txt written"
e2e_window_gone "Save As"

printf '%s\r\n' ";Varnok Plindar Maker (BETA)" ";Coded By: Quessel" ";$contact" "" \
    ";Img SRC:\"Skin.BMP\" Made By:Jos"$'\xe9'" Ann" "" >"$E2E_TMP/expected.txt"
cmp "$E2E_TMP/out/skin.txt" "$E2E_TMP/expected.txt" ||
    e2e_fail "skin.txt differs: $(od -c "$E2E_TMP/out/skin.txt" | tail -4)"

e2e_key "$map" ctrl+o
chooser=$(e2e_wait_window "Open Image")
e2e_focus "$chooser"
xdotool type --delay 20 "$pictures/Skin.BMP"
xdotool key Return
naming=$(e2e_wait_window "New Map")
e2e_close_window "$naming"
e2e_window_gone "New Map"
[ "$(e2e_ini frmMapNewpos windowstate)" = 0 ] || e2e_fail "the New Map placement was not stored"
e2e_key "$map" ctrl+s
saver=$(e2e_wait_window "Save As")
e2e_key "$saver" Escape
e2e_window_gone "Save As"
cmp "$E2E_TMP/out/skin.txt" "$E2E_TMP/expected.txt" || e2e_fail "a cancelled save changed skin.txt"

e2e_close_window "$map"
e2e_wait_exit || e2e_fail "the program did not end after the close"
# The chooser's history went into the test's own settings, not the user's.
grep -q "plindar-e2e" "$XDG_CONFIG_HOME/QtProject.conf" ||
    e2e_fail "the file chooser's history is not in $XDG_CONFIG_HOME"
e2e_log "passed"
