# Sourced by the benchmarks: the folder a run keeps everything in.
#   . bench/work.sh; claim_work DIR

# claim_work DIR: DIR becomes `work` (made when missing, marked by `marker`); a folder
# that exists without the mark, which no benchmark made, is refused.
claim_work() {
    work=$1
    marker="$work/.tockmere-bench"
    if [ -e "$work" ] && [ ! -e "$marker" ]; then
        echo "$work exists and was not made by this script; choose another folder" >&2
        exit 1
    fi
    mkdir -p "$work"
    touch "$marker"
}
