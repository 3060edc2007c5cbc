#!/usr/bin/env bash
# Every window shows the program's icon, in each size drawn for it up to 128 (the largest Qt
# hands to the window manager): the map window, the file chooser, the New Map dialog and the
# About box.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/pictures.sh"

e2e_start_x wm
e2e_install "$1"
e2e_write_bmp "$E2E_DIR/icon.bmp" 40 30 200 100 50

sizes="16 32 48 64 128"
check_icon() { # check_icon <title>
    local wid found
    wid=$(e2e_wait_window "$1")
    found=$(xprop -id "$wid" _NET_WM_ICON | grep -o 'Icon ([0-9]* x [0-9]*)' |
        sed 's/Icon (\([0-9]*\) x \1)/\1/' | sort -n | tr '\n' ' ')
    [ "$found" = "$sizes " ] || e2e_fail "\"$1\" has icons \"$found\", not \"$sizes\""
}

e2e_start
wid=$(e2e_wait_window "Varnok Plindar Maker")
check_icon "Varnok Plindar Maker"

e2e_key "$wid" ctrl+o
chooser=$(e2e_wait_window "Open Image")
check_icon "Open Image"
e2e_focus "$chooser"
xdotool type --delay 20 icon.bmp
xdotool key --clearmodifiers Tab Return
check_icon "New Map"
e2e_key "$(e2e_wait_window "New Map")" J o Return
e2e_window_gone "New Map"

e2e_key "$wid" alt+h a
check_icon "About"
