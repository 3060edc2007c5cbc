#!/usr/bin/env bash
# The .deb as Debian's checkers see it: no error and no warning from lintian, no note at all
# from appstreamcli at its most pedantic; besides, a changelog whose last entry is the
# package's version, an installed binary with no search path of its own, a copyright file
# carrying LICENSE's text, and a manual page naming every option that the program's usage
# lists. Exits 77 (skipped) when lintian or appstreamcli is missing.
# Usage: lint.sh <build folder> <application id> <source folder>
set -euo pipefail
build=$(cd "$1" && pwd) id=$2 source=$3
tmp=$(mktemp -d "${TMPDIR:-/tmp}/plindar-lint.XXXXXX")
trap 'rm -rf "$tmp"' EXIT
fail() {
    echo "FAIL: $*" >&2
    exit 1
}
for tool in lintian appstreamcli; do
    command -v "$tool" >/dev/null || {
        echo "$tool is not installed" >&2
        exit 77
    }
done

cpack -G DEB --config "$build/CPackConfig.cmake" -B "$tmp/package" >"$tmp/cpack.log" 2>&1 || {
    cat "$tmp/cpack.log" >&2
    fail "cpack failed"
}
debs=("$tmp"/package/*.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || fail "cpack made no single .deb"

# lintian warns on stderr when run as root; only its tags count.
lintian --fail-on none --info --pedantic "${debs[0]}" >"$tmp/lintian.log" 2>/dev/null ||
    fail "lintian could not check the package"
cat "$tmp/lintian.log"
! grep -Eq '^[EW]: ' "$tmp/lintian.log" || fail "lintian reports errors or warnings"

dpkg-deb -x "${debs[0]}" "$tmp/root"
cd "$tmp/root/usr"
version=$(dpkg-deb -f "${debs[0]}" Version)
zcat share/doc/plindar-maker/changelog.Debian.gz | head -1 | grep -qF "plindar-maker ($version) " ||
    fail "the changelog's last entry is not for version $version"
metainfo=share/metainfo/$id.metainfo.xml
appstreamcli validate --pedantic --no-net --explain "$metainfo" >"$tmp/appstream.log" 2>&1 || {
    cat "$tmp/appstream.log" >&2
    fail "appstreamcli validate failed"
}
! grep -Eq '^[EWIP]: ' "$tmp/appstream.log" || {
    cat "$tmp/appstream.log" >&2
    fail "appstreamcli has notes on the AppStream data"
}

! readelf -d bin/plindar-maker | grep -Eq 'RPATH|RUNPATH' || fail "the binary keeps a search path"

python3 - "$source/LICENSE" share/doc/plindar-maker/copyright <<'PY' ||
import re, sys
licence = open(sys.argv[1]).read()
text = open(sys.argv[2]).read()
paragraphs = re.findall(r"^License: Expat\n((?: .*\n?)+)", text, re.M)
body = "\n".join(line[1:] if line != " ." else "" for line in paragraphs[0].splitlines()) if paragraphs else ""
if not text.startswith("Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/"):
    sys.exit("not in the machine-readable format")
if body.strip() not in licence or "Permission is hereby granted" not in body:
    sys.exit("the licence text differs from LICENSE")
PY
    fail "the copyright file does not carry LICENSE"

help=$(env -u DISPLAY HOME="$tmp/home" XDG_CONFIG_HOME="$tmp/config" XDG_DATA_HOME="$tmp/data" \
    XDG_CACHE_HOME="$tmp/cache" bin/plindar-maker --help) || fail "--help failed"
manual=$(zcat share/man/man1/plindar-maker.1.gz)
options=$(grep -oE '^ +(-[a-zA-Z], )?--[a-z-]+' <<<"$help" | grep -oE -- '--[a-z-]+$')
[ -n "$options" ] || fail "no options found in the usage:"$'\n'"$help"
for option in $options; do
    grep -qF -- "${option//-/\\-}" <<<"$manual" || fail "the manual page does not name $option"
done
echo "the manual page names every option: $(echo $options)"
