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
export WINEPREFIX="$build/wine-test" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"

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
    # A display number nobody uses.
    local n=90
    while [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ]; do n=$((n + 1)); done
    Xvfb ":$n" -screen 0 1024x768x24 -nolisten tcp </dev/null >"$state/xvfb.log" 2>&1 &
    echo $! >"$state/xvfb.pid"
    for _ in $(seq 50); do [ -e "/tmp/.X11-unix/X$n" ] && break; sleep 0.1; done
    [ -e "/tmp/.X11-unix/X$n" ] || { echo "Xvfb did not start" >&2; cat "$state/xvfb.log" >&2; exit 1; }
    export DISPLAY=":$n"

    rm -rf "$WINEPREFIX"
    mkdir -p "$WINEPREFIX"
    # Keep one session for the whole run: a new one would start wineboot again.
    wineserver -p </dev/null >"$state/wineserver.log" 2>&1
    wineboot -i </dev/null >"$state/wineboot.log" 2>&1
    # Wine links the user's shell folders (Desktop, Documents, ...) to the home
    # folder; plain folders keep every test, and every walk of C:, inside the prefix.
    find "$WINEPREFIX/drive_c/users" -type l | while read -r link; do
        rm "$link" && mkdir "$link"
    done
    # A new prefix maps drive Z: to the machine's root, where a test that walks or
    # deletes on a wrong drive could destroy the machine's files. Here Z: reaches the
    # build tree alone, under its own path, so Z:<build path> still names it (the test
    # programs are started that way, see wine-run) and nothing else is in reach.
    local root="$WINEPREFIX/z-root"
    mkdir -p "$root$(dirname "$build")"
    ln -s "$build" "$root$build"
    rm -f "$WINEPREFIX/dosdevices/z:"
    ln -s "$root" "$WINEPREFIX/dosdevices/z:"
    # Without a window manager Wine waits on every show and hide of a captioned
    # window unless it draws the frames itself; a crash must end the process, not hang it.
    wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f </dev/null >/dev/null 2>&1
    wine reg add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0 /f </dev/null >/dev/null 2>&1
    # Keeps Wine's desktop process alive between test programs. The tests begin once
    # it holds the desktop and the tray: a test program that had to start Wine's
    # desktop process would hand it its output, and CTest would wait on that for the
    # whole run. Drive Z: reaches the build tree under its own path (above).
    local ready="$state/keeper.ready"
    wine "$keeper" "Z:$(printf '%s' "$ready" | tr / '\\')" </dev/null >"$state/keeper.log" 2>&1 &
    local keeper_pid=$!
    while [ ! -e "$ready" ]; do
        kill -0 "$keeper_pid" 2>/dev/null || { echo "the desktop keeper ended" >&2; cat "$state/keeper.log" >&2; exit 1; }
        sleep 0.1
    done
    echo "$DISPLAY" >"$state/display"
}

"$action"
