#!/usr/bin/env bash
# A map window stored as maximized, under a window manager that maximizes it only after the
# program has asked: it lays out for the maximized client and keeps the stored splitter.
set -euo pipefail
source "$(dirname "$0")/lib.sh"

title="Varnok Plindar Maker"
e2e_start_x wm
e2e_install "$1"
printf '[frmMappos]\nWINDOWSTATE=2\nLEFT=3000\nTOP=3000\nWIDTH=9000\nHEIGHT=6000\n[form]\nSPLITH=500\n' \
    >"$E2E_INI"

_maximized() {
    local state
    state=$(xprop -id "$wid" _NET_WM_STATE)
    [[ $state == *MAXIMIZED_VERT* && $state == *MAXIMIZED_HORZ* ]]
}
_placement() {
    echo "$(e2e_ini frmMappos left) $(e2e_ini frmMappos top)" \
        "$(e2e_ini frmMappos width) $(e2e_ini frmMappos height)"
}

# Laid out for the normal client (600 x 400 frame), the splitter could go no lower than ~300.
e2e_start
wid=$(e2e_wait_window "$title")
e2e_until 10 _maximized || e2e_fail "the window did not come up maximized"
e2e_close_window "$wid"
e2e_wait_exit || e2e_fail "the program did not end after the close"
[ "$(e2e_ini form splith)" = 500 ] || e2e_fail "splith is $(e2e_ini form splith), not 500"
[ "$(e2e_ini frmMappos windowstate)" = 2 ] || e2e_fail "windowstate not stored as 2"
[ "$(_placement)" = "3000 3000 9000 6000" ] || e2e_fail "placement became $(_placement)"

e2e_log "passed"
