#!/bin/bash
# Runs work_area_test at 192 dpi on a 1,024 x 768 display and in a Wine prefix of its
# own (its LogPixels is the screen's dpi for every program of the session).
#   work_area_dpi.sh BUILD_DIR DESKTOP_KEEPER WORK_AREA_TEST_EXE
set -euo pipefail
build=$(cd "$1" && pwd)
. "$(dirname "$0")/../wine_prefix.sh"
dpi=192
own_desktop "$build" work_area_dpi wine-work-area "$2" "$dpi"
echo "=== $dpi dpi"
TOCKMERE_EXPECT_DPI=$dpi run_on_own_desktop 270 "$3" --gtest_color=no
