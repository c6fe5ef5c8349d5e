#!/bin/bash
# Builds Tockmere and starts it under Wine, in the build tree's own Wine prefix,
# on the current display, or on a virtual one when there is none.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
build=$(bash scripts/build.sh)

export WINEPREFIX="$build/wine" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
xvfb_pid=
if [ -z "${DISPLAY:-}" ]; then
    n=50
    while [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ]; do n=$((n + 1)); done
    Xvfb ":$n" -screen 0 1024x768x24 -nolisten tcp </dev/null >/dev/null 2>&1 &
    xvfb_pid=$!
    export DISPLAY=":$n"
    for _ in $(seq 50); do [ -e "/tmp/.X11-unix/X$n" ] && break; sleep 0.1; done
    cat <<MSG
No display found: Tockmere runs on the virtual display $DISPLAY.
To see it, move the pointer into the top-left corner and take a screenshot:
    DISPLAY=$DISPLAY xdotool mousemove 10 10 && sleep 1 && import -display $DISPLAY -window root tockmere.png
Stop it with Ctrl+C.
MSG
fi
if [ ! -f "$WINEPREFIX/system.reg" ]; then
    echo "Preparing the Wine prefix $WINEPREFIX (once)..."
    wineboot -i >/dev/null 2>&1
    # Virtual display without a window manager: let Wine draw frames itself.
    [ -n "$xvfb_pid" ] && wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f >/dev/null 2>&1
fi
cleanup() {
    wineserver -k 2>/dev/null || true
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
}
trap cleanup EXIT
echo "Tockmere is running: move the pointer into the top-left corner of the screen to see the clock."
wine "$build/tockmere.exe"
