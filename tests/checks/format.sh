#!/usr/bin/env bash
# Formats the tracked C++ files by the repository's .clang-format, in place; with --check it
# changes nothing and fails on the first file that differs, naming the lines.
# CLANG_FORMAT names the program (default clang-format).
set -euo pipefail
cd "$(dirname "$0")/../.."
mapfile -t files < <(git ls-files '*.cpp' '*.h')
if [ "${1:-}" = --check ]; then
    exec "${CLANG_FORMAT:-clang-format}" --dry-run --Werror "${files[@]}"
fi
exec "${CLANG_FORMAT:-clang-format}" -i "${files[@]}"
