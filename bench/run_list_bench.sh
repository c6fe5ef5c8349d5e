#!/bin/bash
# Times the kit's list view (100,000 rows added one by one, and in batches) against a
# plain LVM_INSERTITEM loop, on a visible window under Wine on a display of its own.
#   bench/run_list_bench.sh [WORK_DIR [ROWS [PLAIN_ROWS]]]   WORK_DIR defaults to /tmp/tockmere-list-bench
# Everything it makes (build, Wine prefix, display logs) stays in WORK_DIR.
set -euo pipefail

repo=$(cd "$(dirname "$0")/.." && pwd)
work=${1:-/tmp/tockmere-list-bench}
rows=${2:-100000}
plain_rows=${3:-300}

. "$repo/bench/work.sh"
claim_work "$work"

cmake -S "$repo/bench" -B "$work/build" -DCMAKE_TOOLCHAIN_FILE="$repo/cmake/mingw-w64-x86_64.cmake" \
      -DCMAKE_BUILD_TYPE=Release >"$work/build.log" 2>&1
cmake --build "$work/build" -j"$(nproc)" --target list_view_bench >>"$work/build.log" 2>&1

# A virtual display nobody uses.
n=300
while [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ]; do n=$((n + 1)); done
Xvfb ":$n" -screen 0 1024x768x24 -nolisten tcp </dev/null >"$work/xvfb.log" 2>&1 &
xvfb=$!
export DISPLAY=":$n" WINEPREFIX="$work/prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
trap 'wineserver -k 2>/dev/null || true; kill $xvfb 2>/dev/null || true' EXIT
for _ in $(seq 50); do [ -e "/tmp/.X11-unix/X$n" ] && break; sleep 0.1; done

if [ ! -f "$work/prefix.done" ]; then
    rm -rf "$WINEPREFIX"
    wineboot -i >"$work/wineboot.log" 2>&1
    # Without a window manager Wine waits on every show of a captioned window unless it draws the frames.
    wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f >/dev/null 2>&1
    touch "$work/prefix.done"
fi
wineserver -p </dev/null >/dev/null 2>&1 || true

wine "$work/build/list_view_bench.exe" "$rows" "$plain_rows" | tr -d '\r'
