#!/bin/bash
# The window thread's worst answer while the cleaner works, for two versions of the
# sources side by side in one run: "Find NOW" with 5,000, 100,000 and 400,000
# matches, "Stop" in a directory of 100,000 files, "Delete ALL" of 20,000 files.
#   bench/run_answer_bench.sh BEFORE_SOURCE [WORK_DIR [ROUNDS [PARTS]]]
# BEFORE_SOURCE is another checkout of the project (e.g. made with `git worktree add`);
# this checkout is "after". WORK_DIR defaults to /tmp/tockmere-bench, ROUNDS to 1,
# PARTS to "find stop delete" (any of them, in that order).
# Everything it makes (trees, builds, its own Wine prefix, a private Xvfb display)
# stays in WORK_DIR or ends with the run.
set -euo pipefail

repo=$(cd "$(dirname "$0")/.." && pwd)
[ $# -ge 1 ] && [ -d "$1/cleaner" ] || { echo "usage: $0 BEFORE_SOURCE [WORK_DIR [ROUNDS]]" >&2; exit 2; }
before=$(cd "$1" && pwd)
rounds=${3:-1}
parts=${4:-find stop delete}
. "$repo/bench/tree.sh" "${2:-/tmp/tockmere-bench}"

# 400,000 files: 200 top directories of 100 subdirectories, 20 files in each.
# The trees of 400,000 and 100,000 files are made only for the parts that search them.
if [[ " $parts " == *" find "* ]] && [ ! -f "$work/tree400.done" ]; then
    rm -rf "$work/tree400"
    mkdir -p "$work/tree400"
    for t in $(seq -w 0 199); do
        mkdir "$work/tree400/top$t"
        (cd "$work/tree400/top$t" && seq -f 'sub%02g' 0 99 | xargs mkdir)
    done
    find "$work/tree400" -mindepth 2 -type d | while read -r d; do
        for f in $(seq -w 0 19); do printf '%s\0' "$d/file$f.dat"; done
    done | xargs -0 touch
    touch "$work/tree400.done"
fi
# 100,000 files in one directory.
if [[ " $parts " == *" stop "* ]] && [ ! -f "$work/flat.done" ]; then
    rm -rf "$work/flat"
    mkdir -p "$work/flat/many"
    (cd "$work/flat/many" && seq -f 'file%06g.dat' 0 99999 | xargs touch)
    touch "$work/flat.done"
fi
# 20,000 files to delete, in 200 directories, made anew before each deletion.
marker=answer-bench-marker
make_deletion_tree() {
    rm -rf "$work/del"
    mkdir -p "$work/del"
    (cd "$work/del" && seq -f 'd%03g' 0 199 | xargs mkdir)
    for d in "$work"/del/d*; do (cd "$d" && seq -f 'f%03g.del' 0 99 | xargs touch); done
    touch "$work/del/$marker"
}
make_deletion_tree

for version in before after; do
    source_dir=$repo
    [ "$version" = before ] && source_dir=$before
    cmake -S "$repo/bench" -B "$work/answer-build-$version" -DTOCKMERE_SOURCE="$source_dir" \
          -DCMAKE_TOOLCHAIN_FILE="$repo/cmake/mingw-w64-x86_64.cmake" -DCMAKE_BUILD_TYPE=Release \
          >"$work/answer-build-$version.log" 2>&1
    cmake --build "$work/answer-build-$version" -j"$(nproc)" --target answer_bench >>"$work/answer-build-$version.log" 2>&1
done

# A prefix of its own whose drives T: U: V: W: are the trees, linked before its
# wineserver starts so that the drive box lists them.
. "$repo/bench/wine_display.sh"
wine_display answer
ln -sfn "$tree" "$WINEPREFIX/dosdevices/t:"
ln -sfn "$work/tree400" "$WINEPREFIX/dosdevices/u:"
ln -sfn "$work/flat" "$WINEPREFIX/dosdevices/v:"
ln -sfn "$work/del" "$WINEPREFIX/dosdevices/w:"
wineserver -p </dev/null >/dev/null 2>&1 || true
for d in "$tree" "$work/tree400" "$work/flat"; do [ -d "$d" ] && find "$d" >/dev/null; done  # warm the file cache

run() {  # version, arguments; a run that does not end within 15 minutes is ended
    local version=$1
    shift
    printf '%-6s %-34s ' "$version" "$*"
    timeout 900 wine "$work/answer-build-$version/answer_bench.exe" "$@" 2>>"$work/answer-stderr.log" | tr -d '\r' ||
        echo "(no figures: the run failed or was ended)"
}
for round in $(seq "$rounds"); do
    echo "round $round"
    if [[ " $parts " == *" find "* ]]; then
        for version in before after; do run "$version" find T 'file07.*'; done
        for version in before after; do run "$version" find T '*.dat'; done
        for version in before after; do run "$version" find U '*.dat'; done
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
