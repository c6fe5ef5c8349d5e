#!/bin/bash
# The program's start against a program that makes six plain windows, side by side
# in one run, on a private display and in a Wine prefix of the run's own.
#   bench/run_startup_bench.sh [BUILD_DIR [ROUNDS [WORK_DIR [BEFORE_BUILD_DIR]]]]
# BUILD_DIR (default build/mingw-release, built first with scripts/build.sh) holds the
# tockmere.exe timed; BEFORE_BUILD_DIR, when given, another build timed beside it.
# ROUNDS defaults to 15, WORK_DIR to /tmp/tockmere-startup. Each program is copied into
# WORK_DIR with a mask file of its own, so nothing is read or written in the build tree.
set -euo pipefail

repo=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$repo/build/mingw-release}" && pwd)
rounds=${2:-15}
work=${3:-/tmp/tockmere-startup}
before=${4:-}
[ -f "$build/tockmere.exe" ] || { echo "no tockmere.exe in $build: build it first" >&2; exit 2; }
. "$repo/bench/work.sh"
claim_work "$work"

cmake -S "$repo/bench" -B "$work/build" -DCMAKE_TOOLCHAIN_FILE="$repo/cmake/mingw-w64-x86_64.cmake" \
      -DCMAKE_BUILD_TYPE=Release >"$work/build.log" 2>&1
cmake --build "$work/build" -j"$(nproc)" --target startup_bench plain_windows >>"$work/build.log" 2>&1 ||
    { tail -30 "$work/build.log" >&2; exit 1; }

copy() {  # copy NAME BUILD
    rm -rf "${work:?}/$1"
    mkdir -p "$work/$1"
    cp "$2/tockmere.exe" "$work/$1/"
    printf '*.tmp\r\n*.bak\r\n~*.*\r\n' >"$work/$1/mask.txt"
}
copy after "$build"
. "$repo/bench/wine_display.sh"
wine_display startup
# The programs see WORK_DIR as drive S: and no drive Z: (the whole machine); the
# letters are linked before the prefix's wineserver starts.
rm -f "$WINEPREFIX/dosdevices/z:"
ln -sfn "$work" "$WINEPREFIX/dosdevices/s:"
wineserver -p </dev/null >/dev/null 2>&1 || true
programs=("plain=S:\\build\\plain_windows.exe" "after=S:\\after\\tockmere.exe")
if [ -n "$before" ]; then
    copy before "$(cd "$before" && pwd)"
    programs+=("before=S:\\before\\tockmere.exe")
fi
wine 'S:\build\startup_bench.exe' "$rounds" "${programs[@]}" | tr -d '\r'
