#!/usr/bin/env bash
# A map is never lost to a crash. The same map is made twice with the mouse and keys: the first
# time it is saved, the second time the program is killed with SIGKILL before any save. The
# next start offers the map back; SIGTERM while it asks ends the program at once and keeps the
# map for the start after; restored and saved, it matches the first save byte for byte.
# Usage: recovery.sh <program>
set -euo pipefail
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/pictures.sh"

e2e_start_x wm
e2e_install "$1"
e2e_wide_map_window
e2e_write_bmp "$E2E_DIR/crash.bmp" 400 300 18 52 86
recovery="$XDG_DATA_HOME/$(basename "$E2E_PROGRAM")"

# Draws an area on picture pixels x1 y1 x2 y2 and names it.
draw_area() {
    e2e_focus "$wid"
    e2e_press_area "$px0" "$py0" "$1" "$2" "$3" "$4"
    e2e_name_area "$5"
}

# The map window's id whatever its title says about unsaved work.
map_window() {
    xdotool search --onlyvisible --name "^$E2E_TITLE" 2>/dev/null | head -n 1
}

# Two areas, one of them reversed, and a line typed into the code pane below the skin code.
make_map() {
    e2e_start
    wid=$(e2e_wait_window "$E2E_TITLE")
    e2e_focus "$wid"
    e2e_open_picture "$wid" crash.bmp "Skinner Jo"
    e2e_focus "$wid"
    read -r px0 py0 < <(e2e_picture_origin "$wid" 400 300 "18 52 86") ||
        e2e_fail "picture not found on the screen"
    draw_area 10 10 60 40 "main"
    draw_area 200 150 100 80 "score box"
    read -r cx cy cw ch < <(e2e_geometry "$wid")
    # The code pane lies below the splitter (at 420 of the client area).
    e2e_click "$wid" 200 $((ch - 60))
    xdotool key --clearmodifiers ctrl+End
    xdotool type --delay 20 "; typed by hand"
}

# The recovery files keep their texts as UTF-16.
has_recovery_with() {
    python3 -c 'import glob, sys
text = sys.argv[1].encode("utf-16-be")
sys.exit(not any(text in open(f, "rb").read() for f in glob.glob(sys.argv[2] + "/*.dat")))' \
        "$1" "$recovery"
}
no_recovery() { ! compgen -G "$recovery/*.dat" >/dev/null; }
title_is() { [ "$(xdotool getwindowname "$wid" 2>/dev/null)" = "$1" ]; }

e2e_log "the map made and saved"
make_map
e2e_until 10 title_is "$E2E_TITLE*" || e2e_fail "the title does not show unsaved work"
e2e_save_as "$wid" "$E2E_DIR/before.txt"
e2e_until 10 title_is "$E2E_TITLE - before.txt" || e2e_fail "the title does not name the saved file"
no_recovery || e2e_fail "a saved map left its recovery file"
e2e_key "$wid" ctrl+e
e2e_wait_exit || e2e_fail "File > Exit did not end the program"

e2e_log "the same map made again, then the program killed"
make_map
# Written after the pause in typing.
e2e_until 10 has_recovery_with "typed by hand" || e2e_fail "no recovery file after typing"
kill -9 "$E2E_PID"
wait "$E2E_PID" 2>/dev/null || true

two_windows() { [ "$(xdotool search --onlyvisible --name "^$E2E_TITLE\$" 2>/dev/null | wc -l)" -ge 2 ]; }

e2e_log "SIGTERM while the next start offers it back"
e2e_start
e2e_until 10 two_windows || e2e_fail "no offer to restore the map"
kill -TERM "$E2E_PID"
status=0
e2e_wait_exit || status=$?
[ "$status" -eq 0 ] || e2e_fail "the program did not end at SIGTERM during the offer (status $status)"
has_recovery_with "typed by hand" || e2e_fail "SIGTERM during the offer lost the recovery file"

e2e_log "the next start offers it back"
e2e_start
e2e_until 10 two_windows || e2e_fail "no offer to restore the map"
question=""
for id in $(xdotool search --onlyvisible --name "^$E2E_TITLE\$"); do
    read -r _ _ w _ < <(e2e_geometry "$id")
    [ "$w" -ge 700 ] || question=$id
done
[ -n "$question" ] || e2e_fail "the offer is not a window of its own"
e2e_focus "$question"
xdotool key --clearmodifiers Return # Yes, the default
e2e_window_gone "$E2E_TITLE"
wid=$(map_window)
e2e_until 10 title_is "$E2E_TITLE*" || e2e_fail "the restored map is not marked unsaved"

e2e_save_as "$wid" "$E2E_DIR/after.txt"
e2e_until 10 cmp -s "$E2E_DIR/before.txt" "$E2E_DIR/after.txt" ||
    e2e_fail "the restored map saves differently: $(cmp "$E2E_DIR/before.txt" "$E2E_DIR/after.txt" 2>&1 || true)
$(od -c "$E2E_DIR/after.txt" 2>/dev/null | head -40)"
e2e_key "$wid" ctrl+e
e2e_wait_exit || e2e_fail "File > Exit did not end the program"
no_recovery || e2e_fail "a clean end left the recovery file"
e2e_log "passed"
