#!/usr/bin/env bash
# CPU per pointer move while an area is drawn over 60 areas: the real program under Xvfb (no
# window manager), real moves sent with xdotool, against the floor window showing the same
# picture. Program and X server CPU come from /proc/PID/stat (utime + stime), read once both
# have gone idle, before and after the moves. Rounds alternate program and floor; the table
# shows medians, and the goals as ratios.
# Usage: pointer_moves.sh <program> <floor window> <pattern writer>
# Environment: BENCH_MOVES (1000), BENCH_ROUNDS (5), BENCH_SIDES ("600 6000"); BENCH_SCALE (1),
# a whole QT_SCALE_FACTOR for the program and the floors, on a screen as many times larger;
# BENCH_PERF, a folder: each pass over the program and the paint floor is also recorded there
# with perf (linux-perf); BENCH_PACES ("25 8 burst"); BENCH_GESTURE, what the program does on
# the moves: band (a 61st area drawn), drag (one area dragged with the Adjust tool), hover
# (the Draw tool over the areas, their name label) or hover-none (the same over the picture
# right of them, wider than the pane: 6000 only). The floors always take the band's path.
# BENCH_LATENCY ("25 8"; empty for none), the paces at which the band's pointer motion to
# pixels is also timed, by latency_probe.py, for the program and the paint floor (band only).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
# A folder of its own: end-to-end runs beside this one tidy up after themselves in the usual place.
bench_tmp=$(mktemp -d "${TMPDIR:-/tmp}/plindar-bench.XXXXXX")
export TMPDIR=$bench_tmp
source "$here/../../tests/e2e/lib.sh"
source "$here/../../tests/e2e/pictures.sh"
trap 'e2e_cleanup; [ -n "${E2E_KEEP:-}" ] || rm -rf "$bench_tmp"' EXIT

program=$1
floor=$2
pattern=$3
moves=${BENCH_MOVES:-1000}
rounds=${BENCH_ROUNDS:-5}
sides=${BENCH_SIDES:-600 6000}
scale=${BENCH_SCALE:-1}
paces=${BENCH_PACES:-25 8 burst}
gesture=${BENCH_GESTURE:-band}
latency_paces=${BENCH_LATENCY-25 8}
[ "$gesture" = band ] || latency_paces=""
# The path's start and the columns it bounces between, in picture pixels; drag starts inside
# the area at 302..342 x 297..357, hover-none bounces right of the areas, which end at 574.
case $gesture in
band | hover) start_x=300 start_y=300 left=40 right=560 ;;
drag) start_x=322 start_y=327 left=40 right=560 ;;
hover-none) start_x=860 start_y=300 left=600 right=1120 ;;
*) echo "BENCH_GESTURE: band, drag, hover or hover-none, not $gesture" >&2 && exit 2 ;;
esac
export QT_SCALE_FACTOR=$scale
title="Varnok Plindar Maker"
menu_bar=24
tick_ms=$(awk -v hz="$(getconf CLK_TCK)" 'BEGIN { print 1000 / hz }')

for d in config data cache runtime; do mkdir -p -m 700 "$E2E_TMP/$d"; done
export XDG_CONFIG_HOME=$E2E_TMP/config XDG_DATA_HOME=$E2E_TMP/data XDG_CACHE_HOME=$E2E_TMP/cache
export XDG_RUNTIME_DIR=$E2E_TMP/runtime QT_QPA_PLATFORM=xcb
unset WAYLAND_DISPLAY

Xvfb -displayfd 3 -screen 0 $((1280 * scale))x$((1024 * scale))x24 -nolisten tcp \
    3>"$E2E_TMP/display" >"$E2E_TMP/xvfb.log" 2>&1 &
xserver=$!
E2E_PIDS+=("$xserver")
e2e_until 10 test -s "$E2E_TMP/display" || e2e_fail "Xvfb did not start"
export DISPLAY=":$(tr -d '[:space:]' <"$E2E_TMP/display")"
e2e_log "X server on $DISPLAY at scale $scale"

cpu() { awk '{ print $14 + $15 }' "/proc/$1/stat"; } # after "(comm)", which has no spaces here

# Both processes idle: no CPU tick for half a second.
_idle_state=""
_same_cpu() {
    local now
    now="$(cpu "$1") $(cpu "$xserver")"
    [ "$now" = "$_idle_state" ] && return 0
    _idle_state=$now
    sleep 0.25
    return 1
}
wait_idle() {
    _idle_state=""
    e2e_until 30 _same_cpu "$1" || e2e_fail "process $1 did not go idle"
}

# The path: bouncing inside picture pixels 40..560 so the band grows and shrinks around the
# first corner at 300, 300; with the origin of the picture on the screen, and the start and
# columns of the gesture for the program.
path_commands() { # path_commands <x0> <y0> <pause or empty> [start x] [start y] [left] [right]
    awk -v n="$moves" -v x0="$1" -v y0="$2" -v pause="$3" -v s="$scale" -v x="${4:-300}" \
        -v y="${5:-300}" -v left="${6:-40}" -v right="${7:-560}" 'BEGIN {
        dx = 7; dy = 5
        for (i = 0; i < n; i++) {
            x += dx; y += dy
            if (x < left || x > right) { dx = -dx; x += 2 * dx }
            if (y < 40 || y > 560) { dy = -dy; y += 2 * dy }
            printf " mousemove %d %d", x0 + s * x, y0 + s * y
            if (pause != "") printf " sleep %s", pause
        }
    }'
}

# CPU ticks of the process and of the X server for one pass of the moves over a window.
measure() { # measure <pid> <wid> <x0> <y0> <pause> [perf output]
    local path=() sx=300 sy=300
    if [ "$1" = "$program_pid" ]; then
        path=("$start_x" "$start_y" "$left" "$right")
        sx=$start_x sy=$start_y
    fi
    xdotool windowraise "$2" >/dev/null 2>&1
    e2e_focus "$2"
    xdotool mousemove $(($3 + sx * scale)) $(($4 + (sy + 1) * scale))
    if [ "$1" = "$program_pid" ] && [ "$gesture" = drag ]; then
        xdotool mousemove --sync $(($3 + sx * scale)) $(($4 + sy * scale)) mousedown 1
    fi
    wait_idle "$1"
    local p0 x0 p1 x1 perf=""
    if [ -n "${6:-}" ]; then
        perf record -q -F 2000 --call-graph dwarf,16384 -p "$1" -o "$6" >/dev/null 2>&1 &
        perf=$!
        sleep 1 # perf attaches
    fi
    p0=$(cpu "$1")
    x0=$(cpu "$xserver")
    # shellcheck disable=SC2046 # the commands are words on purpose
    xdotool $(path_commands "$3" "$4" "$5" "${path[@]}")
    wait_idle "$1"
    p1=$(cpu "$1")
    x1=$(cpu "$xserver")
    if [ "$1" = "$program_pid" ] && [ "$gesture" = drag ]; then
        # Released where it was pressed, the area is back in its place for the next round.
        xdotool mousemove --sync $(($3 + sx * scale)) $(($4 + sy * scale)) mouseup 1
        wait_idle "$1"
    fi
    if [ -n "$perf" ]; then
        kill -INT "$perf"
        wait "$perf" || true
    fi
    echo "$((p1 - p0)) $((x1 - x0))"
}

# Pointer motion to pixels over a window, in ms: "median p95 max unseen".
latency() { # latency <pid> <wid> <x0> <y0> <pace>
    xdotool windowraise "$2" >/dev/null 2>&1
    e2e_focus "$2"
    xdotool mousemove $(($3 + 300 * scale)) $(($4 + 301 * scale))
    wait_idle "$1"
    python3 "$here/latency_probe.py" "$2" "$3" "$4" "$5" "$moves" "$scale"
}

# The program with the picture open, 60 areas drawn with real presses and then, for the band,
# a 61st begun, for the drag, the Adjust tool chosen from the Edit menu.
# Sets program_pid, program_wid and the picture's screen origin px0, py0.
start_program() { # start_program <picture file name in the program's folder>
    cat >"$E2E_INI" <<'INI'
[form]
VERTICAL=False
TOOLBAR=False
STATUSBAR=True
SPLITH=780
[frmMappos]
WINDOWSTATE=0
LEFT=0
TOP=0
WIDTH=18000
HEIGHT=13500
INI
    e2e_start
    program_pid=$E2E_PID
    program_wid=$(e2e_wait_window "$title")
    e2e_focus "$program_wid"
    e2e_open_picture "$program_wid" "$1" "Bench"
    e2e_focus "$program_wid"
    # The picture sits inside the pane's one-pixel border, right below the menu bar; the path
    # keeps 40 pixels from the picture's edges, so the menu bar's height need not be exact.
    local cx cy
    read -r cx cy < <(e2e_client_origin "$program_wid")
    px0=$((cx + scale))
    py0=$((cy + (menu_bar + 1) * scale))
    local n x y
    for ((n = 0; n < 60; n++)); do
        x=$(((12 + 58 * (n % 10)) * scale))
        y=$(((12 + 95 * (n / 10)) * scale))
        xdotool mousemove --sync $((px0 + x)) $((py0 + y)) click 1
        xdotool mousemove --sync $((px0 + x + 20 * scale)) $((py0 + y + 30 * scale))
        xdotool mousemove --sync $((px0 + x + 40 * scale)) $((py0 + y + 60 * scale)) click 1
        e2e_focus "$(e2e_wait_window "New Area")"
        xdotool key --clearmodifiers Return
        e2e_window_gone "New Area"
        e2e_focus "$program_wid"
    done
    case $gesture in
    band) xdotool mousemove --sync $((px0 + 300 * scale)) $((py0 + 300 * scale)) click 1 ;;
    drag) xdotool key --clearmodifiers alt+e j ;;
    esac
}

median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
per_move() { awk -v t="$1" -v ms="$tick_ms" -v n="$moves" 'BEGIN { printf "%.3f", t * ms / n }'; }

results=$E2E_TMP/results
latencies=$E2E_TMP/latencies
: >"$results"
: >"$latencies"
for side in $sides; do
    if [ "$gesture" = hover-none ] && [ "$side" -lt 1200 ]; then
        e2e_fail "hover-none needs a picture larger than the pane, not $side"
    fi
    e2e_install "$program"
    "$pattern" "$E2E_DIR/pattern$side.jpg" "$side" || e2e_fail "could not write the picture"
    e2e_log "$side x $side: 60 areas"
    start_program "pattern$side.jpg"
    "$floor" "$E2E_DIR/pattern$side.jpg" >"$E2E_TMP/floor.log" 2>&1 &
    floor_pid=$!
    E2E_PIDS+=("$floor_pid")
    floor_wid=$(e2e_wait_window "Pointer floor" 30)
    read -r fx fy < <(e2e_client_origin "$floor_wid")
    "$floor" --repaint "$E2E_DIR/pattern$side.jpg" >"$E2E_TMP/paint.log" 2>&1 &
    paint_pid=$!
    E2E_PIDS+=("$paint_pid")
    paint_wid=$(e2e_wait_window "Pointer paint floor" 30)
    read -r rx ry < <(e2e_client_origin "$paint_wid")
    for ((r = 1; r <= rounds; r++)); do
        for pace in $paces; do
            pause=""
            [ "$pace" = burst ] || pause=0.0$(printf '%02d' "$pace")
            record=""
            [ -z "${BENCH_PERF:-}" ] || record=$BENCH_PERF/program-$side-$pace-$r.data
            read -r pp px < <(measure "$program_pid" "$program_wid" "$px0" "$py0" "$pause" \
                "$record")
            read -r fp fx_ < <(measure "$floor_pid" "$floor_wid" "$((fx + scale))" \
                "$((fy + (menu_bar + 1) * scale))" "$pause")
            read -r rp rx_ < <(measure "$paint_pid" "$paint_wid" "$((rx + scale))" \
                "$((ry + (menu_bar + 1) * scale))" "$pause" \
                "${record:+$BENCH_PERF/paint-$side-$pace-$r.data}")
            echo "$side $pace $pp $px $fp $fx_ $rp $rx_" >>"$results"
            e2e_log "$side $pace round $r: program $pp/$px ticks, floor $fp/$fx_, paint floor $rp/$rx_"
        done
    done
    for ((r = 1; r <= rounds; r++)); do
        for pace in $latency_paces; do
            read -r pm p95 pmax pu < <(latency "$program_pid" "$program_wid" "$px0" "$py0" "$pace")
            read -r fm f95 fmax fu < <(latency "$paint_pid" "$paint_wid" "$((rx + scale))" \
                "$((ry + (menu_bar + 1) * scale))" "$pace")
            echo "$side $pace $pm $p95 $fm $f95" >>"$latencies"
            e2e_log "$side $pace latency round $r: program median $pm p95 $p95 max $pmax" \
                "unseen $pu, paint floor median $fm p95 $f95 max $fmax unseen $fu"
        done
    done
    kill "$paint_pid" "$floor_pid" "$program_pid"
    # Gone before the next picture's program starts: its window has the same title.
    wait "$paint_pid" "$floor_pid" "$program_pid" 2>/dev/null || true
done

# The table: medians per picture and pace, CPU per move in ms, and the goals as ratios.
summary() { # summary <side> <pace>: "program xserver floor floor_xserver paint paint_xserver"
    local column values=()
    for column in 3 4 5 6 7 8; do
        values+=("$(awk -v s="$1" -v p="$2" -v c="$column" '$1 == s && $2 == p { print $c }' \
            "$results" | median)")
    done
    local value
    for value in "${values[@]}"; do printf '%s ' "$(per_move "$value")"; done
    echo
}
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", (b > 0 ? a / b : 0) }'; }
echo
echo "Pointer moves: $moves per pass, medians of $rounds alternating rounds, CPU ms per move," \
    "at scale $scale"
[ "$gesture" = band ] || echo "The program: $gesture; the floors: band's path"
format='%-6s %-6s %8s %8s %6s %8s %6s %8s %8s %6s\n'
# shellcheck disable=SC2059 # one format for every row
printf "$format" picture pace program floor ratio paint ratio "X prog" "X floor" ratio
for side in $sides; do
    for pace in $paces; do
        read -r p x f fx r _ < <(summary "$side" "$pace")
        # shellcheck disable=SC2059
        printf "$format" "$side" "$pace" "$p" "$f" "$(ratio "$p" "$f")" "$r" "$(ratio "$p" "$r")" \
            "$x" "$fx" "$(ratio "$x" "$fx")"
    done
done
first=${sides%% *}
last=${sides##* }
if [ "$first" != "$last" ]; then
    for pace in $paces; do
        read -r p1 x1 _ < <(summary "$first" "$pace")
        read -r p2 x2 _ < <(summary "$last" "$pace")
        printf '%s/%s at %-5s program %s, X server %s\n' "$last" "$first" "$pace" \
            "$(ratio "$p2" "$p1")" "$(ratio "$x2" "$x1")"
    done
fi
if [ -n "$latency_paces" ]; then
    echo "Pointer motion to pixels, ms, medians of $rounds rounds (a frame: 16.7 ms at 60 Hz)"
    printf '%-6s %-6s %10s %10s %10s %10s\n' picture pace "program" "p95" "paint" "p95"
    for side in $sides; do
        for pace in $latency_paces; do
            values=()
            for column in 3 4 5 6; do
                values+=("$(awk -v s="$side" -v p="$pace" -v c="$column" \
                    '$1 == s && $2 == p { print $c }' "$latencies" | median)")
            done
            printf '%-6s %-6s %10s %10s %10s %10s\n' "$side" "$pace" "${values[@]}"
        done
    done
fi
echo "Goals: program and X server within 2 x the floor at 25 and 8 ms; $last within 1.2 x $first;"
echo "the program at BENCH_SCALE=2 within 1.3 x itself at 1."
echo "paint: the floor window repainting the one pixel under the pointer on every move."
