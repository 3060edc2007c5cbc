#!/usr/bin/env bash
# SIGTERM, as a logout or a shutdown sends it, runs the close writes of the close box: the
# orientation and the strips switched since the start and the placement are in the settings
# afterwards, and the program ends normally. Also while the file chooser is up.
# Usage: session_end.sh <program>
set -euo pipefail
source "$(dirname "$0")/lib.sh"

title="Varnok Plindar Maker"
export XDG_CONFIG_HOME="$E2E_TMP/config" XDG_DATA_HOME="$E2E_TMP/data"
export XDG_CACHE_HOME="$E2E_TMP/cache"
e2e_start_x wm
e2e_install "$1"

terminate() {
    kill -TERM "$E2E_PID"
    local status=0
    e2e_wait_exit || status=$?
    [ "$status" -eq 0 ] || e2e_fail "the program ended with status $status at SIGTERM"
}

e2e_log "SIGTERM in portrait with the status strip"
e2e_start
map=$(e2e_wait_window "$title")
e2e_key "$map" ctrl+l ctrl+z
# The move is stored at once; the orientation and the strip only by the close writes.
e2e_until 10 test -n "$(e2e_ini frmMappos left)" || e2e_fail "no placement stored"
rm "$E2E_INI"
terminate
[ "$(e2e_ini form vertical)" = True ] || e2e_fail "the orientation was not stored"
[ "$(e2e_ini form statusbar)" = True ] || e2e_fail "the status strip was not stored"
[ "$(e2e_ini frmMappos windowstate)" = 0 ] || e2e_fail "the placement was not stored"
[ -n "$(e2e_ini form splitv)" ] || e2e_fail "the splitter was not stored"

e2e_log "SIGTERM while the Open chooser is up"
e2e_start
map=$(e2e_wait_window "$title")
e2e_key "$map" ctrl+l
e2e_key "$map" ctrl+o
e2e_wait_window "Open Image" >/dev/null
terminate
[ "$(e2e_ini form vertical)" = False ] || e2e_fail "the orientation was not stored"
e2e_log "passed"
