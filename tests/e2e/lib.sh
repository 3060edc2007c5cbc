# Helpers for end-to-end scripts: the real program under Xvfb, driven with xdotool.
# Source it from a bash script; everything it starts is stopped when the script exits.
# No fixed sleeps anywhere: every wait polls with a deadline, in seconds; $E2E_WAIT (default
# 60, generous for a machine loaded with parallel tests) is the one to use.
# The program, the window manager and the tools keep their settings, data, caches and history
# in $HOME and the XDG folders, all inside the script's temporary folder.
#
#   e2e_start_x [wm]             start Xvfb on a free display and export DISPLAY; with "wm",
#                                also start openbox (close box, Alt+F4, activation; Alt+F7
#                                moves the active window with the arrow keys, Enter ends)
#   e2e_install <program>        copy the program into a fresh folder $E2E_DIR (so its
#                                mapconfig.ini is private); sets $E2E_PROGRAM, $E2E_INI
#   e2e_start [args...]          start $E2E_PROGRAM in the background with args; sets
#                                $E2E_PID; its output goes to $E2E_DIR/program.log
#   e2e_wait_exit [secs]         wait for $E2E_PID to end; its exit status is the result
#   e2e_running                  true while $E2E_PID runs
#   e2e_until <secs> <cmd...>    run cmd until it succeeds, fail after secs
#   e2e_wait_window <title> [secs]  print the id of the visible window titled exactly title
#   e2e_window_gone <title> [secs]  wait until no visible window has that title
#   e2e_focus <wid>              give the window the input focus and wait until it has it
#   e2e_client_origin <wid>      print "x y": the screen position of the client area's corner
#   e2e_geometry <wid>           print "x y width height" of the client area
#   e2e_frame <wid>              print "x y width height" of the outer frame (the client area
#                                widened by the window manager's frame extents)
#   e2e_stored_frame <window>    print "x y width height": the placement stored for the
#                                window (frmMap, ...) in $E2E_INI, in pixels
#   e2e_wait_placed <wid>        wait until the map window, normal, has stored the frame it
#                                has on the screen: it has taken in where it was put
#   e2e_move_to <wid> <x> <y>    move the pointer to client position x, y of the window
#   e2e_click <wid> <x> <y> [button]  move there and click (button 1 left, 3 right)
#   e2e_key <wid> <keys...>      focus the window and send keys (xdotool key syntax: ctrl+s)
#   e2e_save_as <wid> <file>     File > Save by its key, the file typed over the proposed name
#   e2e_close_window <wid>       ask the window to close as the user does: Alt+F4 under
#                                openbox, otherwise a WM_DELETE_WINDOW message
#   e2e_drop <wid> <x> <y> <file>  drop the file at client position x, y of the window from a
#                                second X client, as a file manager does (XDND); fails when
#                                the window refuses it
#   e2e_ini <section> <key>      print the value stored in $E2E_INI (empty when missing)
#   $E2E_TITLE                   the map window's title with nothing unsaved
#   e2e_fail <message...>        print the message and the program's log, exit 1
#   e2e_log <message...>         print a progress line to stderr
#
# Example:
#   source "$(dirname "$0")/lib.sh"
#   e2e_start_x wm; e2e_install "$1"; e2e_start
#   wid=$(e2e_wait_window "$E2E_TITLE")
#   e2e_close_window "$wid"; e2e_wait_exit || e2e_fail "program failed"

E2E_PIDS=()
E2E_TITLE="Varnok Plindar Maker"
E2E_TMP=$(mktemp -d "${TMPDIR:-/tmp}/plindar-e2e.XXXXXX")
E2E_WAIT=${E2E_WAIT:-60}
export HOME="$E2E_TMP/home"
export XDG_CONFIG_HOME="$HOME/.config" XDG_DATA_HOME="$HOME/.local/share" \
    XDG_CACHE_HOME="$HOME/.cache"
mkdir -p "$XDG_CONFIG_HOME" "$XDG_DATA_HOME" "$XDG_CACHE_HOME"
E2E_WM=""
E2E_WM_PID=""
E2E_DIR=""
E2E_PROGRAM=""
E2E_INI=""
E2E_PID=""
E2E_STATUS=""

e2e_cleanup() {
    local pid
    for ((i = ${#E2E_PIDS[@]} - 1; i >= 0; i--)); do
        pid=${E2E_PIDS[i]}
        # A killed process waits with a non-zero status; under set -e that must not end the loop.
        { kill "$pid" && wait "$pid"; } 2>/dev/null || true
    done
    [ -n "${E2E_KEEP:-}" ] || rm -rf "$E2E_TMP"
}
trap e2e_cleanup EXIT

e2e_log() { echo "e2e: $*" >&2; }

e2e_fail() {
    echo "FAIL: $*" >&2
    if [ -n "$E2E_PID" ]; then
        if e2e_running; then
            echo "(the program is still running)" >&2
        elif [ -n "$E2E_STATUS" ]; then
            echo "(the program ended with status $E2E_STATUS)" >&2
        fi
    fi
    if [ -n "$E2E_DIR" ] && [ -s "$E2E_DIR/program.log" ]; then
        echo "--- program output:" >&2
        cat "$E2E_DIR/program.log" >&2
    fi
    exit 1
}

e2e_until() {
    local secs=$1
    shift
    local deadline=$((SECONDS + secs))
    until "$@"; do
        [ "$SECONDS" -lt "$deadline" ] || return 1
        sleep 0.05
    done
}

e2e_start_x() {
    local displayfile="$E2E_TMP/display"
    : >"$displayfile"
    # -displayfd picks a free display and reports it once the server accepts clients.
    # -noreset: by default the server starts afresh whenever its last client leaves (a probe,
    # a program that ends), and turns away whoever connects meanwhile.
    Xvfb -displayfd 3 -noreset -screen 0 1280x800x24 -nolisten tcp 3>"$displayfile" \
        >"$E2E_TMP/xvfb.log" 2>&1 &
    E2E_PIDS+=($!)
    e2e_until "$E2E_WAIT" _e2e_line_written "$displayfile" || e2e_fail "Xvfb did not start"
    export DISPLAY=":$(tr -d '[:space:]' <"$displayfile")"
    unset WAYLAND_DISPLAY
    export QT_QPA_PLATFORM=xcb
    export XDG_RUNTIME_DIR="$E2E_TMP/runtime"
    mkdir -p -m 700 "$XDG_RUNTIME_DIR"
    e2e_log "X server on $DISPLAY"
    # At the first key sent through XTEST the server switches its keyboard to the XTEST device
    # and tells every client that the keyboard changed; openbox then grabs its bindings anew,
    # one by one, and a key that comes meanwhile passes it by (an Alt+F4 reached the program
    # as two plain keys). A first key while no client listens makes that switch beforehand.
    xdotool key shift || e2e_fail "xdotool sent no key to $DISPLAY"
    if [ "${1:-}" = wm ]; then
        local rc="$XDG_CONFIG_HOME/openbox/rc.xml"
        mkdir -p "$(dirname "$rc")"
        sed 's|^<keyboard>$|&\
  <keybind key="A-F7"><action name="Move"/></keybind>|' /etc/xdg/openbox/rc.xml >"$rc"
        grep -q 'key="A-F7"' "$rc" || e2e_fail "no openbox configuration to extend"
        openbox --sm-disable --config-file "$rc" >"$E2E_TMP/openbox.log" 2>&1 &
        E2E_PIDS+=($!)
        E2E_WM=openbox
        E2E_WM_PID=$!
        e2e_until "$E2E_WAIT" _e2e_wm_running ||
            e2e_fail "openbox did not start: $(cat "$E2E_TMP/openbox.log")"
    fi
}

# The window manager manages windows once it has announced itself: the root's
# _NET_SUPPORTING_WM_CHECK names a window that names itself the same way.
# True once the file ends in a newline: a display number read before is perhaps cut short.
_e2e_line_written() { [ -s "$1" ] && [ -z "$(tail -c 1 "$1")" ]; }

_e2e_wm_running() {
    kill -0 "$E2E_WM_PID" 2>/dev/null || e2e_fail "openbox ended: $(cat "$E2E_TMP/openbox.log")"
    local check
    check=$(xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | sed -n 's/.*window id # //p')
    [ -n "$check" ] &&
        [ "$(xprop -id "$check" _NET_SUPPORTING_WM_CHECK 2>/dev/null | sed -n 's/.*window id # //p')" = "$check" ]
}

e2e_install() {
    [ -x "$1" ] || e2e_fail "no program at $1"
    E2E_DIR=$(mktemp -d "$E2E_TMP/app.XXXXXX")
    cp "$1" "$E2E_DIR/"
    E2E_PROGRAM="$E2E_DIR/$(basename "$1")"
    E2E_INI="$E2E_DIR/mapconfig.ini"
}

e2e_start() {
    E2E_STATUS=""
    "$E2E_PROGRAM" "$@" >>"$E2E_DIR/program.log" 2>&1 &
    E2E_PID=$!
    E2E_PIDS+=("$E2E_PID")
}

e2e_running() { kill -0 "$E2E_PID" 2>/dev/null; }

e2e_wait_exit() {
    e2e_until "${1:-$E2E_WAIT}" _e2e_not_running || return 124
    E2E_STATUS=0
    wait "$E2E_PID" || E2E_STATUS=$?
    return "$E2E_STATUS"
}

_e2e_not_running() { ! e2e_running; }

_e2e_find_window() {
    xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n 1
}

_e2e_has_window() { [ -n "$(_e2e_find_window "$1")" ]; }

e2e_wait_window() {
    e2e_until "${2:-$E2E_WAIT}" _e2e_has_window "$1" || e2e_fail "no window \"$1\""
    _e2e_find_window "$1"
}

e2e_window_gone() {
    e2e_until "${2:-$E2E_WAIT}" _e2e_no_window "$1" || e2e_fail "window \"$1\" still there"
}

_e2e_no_window() { ! _e2e_has_window "$1"; }

_e2e_has_focus() { [ "$(xdotool getwindowfocus 2>/dev/null)" = "$1" ]; }

e2e_focus() {
    if [ -n "$E2E_WM" ]; then
        xdotool windowactivate --sync "$1" >/dev/null 2>&1
    fi
    xdotool windowfocus --sync "$1" >/dev/null 2>&1
    e2e_until "$E2E_WAIT" _e2e_has_focus "$1" || e2e_fail "window $1 did not get the focus"
}

e2e_geometry() {
    xwininfo -id "$1" | awk '
        /Absolute upper-left X/ { x = $NF }
        /Absolute upper-left Y/ { y = $NF }
        /Width:/ { w = $NF }
        /Height:/ { h = $NF }
        END { print x, y, w, h }'
}

e2e_frame() {
    local x y w h l r t b
    read -r x y w h < <(e2e_geometry "$1")
    IFS=', ' read -r l r t b < <(xprop -id "$1" _NET_FRAME_EXTENTS | sed -n 's/.*= //p')
    echo "$((x - ${l:-0})) $((y - ${t:-0})) $((w + ${l:-0} + ${r:-0})) $((h + ${t:-0} + ${b:-0}))"
}

# Placements are stored in twips, 15 to the pixel at the X server's 96 dots per inch.
e2e_stored_frame() {
    local key values=()
    for key in left top width height; do
        values+=($(($(e2e_ini "$1pos" "$key") / 15)))
    done
    echo "${values[*]}"
}

_e2e_placed() {
    [ "$(e2e_ini frmMappos windowstate)" = 0 ] && [ "$(e2e_stored_frame frmMap)" = "$(e2e_frame "$1")" ]
}

e2e_wait_placed() {
    e2e_until "$E2E_WAIT" _e2e_placed "$1" || e2e_fail "the map window stored" \
        "$(e2e_stored_frame frmMap) (state $(e2e_ini frmMappos windowstate)), its frame is $(e2e_frame "$1")"
}

e2e_client_origin() {
    local x y w h
    read -r x y w h < <(e2e_geometry "$1")
    echo "$x $y"
}

e2e_move_to() {
    local ox oy
    read -r ox oy < <(e2e_client_origin "$1")
    xdotool mousemove --sync $((ox + $2)) $((oy + $3))
}

e2e_click() {
    e2e_move_to "$1" "$2" "$3"
    xdotool click "${4:-1}"
}

e2e_key() {
    local wid=$1
    shift
    e2e_focus "$wid"
    xdotool key --clearmodifiers "$@"
}

e2e_save_as() {
    local saver
    e2e_key "$1" ctrl+s
    saver=$(e2e_wait_window "Save As")
    e2e_focus "$saver"
    xdotool type --delay 20 "$2"
    xdotool key --clearmodifiers Tab Return
    e2e_window_gone "Save As"
}

e2e_close_window() {
    if [ -n "$E2E_WM" ]; then
        e2e_key "$1" alt+F4
    else
        _e2e_send_delete "$1"
    fi
}

# WM_DELETE_WINDOW, as a window manager sends it for the close box; through libX11 by ctypes,
# since no command-line tool here sends client messages.
_e2e_send_delete() {
    python3 - "$1" <<'EOF' || e2e_fail "could not send WM_DELETE_WINDOW"
import ctypes, sys
x = ctypes.cdll.LoadLibrary("libX11.so.6")
x.XOpenDisplay.restype = ctypes.c_void_p
x.XOpenDisplay.argtypes = [ctypes.c_char_p]
x.XInternAtom.restype = ctypes.c_ulong
x.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
x.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long,
                         ctypes.c_void_p]
x.XFlush.argtypes = [ctypes.c_void_p]
x.XCloseDisplay.argtypes = [ctypes.c_void_p]

class ClientMessage(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong),
                ("send_event", ctypes.c_int), ("display", ctypes.c_void_p),
                ("window", ctypes.c_ulong), ("message_type", ctypes.c_ulong),
                ("format", ctypes.c_int), ("data", ctypes.c_long * 5)]

class Event(ctypes.Union):
    _fields_ = [("xclient", ClientMessage), ("pad", ctypes.c_long * 24)]

display = x.XOpenDisplay(None)
if not display:
    sys.exit(1)
window = int(sys.argv[1], 0)
event = Event()
event.xclient.type = 33  # ClientMessage
event.xclient.window = window
event.xclient.message_type = x.XInternAtom(display, b"WM_PROTOCOLS", 0)
event.xclient.format = 32
event.xclient.data[0] = x.XInternAtom(display, b"WM_DELETE_WINDOW", 0)
ok = x.XSendEvent(display, window, 0, 0, ctypes.byref(event))
x.XFlush(display)
x.XCloseDisplay(display)
sys.exit(0 if ok else 1)
EOF
}

e2e_drop() {
    local ox oy
    read -r ox oy < <(e2e_client_origin "$1")
    python3 "$(dirname "${BASH_SOURCE[0]}")/xdnd_drop.py" "$1" $((ox + $2)) $((oy + $3)) "$4" ||
        e2e_fail "the drop of $4 was not taken"
}

e2e_ini() {
    [ -f "$E2E_INI" ] || return 0
    awk -v section="$1" -v key="$2" '
        BEGIN { section = tolower(section); key = tolower(key) }
        { sub(/\r$/, "") }
        /^\[.*\]$/ { current = tolower(substr($0, 2, length($0) - 2)); next }
        current == section {
            eq = index($0, "=")
            if (eq > 0 && tolower(substr($0, 1, eq - 1)) == key) { print substr($0, eq + 1); exit }
        }' "$E2E_INI"
}
