#!/usr/bin/env bash
# A logout through the session manager, and SIGTERM as a shutdown sends it, run the close
# writes of the close box: the orientation and the strips switched since the start and the
# placement are in the settings afterwards, and the program ends normally. SIGTERM also while
# the file chooser is up.
# Usage: session_end.sh <program>
set -euo pipefail
source "$(dirname "$0")/lib.sh"

e2e_start_x wm
e2e_install "$1"

ended() {
    local status=0
    e2e_wait_exit || status=$?
    [ "$status" -eq 0 ] || e2e_fail "the program ended with status $status at $1"
}

# Keys are taken in order: once the chooser that Ctrl+O opens is up, the keys before it have
# been handled.
handled() {
    e2e_key "$map" ctrl+o
    e2e_key "$(e2e_wait_window "Open Image")" Escape
    e2e_window_gone "Open Image"
}

terminate() {
    kill -TERM "$E2E_PID"
    ended SIGTERM
}

e2e_log "SIGTERM in landscape without the status strip"
e2e_start
map=$(e2e_wait_window "$E2E_TITLE")
e2e_key "$map" ctrl+l ctrl+z
handled
# The placement is stored at every resize; the orientation and the strip only by the close
# writes.
rm "$E2E_INI"
terminate
[ "$(e2e_ini form vertical)" = False ] || e2e_fail "the orientation was not stored"
[ "$(e2e_ini form statusbar)" = False ] || e2e_fail "the status strip was not stored"
[ "$(e2e_ini frmMappos windowstate)" = 0 ] || e2e_fail "the placement was not stored"
[ -n "$(e2e_ini form splith)" ] || e2e_fail "the splitter was not stored"

e2e_log "SIGTERM while the Open chooser is up"
e2e_start
map=$(e2e_wait_window "$E2E_TITLE")
e2e_key "$map" ctrl+l
e2e_key "$map" ctrl+o
e2e_wait_window "Open Image" >/dev/null
terminate
[ "$(e2e_ini form vertical)" = True ] || e2e_fail "the orientation was not stored"
e2e_log "a logout through the session manager"
python3 "$(dirname "$0")/session_manager.py" "$E2E_TMP/manager" "$E2E_TMP/logout" \
    >"$E2E_TMP/manager.log" 2>&1 &
E2E_PIDS+=($!)
e2e_until 10 test -s "$E2E_TMP/manager" ||
    e2e_fail "no session manager: $(cat "$E2E_TMP/manager.log")"
SESSION_MANAGER=$(cat "$E2E_TMP/manager") e2e_start
map=$(e2e_wait_window "$E2E_TITLE")
e2e_key "$map" ctrl+p ctrl+z
handled
rm "$E2E_INI"
touch "$E2E_TMP/logout"
ended "the logout"
[ "$(e2e_ini form vertical)" = False ] || e2e_fail "the orientation was not stored at the logout"
[ "$(e2e_ini form statusbar)" = True ] || e2e_fail "the status strip was not stored"
[ "$(e2e_ini frmMappos windowstate)" = 0 ] || e2e_fail "the placement was not stored"
e2e_log "passed"
