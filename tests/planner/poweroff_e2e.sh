#!/bin/bash
# Runs poweroff_e2e in a Wine prefix of its own, with its own wineserver, on the
# tests' display: the switch-off it asks for ends that session and nothing else.
#   poweroff_e2e.sh BUILD_DIR HELPER_EXE DRIVER_EXE
set -euo pipefail
build=$(cd "$1" && pwd)
helper=$2
driver=$3
. "$(dirname "$0")/../wine_prefix.sh"
own_wine_prefix "$build" wine-poweroff
# A windowed process older than the program under test: Wine ends the session's
# processes in process-id order and can stall on the one after a program that ends itself.
wine "$helper" </dev/null >/dev/null 2>&1 &
wine "$driver" --gtest_color=no </dev/null
