#!/bin/bash
# Times the cleaner's walk, one thread against the parallel walk and the bare
# one-thread listing, on trees of 100,000 and 400,000 files, and the one-thread
# walk's cost per level of a chain 1,000 folders deep, all in one run under Wine.
#   bench/run_walk_bench.sh [WORK_DIR [ROUNDS]]     WORK_DIR defaults to /tmp/tockmere-walk-bench
# Everything it makes (trees, Wine prefix, build) stays in WORK_DIR; the prefix's
# wineserver ends with the run.
set -euo pipefail

repo=$(cd "$(dirname "$0")/.." && pwd)
rounds=${2:-3}
. "$repo/bench/tree.sh" "${1:-/tmp/tockmere-walk-bench}"
make_tree "$work/files400k" 200
# A chain of 1,000 folders "d", a file in each: within Wine's 4,095 bytes for a path.
if [ ! -f "$work/deep.done" ]; then
    rm -rf "$work/deep"
    (cd "$work" && p=deep && mkdir "$p" && for _ in $(seq 1000); do p=$p/d; mkdir "$p"; touch "$p/f.dat"; done)
    touch "$work/deep.done"
fi

cmake -S "$repo/bench" -B "$work/build" -DCMAKE_TOOLCHAIN_FILE="$repo/cmake/mingw-w64-x86_64.cmake" \
      -DCMAKE_BUILD_TYPE=Release >"$work/build.log" 2>&1
cmake --build "$work/build" -j"$(nproc)" --target walk_bench >>"$work/build.log" 2>&1

. "$repo/bench/wine_display.sh"
wine_prefix
echo "machine: $(nproc) cores, load $(cut -d' ' -f1-3 /proc/loadavg)"
for walked in "$tree" "$work/files400k"; do
    find "$walked" >/dev/null  # a warm cache for every contender
    echo "${walked##*/}: $(find "$walked" -type f | wc -l) files in $(find "$walked" -mindepth 1 -type d | wc -l) folders"
    wine "$work/build/walk_bench.exe" "$(winpath "$walked")" "$rounds" \
        bare one-thread parallel parallel:2 parallel:4 search | tr -d '\r' | sed 's/^/  /'
done
find "$work/deep" >/dev/null
wine "$work/build/walk_bench.exe" "$(winpath "$work/deep")" 1 deep | tr -d '\r' | sed 's/^/  /'
echo "load at the end $(cut -d' ' -f1-3 /proc/loadavg)"
