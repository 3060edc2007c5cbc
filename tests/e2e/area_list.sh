#!/usr/bin/env bash
# The area list works on the map window: the window manager keeps it above the map window,
# also once the map window is active again, and a Delete in the list removes the chosen area.
# The map window's keys work in the list (Ctrl+S saves), and Escape closes it.
# Usage: area_list.sh <program>
set -euo pipefail
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/pictures.sh"

e2e_start_x wm
e2e_install "$1"
e2e_start_listed_map

_owned() { xprop -id "$list" WM_TRANSIENT_FOR 2>/dev/null | grep -qi "$(printf '0x%x' "$map")"; }
e2e_until "$E2E_WAIT" _owned || e2e_fail "the area list does not name the map window as its owner"
# Bottom to top, as the window manager stacks its clients.
_list_above() {
    local order
    order=$(xprop -root _NET_CLIENT_LIST_STACKING | tr -d ',' | awk '{ $1 = $2 = $3 = $4 = ""; print }')
    local at_map at_list i=0
    for id in $order; do
        [ $((id)) = "$map" ] && at_map=$i
        [ $((id)) = "$list" ] && at_list=$i
        i=$((i + 1))
    done
    [ -n "${at_map:-}" ] && [ -n "${at_list:-}" ] && [ "$at_list" -gt "$at_map" ]
}
e2e_focus "$map"
e2e_until "$E2E_WAIT" _list_above || e2e_fail "the area list went behind the active map window"

e2e_focus "$list"
xdotool key --clearmodifiers Down Up Delete
e2e_wait_window "$E2E_TITLE - saved.txt\\*" >/dev/null
xdotool key --clearmodifiers ctrl+s
saver=$(e2e_wait_window "Save As")
e2e_focus "$saver"
xdotool type --delay 20 "$E2E_DIR/left.txt"
xdotool key --clearmodifiers Return
e2e_wait_window "$E2E_TITLE - left.txt" >/dev/null
grep -q $'^quit = (220,150,260,190)\r$' "$E2E_DIR/left.txt" && ! grep -q '^main' "$E2E_DIR/left.txt" ||
    e2e_fail "the saved map is not the one left after the delete: $(cat "$E2E_DIR/left.txt")"
e2e_key "$list" Escape
e2e_window_gone "Areas" || e2e_fail "Escape did not close the area list"
e2e_close_window "$map"
e2e_wait_exit || e2e_fail "the program did not end cleanly"
