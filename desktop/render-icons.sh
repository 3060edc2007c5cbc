#!/usr/bin/env bash
# Renders the program's PNG icons from the SVG (rsvg-convert, Debian package librsvg2-bin).
# Run it after changing icons/org.example.PlindarMaker.svg and commit the PNGs it writes.
set -euo pipefail
cd "$(dirname "$0")/icons"
for size in 16 32 48 64 128 256; do
    mkdir -p "${size}x${size}"
    rsvg-convert -w "$size" -h "$size" org.example.PlindarMaker.svg \
        -o "${size}x${size}/org.example.PlindarMaker.png"
done
