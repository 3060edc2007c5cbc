#!/usr/bin/env bash
# Renders the program's PNG icons from the SVG (rsvg-convert, Debian package librsvg2-bin).
# Run it after changing an SVG in icons/ and commit the PNGs it writes; the 16-pixel one has a
# drawing of its own.
set -euo pipefail
cd "$(dirname "$0")/icons"
for size in 16 32 48 64 128 256; do
    source=org.example.plindarmaker.svg
    [ "$size" -gt 16 ] || source=org.example.plindarmaker-16.svg
    mkdir -p "${size}x${size}"
    rsvg-convert -w "$size" -h "$size" "$source" -o "${size}x${size}/org.example.plindarmaker.png"
done
