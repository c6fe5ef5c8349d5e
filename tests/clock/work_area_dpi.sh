#!/bin/bash
# Runs work_area_test at 192 dpi on the tests' 1,024 x 768 display, in a Wine prefix
# of its own (its LogPixels is the screen's dpi for every program of a new session).
#   work_area_dpi.sh BUILD_DIR WORK_AREA_TEST_EXE
set -euo pipefail
build=$(cd "$1" && pwd)
driver=$2
. "$(dirname "$0")/../wine_prefix.sh"
own_wine_prefix "$build" wine-work-area
# As in the tests' own prefix (tests/desktop.sh): drive Z: reaches the build tree alone.
limit_drive_z "$build"

program="Z:$(printf '%s' "$driver" | tr / '\\')"
cd "$WINEPREFIX/drive_c"
dpi=192
wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$dpi" /f </dev/null >/dev/null 2>&1
# A new session takes the prefix's dpi.
wineserver -k 2>/dev/null || true
wineserver -w 2>/dev/null || true
echo "=== $dpi dpi"
TOCKMERE_EXPECT_DPI=$dpi timeout 300 wine "$program" --gtest_color=no </dev/null
