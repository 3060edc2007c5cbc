#!/usr/bin/env bash
# clang-tidy by the repository's .clang-tidy over the project's own sources in a build's
# compile_commands.json, the generated moc files left out; fails on any finding.
# Usage: tidy.sh <build folder> [file regex, default every source]; JOBS runs (default nproc).
set -euo pipefail
build=$(realpath "$1")
cd "$(dirname "$0")/../.."
sources="^$PWD/(app|bench|dialogs|document|mapwindow|model|picture|settings|tests|toolkit)/"
exec "${RUN_CLANG_TIDY:-run-clang-tidy}" -p "$build" -j "${JOBS:-$(nproc)}" -quiet \
    "${2:-$sources}"
