#!/usr/bin/env bash
# Random input against the real program with a picture open: presses, drags and moves of all
# three buttons on its windows, menu keys, Escape, Enter, Tab, Alt+F4, pastes and typing, undo
# and redo, the area list and its Delete, zoom keys and Ctrl+wheel.
# First it pastes into the code pane with nothing on the clipboard or selected anywhere.
# The program must never crash; a program that ends by a close or by File > Exit is started
# again. The file choosers get a name inside the test's folder or a cancel, never random keys,
# and no Delete key is sent but to the area list (the chooser deletes files with it), so that
# nothing is written or removed elsewhere.
# Usage: random_input.sh <program> [seconds, default 15] [seed, default 1] [wm|none]
# (under openbox by default; "none" runs it without a window manager, where Alt+F4 does nothing)
set -euo pipefail
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/pictures.sh"

program=$(realpath "$1")
seconds=${2:-15}
# The same seed makes the same choices; the timing of the windows may still differ.
seed=${3:-1}
RANDOM=$seed

cd "$HOME"

if [ "${4:-wm}" = wm ]; then e2e_start_x wm; else e2e_start_x; fi
e2e_install "$program"
e2e_write_bmp "$E2E_DIR/map.bmp" 400 300 18 52 86
mkfifo "$E2E_DIR/pipe.bmp" "$E2E_DIR/pipe.txt"
printf '\xef\xbb\xbf;Img SRC:"map.bmp" Made By:J\xc3\xb8rgen\r\nmain = (10,10,90,60)\r\n' \
    >"$E2E_DIR/bom.txt"
e2e_log "seed $seed, $seconds s; again with: $0 $1 $seconds $seed ${4:-wm}"

actions="$E2E_TMP/actions.log"
: >"$actions"
# A helper that fails ends only its own subshell: random input often meets a window that
# has just gone.
act() {
    echo "$*" >>"$actions"
    ("$@") >/dev/null 2>&1 || true
}

crashed() {
    e2e_fail "the program ended with status $1 (seed $seed); its last actions:
$(tail -n 40 "$actions")"
}

# The program (again, after a close or an Exit) with its picture open, in a window placed as
# at the first start: random input may have left it minimized.
start() {
    e2e_wide_map_window
    e2e_start
    map=$(e2e_wait_window "$E2E_TITLE" 30)
    e2e_focus "$map"
    e2e_open_picture "$map" map.bmp "Random Tester"
}

still_running() {
    e2e_running && return 0
    local status=0
    wait "$E2E_PID" || status=$?
    [ "$status" -eq 0 ] || crashed "$status"
    e2e_log "the program ended; starting it again"
    start
    return 1
}

_e2e_chooser_or_end() { _e2e_has_window "Open Image" || ! e2e_running; }

pick() { # pick <words...>: one of them
    local words=("$@")
    echo "${words[RANDOM % ${#words[@]}]}"
}

# The Open chooser gets the picture, the Save chooser a name in the test's folder; either may
# be cancelled. Now and then an open chooser gets bad input instead: a named pipe, or a skin
# code an editor saved with a byte order mark.
answer_chooser() {
    local chooser=$1 name=$2
    act e2e_focus "$chooser"
    if [ $((RANDOM % 3)) -gt 0 ]; then
        act xdotool type --delay 5 "$name"
        act xdotool key --clearmodifiers Tab Return
    else
        act xdotool key --clearmodifiers Escape
    fi
}

# One random action on one of the program's visible windows.
random_action() {
    local windows wid x y w h
    wid=$(xdotool search --onlyvisible --name '^(Open Image|Save As|Open Skin Code|Find .*)$' \
        2>/dev/null | head -n 1) || true
    if [ -n "$wid" ]; then
        case "$(xdotool getwindowname "$wid" 2>/dev/null)" in
        "Open Image" | Find*) answer_chooser "$wid" "$E2E_DIR/$(pick map.bmp map.bmp pipe.bmp)" ;;
        "Open Skin Code") answer_chooser "$wid" "$E2E_DIR/$(pick out0.txt bom.txt pipe.txt)" ;;
        *) answer_chooser "$wid" "$E2E_DIR/out$((RANDOM % 3)).txt" ;;
        esac
        return
    fi
    mapfile -t windows < <(xdotool search --onlyvisible --pid "$E2E_PID" 2>/dev/null)
    [ ${#windows[@]} -gt 0 ] || return 0
    wid=${windows[RANDOM % ${#windows[@]}]}
    read -r x y w h < <(e2e_geometry "$wid" 2>/dev/null) || return 0
    [ "${w:-0}" -gt 1 ] && [ "${h:-0}" -gt 1 ] || return 0
    local px=$((x + RANDOM % w)) py=$((y + RANDOM % h)) button
    button=$(pick 1 1 1 2 3)
    case $((RANDOM % 14)) in
    0 | 1) act xdotool mousemove "$px" "$py" click "$button" ;;
    2) act xdotool mousemove "$px" "$py" mousedown "$button" \
        mousemove $((x + RANDOM % w)) $((y + RANDOM % h)) mouseup "$button" ;;
    3) act xdotool mousemove "$px" "$py" ;;
    4) act xdotool mousemove "$px" "$py" click 2 ;;
    5 | 6) act xdotool key --clearmodifiers "$(pick ctrl+o ctrl+s ctrl+b ctrl+a ctrl+l ctrl+p \
        ctrl+y ctrl+z ctrl+x alt+f alt+e alt+v alt+h F10 Menu)" ;;
    7) act xdotool key --clearmodifiers "$(pick Escape Return Tab shift+Tab space Up Down Left \
        Right Home End Page_Down)" ;;
    8) act xdotool key --clearmodifiers "$(pick ctrl+v shift+Insert ctrl+c ctrl+x ctrl+a \
        BackSpace)" ;;
    9) act xdotool type --delay 5 "$(pick quit main 'a b' 60 é '[x]' '')" ;;
    10) act xdotool windowactivate "$wid" ;;
    # The map window's Alt+F4 and File > Exit end the program: now and then only.
    11) if [ $((RANDOM % 8)) -eq 0 ]; then act xdotool key --clearmodifiers "$(pick alt+F4 ctrl+e)"; fi ;;
    12) act xdotool key --clearmodifiers "$(pick ctrl+shift+o alt+BackSpace ctrl+shift+z \
        shift+alt+BackSpace F4 ctrl+plus ctrl+equal ctrl+minus ctrl+0 ctrl+9 d a F5 ctrl+d \
        shift+Left alt+Down)" ;;
    # Ctrl+wheel zooms; Delete only where it deletes areas, never in a chooser.
    13) if [ $((RANDOM % 2)) -eq 0 ]; then
        act xdotool mousemove "$px" "$py" keydown ctrl click "$(pick 4 5)" keyup ctrl
    elif [ "$(xdotool getactivewindow getwindowname 2>/dev/null)" = Areas ]; then
        act xdotool key --clearmodifiers Delete
    fi ;;
    esac
}

start

e2e_log "pasting with nothing to paste"
read -r mx my mw mh < <(e2e_geometry "$map")
# Below the splitter (the settings put it at 420 of a client area of about 1000 x 680).
act e2e_click "$map" $((mw / 2)) $((mh - 60))
act xdotool key --clearmodifiers ctrl+v shift+Insert
act e2e_click "$map" $((mw / 2 + 20)) $((mh - 60)) 2
# The chooser shows once the program has taken the pastes.
act xdotool key --clearmodifiers ctrl+o
e2e_until 10 _e2e_chooser_or_end || e2e_fail "no Open Image chooser"
if ! e2e_running; then
    status=0
    wait "$E2E_PID" || status=$?
    crashed "$status"
fi
e2e_key "$(_e2e_find_window "Open Image")" Escape
e2e_window_gone "Open Image"

deadline=$((SECONDS + seconds))
count=0
while [ "$SECONDS" -lt "$deadline" ]; do
    still_running || continue
    random_action
    count=$((count + 1))
done
e2e_log "$count actions"

# Whatever is up, the program still answers: its dialogs close and File > Exit ends it, or,
# with its window out of reach (minimized, say), SIGTERM does.
for _ in $(seq 5); do
    e2e_running || break
    for wid in $(xdotool search --onlyvisible --pid "$E2E_PID" 2>/dev/null); do
        [ "$wid" = "$map" ] || act _e2e_send_delete "$wid"
    done
    act xdotool key --clearmodifiers Escape
    act e2e_key "$map" ctrl+e
    e2e_until 2 _e2e_not_running || true
done
if e2e_running; then
    echo "kill -TERM" >>"$actions"
    kill -TERM "$E2E_PID"
fi
status=0
e2e_wait_exit 20 || status=$?
[ "$status" -eq 0 ] || crashed "$status"
e2e_log "passed"
