#!/usr/bin/env bash
# F6 and Shift+F6 take the focus round the panes, from window to window: from the area list to
# the picture (Ctrl+D there duplicates the area chosen in the list), on to the code pane (what
# is typed lands in the skin code), on to the list, and back, the list staying above the map
# window. With or without a window manager.
# Usage: pane_keys.sh <program> [wm|none]
set -euo pipefail
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/pictures.sh"

if [ "${2:-wm}" = wm ]; then e2e_start_x wm; else e2e_start_x; fi
e2e_install "$1"
e2e_start_listed_map

_focused() { [ "$(xdotool getwindowfocus 2>/dev/null)" = "$1" ]; }
e2e_focus "$list"
xdotool key --clearmodifiers Down Up
xdotool key --clearmodifiers F6
e2e_until "$E2E_WAIT" _focused "$map" || e2e_fail "F6 in the area list did not go to the map window"
xdotool key --clearmodifiers ctrl+d
e2e_wait_window "$E2E_TITLE - saved.txt\\*" >/dev/null ||
    e2e_fail "Ctrl+D after F6 did not duplicate: the picture has not the input"
xdotool key --clearmodifiers F6
xdotool type --delay 20 "zz"
xdotool key --clearmodifiers F6
e2e_until "$E2E_WAIT" _focused "$list" || e2e_fail "F6 in the code pane did not go to the area list"
xdotool key --clearmodifiers shift+F6
e2e_until "$E2E_WAIT" _focused "$map" || e2e_fail "Shift+F6 in the area list did not go back"
# The list stays above the map window it works on: bottom to top, the window manager's
# clients, or else the screen's own windows.
_stacking() {
    if [ -n "$E2E_WM" ]; then
        xprop -root _NET_CLIENT_LIST_STACKING | tr -d ',' | awk '{ $1 = $2 = $3 = $4 = ""; print }'
    else
        xwininfo -root -children | sed -n 's/^ *\(0x[0-9a-f]*\) .*/\1/p'
    fi
}
_list_above() {
    local at_map="" at_list="" i=0
    for id in $(_stacking); do
        [ $((id)) = "$map" ] && at_map=$i
        [ $((id)) = "$list" ] && at_list=$i
        i=$((i + 1))
    done
    [ -n "$at_map" ] && [ -n "$at_list" ] && [ "$at_list" -gt "$at_map" ]
}
_list_above || e2e_fail "the map window was raised over the area list"
xdotool type --delay 20 "q"

e2e_save_as "$map" "$E2E_DIR/cycled.txt"
e2e_wait_window "$E2E_TITLE - cycled.txt" >/dev/null
grep -q 'zzq' "$E2E_DIR/cycled.txt" ||
    e2e_fail "the code pane did not take the typing after F6: $(cat "$E2E_DIR/cycled.txt")"
[ "$(grep -c '^main = ' "$E2E_DIR/cycled.txt")" = 2 ] ||
    e2e_fail "the duplicate is not in the saved map: $(cat "$E2E_DIR/cycled.txt")"
e2e_close_window "$map"
e2e_wait_exit || e2e_fail "the program did not end cleanly"
e2e_log "passed"
