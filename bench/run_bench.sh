#!/bin/bash
# Times the directory walk on a tree of 100,000 files in 5,000 directories against
# the platform's own "dir /s /b /a-d" (both under Wine) and GNU find (natively).
#   bench/run_bench.sh [WORK_DIR [ROUNDS]]     WORK_DIR defaults to /tmp/tockmere-bench
# Everything it makes (tree, Wine prefix, build, listings) stays in WORK_DIR.
set -euo pipefail

repo=$(cd "$(dirname "$0")/.." && pwd)
rounds=${2:-3}
. "$repo/bench/tree.sh" "${1:-/tmp/tockmere-bench}"
dirs=$(find "$tree" -mindepth 1 -type d | wc -l)
files=$(find "$tree" -type f | wc -l)
echo "tree: $tree, $dirs directories, $files files"

# Build the bench programs with the project's cross toolchain.
cmake -S "$repo/bench" -B "$work/build" -DCMAKE_TOOLCHAIN_FILE="$repo/cmake/mingw-w64-x86_64.cmake" \
      -DCMAKE_BUILD_TYPE=Release >"$work/build.log" 2>&1
cmake --build "$work/build" -j"$(nproc)" >>"$work/build.log" 2>&1

# A throwaway prefix of its own, kept alive for the whole run.
. "$repo/bench/wine_display.sh"
wine_prefix
wine cmd /c exit >/dev/null 2>&1
wtree=$(winpath "$tree")
now() { date +%s%N; }
ms() { echo $(( ($2 - $1) / 1000000 )); }
median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

# Warm the cache once, so that every contender reads from memory.
find "$tree" >/dev/null

: >"$work/find.ms"; : >"$work/walk.ms"; : >"$work/walk-inside.ms"; : >"$work/dir.ms"; : >"$work/start.ms"
for round in $(seq "$rounds"); do
    t0=$(now); n=$(find "$tree" -type f | wc -l); t1=$(now)
    ms "$t0" "$t1" >>"$work/find.ms"
    [ "$n" -eq "$files" ] || { echo "find counted $n" >&2; exit 1; }

    t0=$(now); out=$(wine "$work/build/walk_bench.exe" "$wtree" 1 two-pass | tr -d '\r' | grep two-pass); t1=$(now)
    ms "$t0" "$t1" >>"$work/walk.ms"
    echo "$out" | awk '{ printf "%d\n", $2 }' >>"$work/walk-inside.ms"
    [ "$(echo "$out" | awk '{ print $3 }' | tr -d '()')" -eq "$files" ] || { echo "walk: $out" >&2; exit 1; }

    t0=$(now); wine cmd /c "dir /s /b /a-d $wtree > $(winpath "$work/dir.txt")" >/dev/null 2>&1; t1=$(now)
    ms "$t0" "$t1" >>"$work/dir.ms"
    n=$(wc -l <"$work/dir.txt")
    [ "$n" -eq "$files" ] || { echo "dir listed $n" >&2; exit 1; }

    t0=$(now); wine cmd /c exit >/dev/null 2>&1; t1=$(now)
    ms "$t0" "$t1" >>"$work/start.ms"
done

find_ms=$(median <"$work/find.ms")
walk_ms=$(median <"$work/walk.ms")
walk_inside_ms=$(median <"$work/walk-inside.ms")
dir_ms=$(median <"$work/dir.ms")
start_ms=$(median <"$work/start.ms")
echo "medians of $rounds rounds, milliseconds (wall time of the whole command unless noted):"
echo "  GNU find, native:                       $find_ms"
echo "  walk_bench under Wine:                  $walk_ms   (the walk alone, timed inside: $walk_inside_ms)"
echo "  cmd /c dir /s /b /a-d under Wine:       $dir_ms"
echo "  wine cmd /c exit (start-up alone):      $start_ms"
awk -v f="$find_ms" -v w="$walk_ms" -v wi="$walk_inside_ms" -v d="$dir_ms" -v s="$start_ms" 'BEGIN {
    printf "ratios: walk/find %.1f, dir/find %.1f, walk/dir %.2f; without start-up: walk %.0f ms vs dir %.0f ms (%.2f)\n",
           w / f, d / f, w / d, wi, d - s, wi / (d - s)
}'

echo "search start, FindFirstFileA against FindFirstFileExA (in-process, ms per walk):"
wine "$work/build/find_api_bench.exe" "$wtree" "$rounds" | tr -d '\r' | sed 's/^/  /'
