#!/bin/bash
# The window thread's answers while the cleaner works, for two versions of the sources
# side by side in one run: "Find NOW" with every file matching at 100,000, 200,000 and
# 400,000 files, quiet, queried by another process and beside a busy one; "Stop" in a
# directory of 100,000 files; "Delete ALL" of 100,000 files.
#   bench/run_answer_bench.sh BEFORE_SOURCE [WORK_DIR [ROUNDS [PARTS [SIZES [LOADS]]]]]
# BEFORE_SOURCE is another checkout of the project (e.g. made with `git worktree add`);
# this checkout is "after". WORK_DIR defaults to /tmp/tockmere-bench, ROUNDS to 1,
# PARTS to "find stop delete" (any of them, in that order), SIZES to "100k 200k 400k",
# LOADS to "quiet query10 query2 busy".
# Everything it makes (trees, builds, its own Wine prefix, a private Xvfb display)
# stays in WORK_DIR or ends with the run.
set -euo pipefail

repo=$(cd "$(dirname "$0")/.." && pwd)
[ $# -ge 1 ] && [ -d "$1/cleaner" ] || { echo "usage: $0 BEFORE_SOURCE [WORK_DIR [ROUNDS [PARTS [SIZES [LOADS]]]]]" >&2; exit 2; }
before=$(cd "$1" && pwd)
rounds=${3:-1}
parts=${4:-find stop delete}
sizes=${5:-100k 200k 400k}
loads=${6:-quiet query10 query2 busy}
. "$repo/bench/tree.sh" "${2:-/tmp/tockmere-bench}"

# Trees of 200,000 and 400,000 files, shaped like the 100,000 one.
make_tree "$work/tree200" 100
make_tree "$work/tree400" 200
# What the busy program walks and writes: a tree of its own, beside the one searched.
make_tree "$work/busy" 50
mkdir -p "$work/busy/write"
# 100,000 files in one directory.
if [ ! -f "$work/flat.done" ]; then
    rm -rf "$work/flat"
    mkdir -p "$work/flat/many"
    (cd "$work/flat/many" && seq -f 'file%06g.dat' 0 99999 | xargs touch)
    touch "$work/flat.done"
fi
# 100,000 files to delete, in 1,000 directories, made anew before each deletion.
marker=answer-bench-marker
make_deletion_tree() {
    rm -rf "$work/del"
    mkdir -p "$work/del"
    (cd "$work/del" && seq -f 'd%03g' 0 999 | xargs mkdir)
    for d in "$work"/del/d*; do (cd "$d" && seq -f 'f%03g.del' 0 99 | xargs touch); done
    touch "$work/del/$marker"
}

for version in before after; do
    source_dir=$repo
    [ "$version" = before ] && source_dir=$before
    cmake -S "$repo/bench" -B "$work/answer-build-$version" -DTOCKMERE_SOURCE="$source_dir" \
          -DCMAKE_TOOLCHAIN_FILE="$repo/cmake/mingw-w64-x86_64.cmake" -DCMAKE_BUILD_TYPE=Release \
          >"$work/answer-build-$version.log" 2>&1
    cmake --build "$work/answer-build-$version" -j"$(nproc)" --target answer_bench >>"$work/answer-build-$version.log" 2>&1
done

# A prefix of its own whose drives are the trees, linked before its wineserver starts
# so that the drive box lists them: T: 100,000 files, S: 200,000, U: 400,000, V: the
# flat directory, W: the deletion's tree, X: the busy program's.
. "$repo/bench/wine_display.sh"
wine_display answer
trap 'touch "$work/busy/write/stop"; wineserver -k 2>/dev/null || true; kill $xvfb 2>/dev/null || true' EXIT
ln -sfn "$tree" "$WINEPREFIX/dosdevices/t:"
ln -sfn "$work/tree200" "$WINEPREFIX/dosdevices/s:"
ln -sfn "$work/tree400" "$WINEPREFIX/dosdevices/u:"
ln -sfn "$work/flat" "$WINEPREFIX/dosdevices/v:"
ln -sfn "$work/del" "$WINEPREFIX/dosdevices/w:"
ln -sfn "$work/busy" "$WINEPREFIX/dosdevices/x:"
wineserver -p </dev/null >/dev/null 2>&1 || true
find "$tree" "$work/tree200" "$work/tree400" "$work/flat" "$work/busy" >/dev/null  # warm the file cache

# The busy program: a second Wine program in the same prefix walking its tree and
# writing a file at every directory, from before the run until after it.
busy=
start_busy() {
    rm -f "$work/busy/write/stop"
    wine "$work/answer-build-after/answer_bench.exe" busy 'X:\' 'X:\write' </dev/null >/dev/null 2>&1 &
    busy=$!
    sleep 3
}
stop_busy() {
    touch "$work/busy/write/stop"
    wait "$busy" || true
    busy=
}

run() {  # version, arguments; a run that does not end within 15 minutes is ended
    local version=$1
    shift
    printf '%-6s %-28s load %-5s ' "$version" "$*" "$(cut -d' ' -f1 /proc/loadavg)"
    timeout 900 wine "$work/answer-build-$version/answer_bench.exe" "$@" 2>>"$work/answer-stderr.log" | tr -d '\r' ||
        echo "(no figures: the run failed or was ended)"
}
drive_of() { case $1 in 100k) echo T ;; 200k) echo S ;; 400k) echo U ;; esac; }
for round in $(seq "$rounds"); do
    echo "round $round"
    if [[ " $parts " == *" find "* ]]; then
        for size in $sizes; do
            for load in $loads; do
                echo "  $size files, all matching, $load"
                query=
                case $load in query*) query=${load#query} ;; busy) start_busy ;; esac
                for version in before after; do run "$version" find "$(drive_of "$size")" '*.dat' $query; done
                [ "$load" = busy ] && stop_busy
            done
        done
    fi
    if [[ " $parts " == *" stop "* ]]; then
        for version in before after; do run "$version" stop V '*.dat' 100,200,400,700; done
        for version in before after; do run "$version" stop V '*.none' 50,100,200; done
    fi
    if [[ " $parts " == *" delete "* ]]; then
        for version in before after; do
            make_deletion_tree
            run "$version" delete W '*.del' "$marker"
            echo "       files left: $(find "$work/del" -name '*.del' | wc -l)"
        done
    fi
done
