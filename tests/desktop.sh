#!/bin/bash
# Sets up and tears down what the tests run on: a private Xvfb display (so tests
# that move the pointer never touch the user's desktop) and a fresh Wine prefix
# that belongs to the build tree.
#   desktop.sh start BUILD_DIR KEEPER_EXE | stop BUILD_DIR
set -euo pipefail
action=$1
build=$(cd "$2" && pwd)
keeper=${3:-}
state="$build/desktop"
. "$(dirname "$0")/wine_prefix.sh"
use_wine_prefix "$build/wine-test"

stop() {
    if [ -f "$state/display" ]; then
        DISPLAY=$(cat "$state/display") wineserver -k 2>/dev/null || true
        wineserver -w 2>/dev/null || true
    fi
    if [ -f "$state/xvfb.pid" ]; then
        kill "$(cat "$state/xvfb.pid")" 2>/dev/null || true
    fi
    rm -rf "$state"
}

start() {
    stop
    mkdir -p "$state"
    start_xvfb "$state"
    echo "$xvfb_pid" >"$state/xvfb.pid"

    # The template the tests with a desktop of their own copy (own_desktop in
    # wine_prefix.sh), its session ended so that its registry is on disk; this prefix
    # is a copy too. Keep one session for the whole run: a new one would start wineboot again.
    use_wine_prefix "$build/wine-template"
    make_wine_prefix "$state"
    wineserver -k 2>/dev/null || true
    wineserver -w 2>/dev/null || true
    use_wine_prefix "$build/wine-test"
    rm -rf "$WINEPREFIX" "$build/desktops"
    cp -a "$build/wine-template" "$WINEPREFIX"
    wineserver -p </dev/null >"$state/wineserver.log" 2>&1
    # The test programs are started by their path on drive Z: (see wine-run).
    limit_drive_z "$build"
    # Keeps Wine's desktop process alive between test programs. The tests begin once
    # it holds the desktop and the tray: a test program that had to start Wine's
    # desktop process would hand it its output, and CTest would wait on that for the
    # whole run. Drive Z: reaches the build tree under its own path (above).
    start_desktop_keeper "$keeper" "$state"
    echo "$DISPLAY" >"$state/display"
}

"$action"
