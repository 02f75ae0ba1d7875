#!/usr/bin/env bash
# Configures (once) and builds the project in Release into the given directory: all of it,
# or only the targets named after the directory.
#
#   scripts/build.sh [BUILD_DIR [TARGET...]]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-"$root/build"}
targets=("${@:2}")
type=${BUILD_TYPE:-Release}
if [ ! -f "$build/CMakeCache.txt" ]; then
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE="$type" ${CMAKE_ARGS:-}
fi
if ((${#targets[@]})); then
  cmake --build "$build" --parallel "${JOBS:-$(nproc)}" --target "${targets[@]}"
else
  cmake --build "$build" --parallel "${JOBS:-$(nproc)}"
fi
