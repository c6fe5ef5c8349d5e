#!/bin/bash
# Builds Tockmere and runs every test: unit tests under Wine, end-to-end tests
# that drive the real program, each on a private virtual display of its own. Two
# more builds must pass without a warning, their tests not run: clang's, so that
# code only GCC accepts shows, and the 32-bit programs (only 64-bit Wine is installed here).
# The three build side by side, and the tests run side by side.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
presets=(mingw-release clang-release mingw32-release)
logs=$(mktemp -d)
trap 'rm -rf "$logs"' EXIT
pids=()
for preset in "${presets[@]}"; do
    bash scripts/build.sh "$preset" >/dev/null 2>"$logs/$preset" &
    pids+=($!)
done
failed=0
for i in "${!presets[@]}"; do
    # A failed build's whole output, else only its verdict.
    if wait "${pids[$i]}"; then
        tail -n 1 "$logs/${presets[$i]}" >&2
    else
        cat "$logs/${presets[$i]}" >&2
        failed=1
    fi
done
[ "$failed" -eq 0 ] || exit 1
ctest --preset mingw-release -j "$(nproc)"
