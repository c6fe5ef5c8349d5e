# Sourced by the scripts that run tests under Wine: the settings every test prefix needs.
# The caller sets `set -euo pipefail`.

# The prefix the following Wine commands use, quiet and without Mono, Gecko or menu entries.
use_wine_prefix() {  # use_wine_prefix PREFIX
    export WINEPREFIX="$1" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
}

# Makes $WINEPREFIX anew, on $DISPLAY, and keeps its session running. The logs of the
# wineserver and of wineboot go to LOG_DIR, or nowhere without one.
make_wine_prefix() {  # make_wine_prefix [LOG_DIR]
    local server_log=/dev/null boot_log=/dev/null
    if [ -n "${1:-}" ]; then server_log="$1/wineserver.log" boot_log="$1/wineboot.log"; fi
    rm -rf "$WINEPREFIX"
    mkdir -p "$WINEPREFIX"
    wineserver -p </dev/null >"$server_log" 2>&1
    wineboot -i </dev/null >"$boot_log" 2>&1
    # Wine links the user's shell folders (Desktop, Documents, ...) to the home
    # folder; plain folders keep every test, and every walk of C:, inside the prefix.
    find "$WINEPREFIX/drive_c/users" -type l | while read -r link; do
        rm "$link" && mkdir "$link"
    done
    # Without a window manager Wine waits on every show and hide of a captioned
    # window unless it draws the frames itself; a crash must end the process, not hang it.
    wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f </dev/null >/dev/null 2>&1
    wine reg add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0 /f </dev/null >/dev/null 2>&1
}

# A new prefix maps drive Z: to the machine's root, where a test that walks or deletes
# on a wrong drive could destroy the machine's files. Here Z: reaches the build tree
# alone, under its own path, so Z:<build path> still names it (the test programs are
# started that way) and nothing else is in reach.
limit_drive_z() {  # limit_drive_z BUILD_DIR
    local root="$WINEPREFIX/z-root"
    mkdir -p "$root$(dirname "$1")"
    ln -s "$1" "$root$1"
    rm -f "$WINEPREFIX/dosdevices/z:"
    ln -s "$root" "$WINEPREFIX/dosdevices/z:"
}

# A display, a Wine prefix and a session of the test's own, in BUILD_DIR/desktops/NAME:
# tests that move the pointer, take the foreground or read the screen then run side by
# side, each alone on its screen, with registry, drive letters and drive C: of its own.
# The prefix, PREFIX_NAME there, is a copy of the template tests/desktop.sh made (a
# wineboot for each test would take longer than most tests); with DPI, its LogPixels is
# that dpi before the session that the tests use starts. DESKTOP_KEEPER holds the desktop
# and the tray, as on the shared display. Everything ends and the prefix goes when the
# script ends, however it ends.
own_desktop() {  # own_desktop BUILD_DIR NAME PREFIX_NAME DESKTOP_KEEPER [DPI]
    local build=$1 keeper=$4 dpi=${5:-}
    own_desktop_dir="$1/desktops/$2"
    own_desktop_xvfb= own_desktop_prefix=
    trap end_own_desktop EXIT
    trap 'exit 143' TERM
    trap 'exit 130' INT
    trap 'exit 129' HUP
    rm -rf "$own_desktop_dir"
    mkdir -p "$own_desktop_dir"
    start_xvfb "$own_desktop_dir"
    own_desktop_xvfb=$xvfb_pid

    use_wine_prefix "$own_desktop_dir/$3"
    own_desktop_prefix=$WINEPREFIX
    cp -a "$build/wine-template" "$WINEPREFIX"
    rm -rf "$WINEPREFIX/z-root"
    limit_drive_z "$build"
    if [ -n "$dpi" ]; then
        wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$dpi" /f </dev/null >/dev/null 2>&1
        # A new session takes the prefix's dpi.
        wineserver -k 2>/dev/null || true
        wineserver -w 2>/dev/null || true
    fi
    # One session for the whole test, as on the shared display.
    wineserver -p </dev/null >/dev/null 2>&1
    start_desktop_keeper "$keeper" "$own_desktop_dir"
}

# start_xvfb DIR: a 1,024 x 768 virtual display, exported as DISPLAY, its process in
# xvfb_pid. Xvfb takes the first display number no one holds (its lock file, made
# atomically), so suites started side by side, here and by others, never share one.
# DIR keeps its number and its log.
start_xvfb() {
    Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$1/xvfb.number" </dev/null >"$1/xvfb.log" 2>&1 &
    xvfb_pid=$!
    while [ ! -s "$1/xvfb.number" ]; do
        kill -0 "$xvfb_pid" 2>/dev/null || { echo "Xvfb did not start" >&2; cat "$1/xvfb.log" >&2; exit 1; }
        sleep 0.05
    done
    DISPLAY=":$(tr -d '\n' <"$1/xvfb.number")"
    export DISPLAY
}

# start_desktop_keeper KEEPER_EXE DIR: starts the program that keeps Wine's desktop
# process alive between test programs and returns once it holds the desktop and the
# tray (it writes DIR/keeper.ready, by its path on drive Z:).
start_desktop_keeper() {
    local ready="$2/keeper.ready"
    wine "$1" "Z:$(printf '%s' "$ready" | tr / '\\')" </dev/null >"$2/keeper.log" 2>&1 &
    local keeper_pid=$!
    while [ ! -e "$ready" ]; do
        kill -0 "$keeper_pid" 2>/dev/null || { echo "the desktop keeper ended" >&2; cat "$2/keeper.log" >&2; exit 1; }
        sleep 0.05
    done
}

end_own_desktop() {
    # Only the prefix made here, never one the caller's environment names.
    if [ -n "$own_desktop_prefix" ]; then
        WINEPREFIX=$own_desktop_prefix wineserver -k 2>/dev/null || true
        WINEPREFIX=$own_desktop_prefix wineserver -w 2>/dev/null || true
        rm -rf "$own_desktop_prefix"
    fi
    if [ -n "$own_desktop_xvfb" ]; then
        kill "$own_desktop_xvfb" 2>/dev/null || true
        wait "$own_desktop_xvfb" 2>/dev/null || true
    fi
}

# Runs a Windows program on the own desktop, by its path on drive Z: and from drive C:
# (as wine-run does on the shared one), for at most SECONDS: a box left open would hold
# the test until CTest's own limit, which would end the script before it cleans up.
run_on_own_desktop() {  # run_on_own_desktop SECONDS PROGRAM [ARGS...]
    local seconds=$1 program
    program="Z:$(printf '%s' "$2" | tr / '\\')"
    shift 2
    local status=0
    (cd "$WINEPREFIX/drive_c" && exec timeout "$seconds" wine "$program" "$@" </dev/null) &
    wait $! || status=$?
    [ "$status" -ne 124 ] || echo "still running after $seconds s: ended" >&2
    return "$status"
}
