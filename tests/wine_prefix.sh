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

# A prefix of the script's own, BUILD_DIR/NAME, made anew on the display of the tests
# (tests/desktop.sh) and removed with its session when the script ends.
own_wine_prefix() {  # own_wine_prefix BUILD_DIR NAME
    use_wine_prefix "$1/$2"
    DISPLAY=$(cat "$1/desktop/display")
    export DISPLAY
    trap end_own_wine_prefix EXIT
    make_wine_prefix
}

end_own_wine_prefix() {
    wineserver -k 2>/dev/null || true
    wineserver -w 2>/dev/null || true
    rm -rf "$WINEPREFIX"
}
