#!/bin/bash
# Runs a test program on a display and in a Wine prefix of its own (own_desktop in
# wine_prefix.sh), for at most SECONDS.
#   own_desktop.sh BUILD_DIR NAME DESKTOP_KEEPER SECONDS PROGRAM [ARGS...]
set -euo pipefail
build=$(cd "$1" && pwd)
. "$(dirname "$0")/wine_prefix.sh"
own_desktop "$build" "$2" wine-test "$3"
shift 3
run_on_own_desktop "$@"
