#!/bin/bash
# Runs layout_test at every common scale from 100 to 300 % (96 to 288 dpi): in a Wine
# prefix of its own (its LogPixels is the screen's dpi for every program of a new
# session), on the tests' display. There the test also sets the user's time format,
# 12-hour and 24-hour.
#   layout_dpi.sh BUILD_DIR LAYOUT_TEST_EXE
set -euo pipefail
build=$(cd "$1" && pwd)
driver=$2
. "$(dirname "$0")/../wine_prefix.sh"
own_wine_prefix "$build" wine-layout
# As in the tests' own prefix (tests/desktop.sh): drive Z: reaches the build tree alone.
limit_drive_z "$build"

# Started by its path on drive Z: (as tests/desktop.sh maps it), from drive C:.
program="Z:$(printf '%s' "$driver" | tr / '\\')"
cd "$WINEPREFIX/drive_c"
status=0
for dpi in 96 120 144 168 192 216 240 288; do
    wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$dpi" /f </dev/null >/dev/null 2>&1
    # A new session takes the prefix's dpi.
    wineserver -k 2>/dev/null || true
    wineserver -w 2>/dev/null || true
    echo "=== $dpi dpi"
    # A box left open would hold the run: each scale gets five minutes.
    TOCKMERE_EXPECT_DPI=$dpi timeout 300 wine "$program" --gtest_color=no </dev/null || status=1
done
exit $status
