# Sourced by the benchmark runners that run Wine programs, after tree.sh has set `work`.
#   . bench/wine_display.sh; wine_display NAME
# starts a private Xvfb display and uses a Wine prefix of the run's own,
# $work/NAME-prefix (made once, then kept for later runs); the display and the
# prefix's wineserver end with the run. Logs go to $work/NAME-*.log. Drive letters
# linked into the prefix are seen only when linked before its wineserver starts.
#   . bench/wine_display.sh; wine_prefix
# the same without a display, for programs that show no window: $work/prefix.
wine_display() {  # wine_display NAME
    local name=$1
    export WINEPREFIX="$work/$name-prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
    local n=$((300 + RANDOM % 100))
    while [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ]; do n=$((n + 1)); done
    Xvfb ":$n" -screen 0 1024x768x24 -nolisten tcp </dev/null >"$work/$name-xvfb.log" 2>&1 &
    xvfb=$!
    trap 'wineserver -k 2>/dev/null || true; kill $xvfb 2>/dev/null || true' EXIT
    for _ in $(seq 50); do [ -e "/tmp/.X11-unix/X$n" ] && break; sleep 0.1; done
    export DISPLAY=":$n"
    if [ ! -f "$work/$name-prefix.done" ]; then
        rm -rf "$WINEPREFIX"
        wineboot -i >"$work/$name-wineboot.log" 2>&1
        wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f >/dev/null 2>&1
        wineserver -w
        touch "$work/$name-prefix.done"
    fi
}

wine_prefix() {
    export WINEPREFIX="$work/prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
    unset DISPLAY
    if [ ! -f "$work/prefix.done" ]; then
        rm -rf "$WINEPREFIX"
        wineboot -i >"$work/wineboot.log" 2>&1
        touch "$work/prefix.done"
    fi
    # Kept up for the whole run, so that no program waits for it to start.
    wineserver -p </dev/null >/dev/null 2>&1 || true
    trap 'wineserver -k 2>/dev/null || true' EXIT
}

# A Linux path as the prefix's drive Z: shows it.
winpath() { printf 'Z:%s' "${1//\//\\}"; }
