#!/bin/bash
# Builds Tockmere and runs every test: unit tests under Wine, end-to-end tests
# that drive the real program on a private virtual display. Two more builds must
# pass without a warning, their tests not run: clang's, so that code only GCC
# accepts shows, and the 32-bit one (only 64-bit Wine is installed here).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
for preset in mingw-release clang-release mingw32-release; do
    bash scripts/build.sh "$preset" >/dev/null
done
ctest --preset mingw-release
