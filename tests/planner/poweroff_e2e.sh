#!/bin/bash
# Runs poweroff_e2e on a display and in a Wine prefix of its own, with its own
# wineserver: the switch-off it asks for ends that session and nothing else.
#   poweroff_e2e.sh BUILD_DIR HELPER_EXE DRIVER_EXE
set -euo pipefail
build=$(cd "$1" && pwd)
. "$(dirname "$0")/../wine_prefix.sh"
# The desktop keeper, HELPER_EXE, is a windowed process older than the program under
# test: Wine ends the session's processes in process-id order and can stall on the one
# after a program that ends itself.
own_desktop "$build" poweroff_e2e wine-poweroff "$2"
run_on_own_desktop 150 "$3" --gtest_color=no
