#!/usr/bin/env bash
# Fuzzes the question-bank loader, the app-info record reader and the stored-date reader
# with libFuzzer (clang, with AddressSanitizer): no crash, hang or leak.
# Usage: scripts/fuzz.sh [seconds per target, default 60]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh"
seconds=${1:-60}
command -v clang++ >/dev/null || { echo "clang++ is needed for fuzzing" >&2; exit 1; }
build="$root/build-fuzz"
if [ ! -f "$build/CMakeCache.txt" ]; then
  CC=clang CXX=clang++ cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DODDWORD_FUZZ=ON -DBUILD_TESTING=OFF
fi
cmake --build "$build" --parallel "$(nproc)"
export QT_QPA_PLATFORM=offscreen ASAN_OPTIONS=detect_leaks=1
export LSAN_OPTIONS="suppressions=$root/scripts/lsan.supp"
status=0
for target in "$build"/fuzz/*_fuzz; do
  name=$(basename "$target" _fuzz)
  corpus="$build/fuzz-corpus/$name"
  mkdir -p "$corpus"
  echo "== $name: ${seconds}s"
  mkdir -p "$build/fuzz-artifacts"
  "$target" -artifact_prefix="$build/fuzz-artifacts/$name-" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
    "$corpus" "$root/fuzz/corpus/$name" 2>&1 | tail -n 12 || status=1
done
exit $status
