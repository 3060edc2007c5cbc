#!/usr/bin/env bash
# A saved skin code taken up again: the program started with the file on its command line
# shows the map, one area is renamed with Edit > Area Properties, File > Save writes it, and the
# file is compared byte for byte. Then a picture dropped on the window from a second X client
# starts a new map on it, and the recent list holds all four files, newest first. Last, a
# picture whose name is bytes that are not UTF-8 opens from the command line, and its saved skin
# code opens again with it.
# Usage: skincode.sh <program> <contact address>
set -euo pipefail
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/pictures.sh"

contact=$2
e2e_start_x wm
e2e_install "$1"

maps="$E2E_TMP/my maps"
out="$E2E_TMP/out"
mkdir -p "$maps" "$out"
e2e_write_bmp "$maps/Skin.BMP" 300 200 18 52 86
e2e_write_bmp "$maps/Dropped.BMP" 64 48 200 40 40
skin_code() { # skin_code <file> <lines after the credit lines...>
    local file=$1
    shift
    printf '%s\r\n' ";Varnok Plindar Maker (BETA)" ";Coded By: Quessel" ";$contact" "" "$@" "" \
        >"$file"
}
skin_code "$maps/saved.txt" ';Img SRC:"Skin.BMP" Made By:Skinner Jo' "main = (10,12,200,80)" \
    "quit = (290,190,250.5,150)"

# Named relative to the folder the program starts in.
cd "$maps"
e2e_start saved.txt
cd - >/dev/null
map=$(e2e_wait_window "$E2E_TITLE - saved.txt")

e2e_log "Edit > Area Properties"
e2e_key "$map" ctrl+a
dialog=$(e2e_wait_window "New Area")
e2e_focus "$dialog"
read -r dx dy < <(e2e_client_origin "$dialog")
xdotool mousemove --sync $((dx + 150)) $((dy + 110)) click 1 # the hotspot box
xdotool key --clearmodifiers ctrl+a
xdotool type --delay 20 "score board"
xdotool key --clearmodifiers Return
e2e_window_gone "New Area"

e2e_log "File > Save"
e2e_save_as "$map" "$out/resaved.txt"
skin_code "$E2E_TMP/expected.txt" ';Img SRC:"Skin.BMP" Made By:Skinner Jo' \
    "score board = (10,12,200,80)" "quit = (290,190,250.5,150)"
e2e_until 10 cmp -s "$E2E_TMP/expected.txt" "$out/resaved.txt" ||
    e2e_fail "the saved skin code differs: $(od -c "$out/resaved.txt" 2>/dev/null | head -30)"
e2e_wait_window "$E2E_TITLE - resaved.txt" >/dev/null

e2e_log "a picture dropped from another client"
e2e_drop "$map" 100 60 "$maps/Dropped.BMP"
naming=$(e2e_wait_window "New Map")
e2e_focus "$naming"
xdotool type --delay 20 "Dropper"
xdotool key --clearmodifiers Return
e2e_window_gone "New Map"
e2e_wait_window "$E2E_TITLE" >/dev/null

e2e_save_as "$map" "$out/dropped.txt"
skin_code "$E2E_TMP/expected.txt" ';Img SRC:"Dropped.BMP" Made By:Dropper'
e2e_until 10 cmp -s "$E2E_TMP/expected.txt" "$out/dropped.txt" ||
    e2e_fail "the dropped picture's skin code differs: $(od -c "$out/dropped.txt" | head -20)"

recent="$(e2e_ini recent file1)|$(e2e_ini recent file2)|$(e2e_ini recent file3)|$(e2e_ini recent file4)"
[ "$recent" = "$out/dropped.txt|$maps/Dropped.BMP|$out/resaved.txt|$maps/saved.txt" ] ||
    e2e_fail "recent files: $recent"

e2e_key "$map" ctrl+e
e2e_wait_exit || e2e_fail "File > Exit did not end the program"

e2e_log "a picture named by bytes that are not UTF-8, on the command line"
bytes_name=$'\xff\xfe.bmp'
cp "$maps/Skin.BMP" "$maps/$bytes_name"
e2e_start "$maps/$bytes_name"
naming=$(e2e_wait_window "New Map")
e2e_focus "$naming"
xdotool type --delay 20 "Bytes"
xdotool key --clearmodifiers Return
e2e_window_gone "New Map"
map=$(e2e_wait_window "$E2E_TITLE")
e2e_save_as "$map" "$maps/bytes.txt"
skin_code "$E2E_TMP/expected.txt" ";Img SRC:\"$bytes_name\" Made By:Bytes"
e2e_until 10 cmp -s "$E2E_TMP/expected.txt" "$maps/bytes.txt" ||
    e2e_fail "the image line does not hold the picture's bytes: $(od -c "$maps/bytes.txt" | head)"
[ "$(e2e_ini recent file2)" = "$maps/$bytes_name" ] ||
    e2e_fail "the recent entry is not the picture's bytes: $(e2e_ini recent file2 | od -c)"
e2e_key "$map" ctrl+e
e2e_wait_exit || e2e_fail "File > Exit did not end the program"

e2e_log "its skin code opened again finds the picture by the image line's bytes"
e2e_start "$maps/bytes.txt"
map=$(e2e_wait_window "$E2E_TITLE - bytes.txt")
e2e_key "$map" ctrl+e
e2e_wait_exit || e2e_fail "File > Exit did not end the program"
e2e_log "passed"
