#!/usr/bin/env bash
# The .deb that cpack builds: its dependencies come from dpkg-shlibdeps, and the program
# unpacked from it (dpkg-deb -x) starts and keeps its settings in the per-user config folder,
# even when run as root, never beside itself in usr/bin; --version answers without a display.
# Usage: deb.sh <build folder>
set -euo pipefail
build=$(cd "$1" && pwd)
tmp=$(mktemp -d "${TMPDIR:-/tmp}/plindar-deb.XXXXXX")
pid=""
cleanup() {
    [ -z "$pid" ] || { kill "$pid" && wait "$pid"; } 2>/dev/null || true
    rm -rf "$tmp"
}
trap cleanup EXIT
fail() {
    echo "FAIL: $*" >&2
    [ ! -s "$tmp/program.log" ] || cat "$tmp/program.log" >&2
    exit 1
}

cpack -G DEB --config "$build/CPackConfig.cmake" -B "$tmp/package" >"$tmp/cpack.log" 2>&1 || {
    cat "$tmp/cpack.log" >&2
    fail "cpack failed"
}
debs=("$tmp"/package/*.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || fail "cpack made no single .deb"
deb=${debs[0]}
depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
for library in libc6 libqt6core6 libqt6gui6 libqt6widgets6; do
    grep -Eq "(^|, )$library( |,|$)" <<<"$depends" || fail "no dependency on $library"
done

dpkg-deb -x "$deb" "$tmp/root"
program=$tmp/root/usr/bin/plindar-maker
[ -x "$program" ] || fail "no usr/bin/plindar-maker in the package"
[ -n "$(find "$tmp/root/usr/share/applications" -name '*.desktop')" ] ||
    fail "no desktop entry in the package"

version=$(env -u DISPLAY -u QT_QPA_PLATFORM HOME=$tmp/home XDG_CONFIG_HOME=$tmp/config \
    "$program" --version) || fail "the installed program's --version failed"
grep -q "^plindar-maker [0-9]" <<<"$version" || fail "unexpected --version output: $version"

mkdir -p "$tmp/home" "$tmp/runtime"
chmod 700 "$tmp/runtime"
HOME=$tmp/home XDG_CONFIG_HOME=$tmp/config XDG_DATA_HOME=$tmp/data XDG_CACHE_HOME=$tmp/cache \
    XDG_RUNTIME_DIR=$tmp/runtime QT_QPA_PLATFORM=offscreen "$program" >"$tmp/program.log" 2>&1 &
pid=$!
ini=$tmp/config/plindar-maker/mapconfig.ini
# The map window stores its placement as soon as it is laid out.
deadline=$((SECONDS + 30))
until grep -qs '^\[frmMappos\]' "$ini"; do
    kill -0 "$pid" 2>/dev/null || fail "the installed program ended"
    [ "$SECONDS" -lt "$deadline" ] || fail "no settings written to $ini"
    sleep 0.05
done
[ ! -e "$tmp/root/usr/bin/mapconfig.ini" ] || fail "settings written beside the installed program"
