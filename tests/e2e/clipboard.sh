#!/usr/bin/env bash
# Paste Areas against another X client's clipboard: an owner that never answers is asked once,
# for text, and the window goes on at once (the Save chooser comes up over it and the map is
# unchanged); an owner that answers hands over its area lines, which the saved file then holds.
# Usage: clipboard.sh <program> <contact address>
set -euo pipefail
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/pictures.sh"

contact=$2
e2e_start_x wm
e2e_install "$1"

e2e_write_bmp "$E2E_DIR/skin.bmp" 300 200 18 52 86
skin_code() { # skin_code <file> <area lines...>
    local file=$1
    shift
    printf '%s\r\n' ";Varnok Plindar Maker (BETA)" ";Coded By: Quessel" ";$contact" "" \
        ';Img SRC:"skin.bmp" Made By:Skinner Jo' "$@" "" >"$file"
}
skin_code "$E2E_DIR/map.txt" "main = (10,12,200,80)"

owner_pid=""
# own_clipboard <log> [text]: another client takes the clipboard; waits until it holds it.
own_clipboard() {
    python3 "$(dirname "$0")/clipboard_owner.py" "$@" >"$E2E_TMP/owner.out" &
    owner_pid=$!
    E2E_PIDS+=("$owner_pid")
    e2e_until "$E2E_WAIT" grep -q ready "$E2E_TMP/owner.out" ||
        e2e_fail "the clipboard owner did not start"
}

# The picture takes the input with a press, which begins a band; Escape gives it up.
paste_on_picture() {
    e2e_focus "$wid"
    xdotool mousemove --sync $((px0 + 150)) $((py0 + 150)) click 1
    xdotool key --clearmodifiers Escape ctrl+v
}

e2e_start "$E2E_DIR/map.txt"
wid=$(e2e_wait_window "$E2E_TITLE - map.txt")
e2e_focus "$wid"
read -r px0 py0 < <(e2e_picture_origin "$wid" 300 200 "18 52 86") ||
    e2e_fail "picture not found on the screen"

e2e_log "a clipboard owner that never answers"
own_clipboard "$E2E_TMP/silent.log"
paste_on_picture
e2e_save_as "$wid" "$E2E_DIR/after-silent.txt"
e2e_until "$E2E_WAIT" cmp -s "$E2E_DIR/map.txt" "$E2E_DIR/after-silent.txt" ||
    e2e_fail "the map changed: $(cat "$E2E_DIR/after-silent.txt" 2>/dev/null)"
[ "$(cat "$E2E_TMP/silent.log")" = "UTF8_STRING" ] ||
    e2e_fail "the clipboard was asked for more than its text once: $(cat "$E2E_TMP/silent.log")"
kill "$owner_pid"

e2e_log "a clipboard owner that answers"
own_clipboard "$E2E_TMP/answering.log" $'Here are the buttons:\nplay = (5,6,70,80)\n'
paste_on_picture
e2e_save_as "$wid" "$E2E_DIR/after-answer.txt"
skin_code "$E2E_TMP/expected.txt" "main = (10,12,200,80)" "play = (5,6,70,80)"
e2e_until "$E2E_WAIT" cmp -s "$E2E_TMP/expected.txt" "$E2E_DIR/after-answer.txt" ||
    e2e_fail "the pasted area is not in the map: $(cat "$E2E_DIR/after-answer.txt" 2>/dev/null)"
kill "$owner_pid"

e2e_key "$wid" ctrl+e
e2e_wait_exit || e2e_fail "File > Exit did not end the program"
e2e_log "passed"
