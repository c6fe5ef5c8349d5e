#!/bin/bash
# Builds Tockmere and runs every test: unit tests under Wine, end-to-end tests
# that drive the real program on a private virtual display.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
bash scripts/build.sh >/dev/null
ctest --preset mingw-release
