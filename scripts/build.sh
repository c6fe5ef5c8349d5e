#!/bin/bash
# Configures and builds a preset (mingw-release unless one is named) and prints the
# build folder. The build's output goes to standard error, then its warning check:
# compilers already stop on a warning (warnings are errors in the presets); the
# check fails the build on any other warning too (linker, resource compiler, CMake).
#   build.sh [PRESET]
set -euo pipefail
cd "$(dirname "$0")/.."
preset=${1:-mingw-release}
log=$(mktemp)
trap 'rm -f "$log"' EXIT

diagnostics() { grep -E '(^|[^A-Za-z_])(warning|error):|CMake (Warning|Error)' "$log" || true; }

if ! cmake --preset "$preset" >"$log" 2>&1; then
    cat "$log" >&2
    echo "Build $preset: configuring failed" >&2
    exit 1
fi
if ! cmake --build --preset "$preset" -j "$(nproc)" 2>&1 | tee -a "$log" >&2; then
    echo "Build $preset: failed; its diagnostics:" >&2
    diagnostics >&2
    exit 1
fi
found=$(diagnostics)
if [ -n "$found" ]; then
    echo "Build $preset: $(grep -c . <<<"$found") warning(s):" >&2
    echo "$found" >&2
    exit 1
fi
echo "Build $preset: no warnings" >&2
echo "$PWD/build/$preset"
