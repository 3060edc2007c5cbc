#!/usr/bin/env bash
# The README's Install roads, word for word, on a copy of the source tree as a fresh clone has
# it: the program target alone, then cmake --install into ~/.local and, as sudo does, into
# /usr/local (under DESTDIR here), then cpack, which makes the package the README names
# without building a test. In the installed tree: the exact file list, icons of the sizes
# their folders name, and the desktop entry and AppStream data checked by the tools made for
# them. Exits 77 (skipped) after the other checks when a validator is not installed.
# Usage: install.sh <source folder> <application id> <version>
set -euo pipefail
source=$1 id=$2 version=$3
tmp=$(mktemp -d "${TMPDIR:-/tmp}/plindar-install.XXXXXX")
trap 'rm -rf "$tmp"' EXIT
fail() {
    echo "FAIL: $*" >&2
    exit 1
}

build_road='cmake -S . -B build -DPLINDAR_BENCHMARKS=OFF && cmake --build build --target plindar-maker'
user_road='cmake --install build --prefix ~/.local'
system_road='cmake --install build'
package_road='cd build && cpack -G DEB'
deb=plindar-maker_$version-1_amd64.deb
for command in "$build_road" "sudo $system_road" "$user_road" "$package_road && sudo apt install ./$deb"; do
    grep -qF -- "$command" "$source/README.md" || fail "README.md no longer says: $command"
done

# Every build folder holds a CMakeCache.txt; none of them is part of the tree.
mkdir "$tmp/tree" "$tmp/home"
tar -C "$source" --exclude-vcs --exclude-tag-all=CMakeCache.txt -cf - . | tar -C "$tmp/tree" -xf -
cd "$tmp/tree"
export HOME=$tmp/home
road() { # road <command>: runs it as the README gives it, failing the test with its output
    (eval "$1") >"$tmp/road.log" 2>&1 || {
        cat "$tmp/road.log" >&2
        fail "$1"
    }
}
road "$build_road"
road "$user_road"
(export DESTDIR=$tmp/root && road "$system_road")
road "$package_road"
[ -f "build/plindar-maker_$version-1_$(dpkg --print-architecture).deb" ] ||
    fail "cpack made no $deb: $(ls build/*.deb 2>/dev/null)"
built=$(find build/tests -type f -executable)
[ -z "$built" ] || fail "the package road built the tests:"$'\n'"$built"

[ "$(find "$tmp/root/usr/local" -printf '%P %m\n' | sort)" = "$(find ~/.local -printf '%P %m\n' | sort)" ] ||
    fail "cmake --install puts other files into /usr/local than into ~/.local"
cd ~/.local

expected="bin/plindar-maker
share/applications/$id.desktop
share/doc/plindar-maker/copyright
share/man/man1/plindar-maker.1.gz"
for size in 16 32 48 64 128 256; do
    expected+=$'\n'"share/icons/hicolor/${size}x${size}/apps/$id.png"
done
expected+=$'\n'"share/icons/hicolor/scalable/apps/$id.svg
share/metainfo/$id.metainfo.xml"
actual=$(find . -type f -printf '%P\n' | sort)
[ "$actual" = "$(sort <<<"$expected")" ] ||
    fail "installed files differ:"$'\n'"$(diff <(sort <<<"$expected") <(echo "$actual"))"
[ -x bin/plindar-maker ] || fail "the program is not executable"

python3 - "$id" <<'EOF2' || fail "an icon does not have the size of its folder"
import struct, sys
for size in (16, 32, 48, 64, 128, 256):
    with open(f"share/icons/hicolor/{size}x{size}/apps/{sys.argv[1]}.png", "rb") as png:
        head = png.read(24)
    if head[:8] != b"\x89PNG\r\n\x1a\n" or struct.unpack(">II", head[16:24]) != (size, size):
        sys.exit(f"{size}x{size}: {struct.unpack('>II', head[16:24])}")
EOF2

entry=share/applications/$id.desktop
grep -qx "Icon=$id" "$entry" || fail "the desktop entry names another icon"
grep -qx "Exec=plindar-maker %f" "$entry" || fail "the desktop entry starts another program"
grep -q "<release version=\"$version\"" "share/metainfo/$id.metainfo.xml" ||
    fail "the AppStream data has no release $version"

skipped=0
if command -v desktop-file-validate >/dev/null; then
    desktop-file-validate "$entry" || fail "desktop-file-validate"
else
    echo "desktop-file-validate is not installed (desktop-file-utils)" >&2
    skipped=1
fi
if command -v appstreamcli >/dev/null; then
    appstreamcli validate --no-net --explain "share/metainfo/$id.metainfo.xml" ||
        fail "appstreamcli validate"
else
    echo "appstreamcli is not installed (appstream)" >&2
    skipped=1
fi
[ "$skipped" -eq 0 ] || exit 77
