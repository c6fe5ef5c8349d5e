# Sourced by the walk benchmarks: checks WORK_DIR is theirs and makes the tree of
# 100,000 files once: 50 top directories of 99 subdirectories each (5,000
# directories below the root), 20 files in each. Sets `work`, `marker` and `tree`.
#   . bench/tree.sh WORK_DIR
work=$1
marker="$work/.tockmere-bench"
tree="$work/tree"

if [ -e "$work" ] && [ ! -e "$marker" ]; then
    echo "$work exists and was not made by this script; choose another folder" >&2
    exit 1
fi
mkdir -p "$work"
touch "$marker"

if [ ! -f "$work/tree.done" ]; then
    rm -rf "$tree"
    mkdir -p "$tree"
    for t in $(seq -w 0 49); do
        mkdir "$tree/top$t"
        for s in $(seq -w 0 98); do mkdir "$tree/top$t/sub$s"; done
    done
    find "$tree" -mindepth 1 -type d | while read -r d; do
        for f in $(seq -w 0 19); do printf '%s\0' "$d/file$f.dat"; done
    done | xargs -0 touch
    touch "$work/tree.done"
fi
