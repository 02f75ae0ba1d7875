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
# New sources picked up by a glob change the autogen info but not its timestamp; make
# moc run again for those targets.
cmake --build "$build" --target help >/dev/null 2>&1 || true
find "$build" -name AutogenInfo.json -path '*_autogen.dir/*' 2>/dev/null | while read -r info; do
  dir=$(dirname "$info"); target=$(basename "$dir" .dir)
  stamp=$(dirname "$(dirname "$dir")")/$target/timestamp
  if [ -f "$stamp" ] && [ "$info" -nt "$stamp" ]; then rm -f "$stamp"; fi
done
if ((${#targets[@]})); then
  cmake --build "$build" --parallel "$(nproc)" --target "${targets[@]}"
else
  cmake --build "$build" --parallel "$(nproc)"
fi
