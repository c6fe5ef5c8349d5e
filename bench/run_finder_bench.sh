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
. "$repo/bench/wine_display.sh"
wine_display finder
ln -sfn "$tree" "$WINEPREFIX/dosdevices/t:"
wineserver -p </dev/null >/dev/null 2>&1 || true

wine "$work/build/finder_bench.exe" T "$rounds" | tr -d '\r'
