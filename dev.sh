#!/usr/bin/env bash
# Set-up, build and run on Debian 12. Safe to run again.
#   ./dev.sh run     install what is missing, build, start the program
#   ./dev.sh test    install what is missing, build, run every test (plain and sanitized), the
#                    format check and clang-tidy among them
#   ./dev.sh bench   install what is missing, build, run the benchmarks
#   ./dev.sh format  format the C++ files in place by .clang-format
#   ./dev.sh tidy    build, then run clang-tidy alone (after a file regex, only those files)
set -euo pipefail
cd "$(dirname "$0")"

# What building and starting the program needs; ./dev.sh run installs only these.
run_packages=(build-essential cmake qt6-base-dev libxcb1-dev)
# The tests, the benchmarks and the package: libclang-rt-14-dev holds clang's sanitizer and
# libFuzzer runtimes, only recommended by clang; cpack's .deb reads its binaries with file, and
# lintian checks the .deb; weston and qt6-wayland run the program on a Wayland compositor;
# libxcb-damage0-dev lets the start-up benchmark see a window's first paint.
test_packages=(libbenchmark-dev libxcb-damage0-dev clang libclang-rt-14-dev python3 xvfb xdotool
    x11-utils openbox desktop-file-utils appstream file lintian weston qt6-wayland clang-format
    clang-tidy)
jobs=$(nproc)

install_missing() { # install_missing <package...>
    local missing=()
    for p in "$@"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
    done
    [ ${#missing[@]} -eq 0 ] && return
    local sudo=()
    [ "$(id -u)" -eq 0 ] || sudo=(sudo)
    "${sudo[@]}" apt-get update
    DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y --no-install-recommends "${missing[@]}"
}

build() { # build <dir> [cmake options...]; only $target when it is set
    local dir=$1
    shift
    cmake -S . -B "$dir" "$@" >/dev/null
    cmake --build "$dir" -j "$jobs" ${target:+--target "$target"}
}

run_tests() { # run_tests <dir>
    ctest --test-dir "$1" --output-on-failure -j "$jobs" --timeout 600
}

case "${1:-}" in
run)
    install_missing "${run_packages[@]}"
    target=plindar-maker build build -DPLINDAR_BENCHMARKS=OFF
    exec build/app/plindar-maker
    ;;
test)
    install_missing "${run_packages[@]}" "${test_packages[@]}"
    build build -DPLINDAR_BENCHMARKS=ON -DPLINDAR_WERROR=ON -DPLINDAR_CHECKS=ON
    run_tests build
    sanitize='-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=all'
    build build-asan -DCMAKE_BUILD_TYPE=Debug -DPLINDAR_BENCHMARKS=OFF -DPLINDAR_WERROR=ON \
        -DCMAKE_CXX_FLAGS="$sanitize" -DCMAKE_EXE_LINKER_FLAGS="$sanitize"
    ASAN_OPTIONS=halt_on_error=1:abort_on_error=1 LSAN_OPTIONS=suppressions=$PWD/tests/lsan.supp \
        UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
        run_tests build-asan
    build build-fuzz -DPLINDAR_FUZZ=ON -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DPLINDAR_WERROR=ON
    run_tests build-fuzz
    ;;
format)
    install_missing clang-format
    tests/checks/format.sh
    ;;
tidy)
    install_missing "${run_packages[@]}" "${test_packages[@]}"
    build build -DPLINDAR_BENCHMARKS=ON -DPLINDAR_WERROR=ON -DPLINDAR_CHECKS=ON
    tests/checks/tidy.sh build ${2:+"$2"}
    ;;
bench)
    install_missing "${run_packages[@]}" "${test_packages[@]}"
    build build -DCMAKE_BUILD_TYPE=Release -DPLINDAR_BENCHMARKS=ON
    for b in build/bench/bench_*; do [ -f "$b" ] && [ -x "$b" ] && "$b"; done
    ;;
*)
    echo "usage: $0 run|test|bench|format|tidy [file regex]" >&2
    exit 2
    ;;
esac
