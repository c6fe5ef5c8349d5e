#!/bin/bash
# Configures and builds the release preset; prints the build folder.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake --preset mingw-release >/dev/null
cmake --build --preset mingw-release -j "$(nproc)" >&2
echo "$PWD/build/mingw-release"
