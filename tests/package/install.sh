#!/usr/bin/env bash
# cmake --install into a temporary prefix: the exact file list, icons of the sizes their
# folders name, and the desktop entry and AppStream data checked by the tools made for them.
# Exits 77 (skipped) after the other checks when a validator is not installed.
# Usage: install.sh <build folder> <application id> <version>
set -euo pipefail
build=$1 id=$2 version=$3
tmp=$(mktemp -d "${TMPDIR:-/tmp}/plindar-install.XXXXXX")
trap 'rm -rf "$tmp"' EXIT
fail() {
    echo "FAIL: $*" >&2
    exit 1
}

cmake --install "$build" --prefix "$tmp/prefix" >"$tmp/install.log" || {
    cat "$tmp/install.log" >&2
    fail "cmake --install failed"
}
cd "$tmp/prefix"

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
