#!/usr/bin/env bash
# Configures (once) and builds the project in Release into the given directory.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-"$root/build"}
type=${BUILD_TYPE:-Release}
if [ ! -f "$build/CMakeCache.txt" ]; then
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE="$type" ${CMAKE_ARGS:-}
fi
cmake --build "$build" --parallel "$(nproc)"
