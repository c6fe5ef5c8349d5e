#!/bin/bash
# Runs poweroff_e2e in a Wine prefix of its own, with its own wineserver, on the
# tests' display: the switch-off it asks for ends that session and nothing else.
#   poweroff_e2e.sh BUILD_DIR HELPER_EXE DRIVER_EXE
set -euo pipefail
build=$(cd "$1" && pwd)
helper=$2
driver=$3
prefix="$build/wine-poweroff"
export WINEPREFIX="$prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
DISPLAY=$(cat "$build/desktop/display")
export DISPLAY

finish() {
    wineserver -k 2>/dev/null || true
    wineserver -w 2>/dev/null || true
    rm -rf "$prefix"
}
trap finish EXIT

rm -rf "$prefix"
mkdir -p "$prefix"
wineserver -p </dev/null >/dev/null 2>&1
wineboot -i </dev/null >/dev/null 2>&1
find "$prefix/drive_c/users" -type l | while read -r link; do rm "$link" && mkdir "$link"; done
wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f </dev/null >/dev/null 2>&1
wine reg add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0 /f </dev/null >/dev/null 2>&1
# A windowed process older than the program under test: Wine ends the session's
# processes in process-id order and can stall on the one after a program that ends itself.
wine "$helper" </dev/null >/dev/null 2>&1 &
wine "$driver" --gtest_color=no </dev/null
