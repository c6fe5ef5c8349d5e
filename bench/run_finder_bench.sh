#!/bin/bash
# Times the cleaner's "Find NOW" with 1, 5 and 10 masks, from the click to the last
# row shown, against the two-pass walk and a bare one-pass enumeration, all in one
# run of one program on the walk benchmark's tree of 100,000 files.
#   bench/run_finder_bench.sh [WORK_DIR [ROUNDS]]     WORK_DIR defaults to /tmp/tockmere-bench
# Shares WORK_DIR, its tree and its build with run_bench.sh; everything it makes
# (its own Wine prefix, a private Xvfb display) stays in WORK_DIR or ends with the run.
set -euo pipefail

repo=$(cd "$(dirname "$0")/.." && pwd)
rounds=${2:-3}
. "$repo/bench/tree.sh" "${1:-/tmp/tockmere-bench}"
echo "tree: $tree, $(find "$tree" -mindepth 1 -type d | wc -l) directories, $(find "$tree" -type f | wc -l) files"

cmake -S "$repo/bench" -B "$work/build" -DCMAKE_TOOLCHAIN_FILE="$repo/cmake/mingw-w64-x86_64.cmake" \
      -DCMAKE_BUILD_TYPE=Release >"$work/build.log" 2>&1
cmake --build "$work/build" -j"$(nproc)" --target finder_bench >>"$work/build.log" 2>&1

# A prefix of its own in which drive T: is the tree: the search walks a whole drive.
# The letter is linked before the prefix's wineserver starts, so the drive box lists it.
export WINEPREFIX="$work/finder-prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
n=$((300 + RANDOM % 100))
while [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ]; do n=$((n + 1)); done
Xvfb ":$n" -screen 0 1024x768x24 -nolisten tcp </dev/null >"$work/xvfb.log" 2>&1 &
xvfb=$!
trap 'wineserver -k 2>/dev/null || true; kill $xvfb 2>/dev/null || true' EXIT
for _ in $(seq 50); do [ -e "/tmp/.X11-unix/X$n" ] && break; sleep 0.1; done
export DISPLAY=":$n"
if [ ! -f "$work/finder-prefix.done" ]; then
    rm -rf "$WINEPREFIX"
    wineboot -i >"$work/finder-wineboot.log" 2>&1
    wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f >/dev/null 2>&1
    wineserver -w
    touch "$work/finder-prefix.done"
fi
ln -sfn "$tree" "$WINEPREFIX/dosdevices/t:"
wineserver -p </dev/null >/dev/null 2>&1 || true

wine "$work/build/finder_bench.exe" T "$rounds" | tr -d '\r'
