#!/bin/bash
# Runs layout_test at one scale (layout_dpi.<percent> for each common scale from 100 to
# 300 %, side by side): on a display and in a Wine prefix of its own whose LogPixels is
# that dpi for every program of the session. There the test also sets the user's time
# format, 12-hour and 24-hour.
#   layout_dpi.sh BUILD_DIR DPI DESKTOP_KEEPER LAYOUT_TEST_EXE
set -euo pipefail
build=$(cd "$1" && pwd)
dpi=$2
. "$(dirname "$0")/../wine_prefix.sh"
own_desktop "$build" "layout_dpi.$dpi" wine-layout "$3" "$dpi"
echo "=== $dpi dpi"
# A box left open would hold the run: five minutes at most.
TOCKMERE_EXPECT_DPI=$dpi run_on_own_desktop 300 "$4" --gtest_color=no
