# Sourced by the benchmarks that walk trees: checks WORK_DIR is theirs and makes the
# tree of 100,000 files in it once (50 top directories of 99 subdirectories each,
# 5,000 directories below the root, 20 files in each). Sets `work`, `marker` and
# `tree`, and defines make_tree for the scripts' larger trees.
#   . bench/tree.sh WORK_DIR

# make_tree DIR TOPS: TOPS top directories of 99 subdirectories each, 20 files in every
# directory below DIR (2,000 files a top directory: many small folders, as on a real
# drive); made once, DIR.done says it is complete.
make_tree() {
    local dir=$1 tops=$2 t
    [ -f "$dir.done" ] && return
    rm -rf "$dir"
    mkdir -p "$dir"
    for t in $(seq -w 0 $((tops - 1))); do
        mkdir "$dir/top$t"
        (cd "$dir/top$t" && seq -f 'sub%02g' 0 98 | xargs mkdir)
    done
    find "$dir" -mindepth 1 -type d | while read -r d; do
        for f in $(seq -w 0 19); do printf '%s\0' "$d/file$f.dat"; done
    done | xargs -0 touch
    touch "$dir.done"
}

. "$(dirname "${BASH_SOURCE[0]}")/work.sh"
claim_work "$1"
tree="$work/tree"
make_tree "$tree" 50
