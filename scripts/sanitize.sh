#!/usr/bin/env bash
# The test suite under sanitizers, each in a build directory of its own:
#   address  the whole suite under AddressSanitizer and UndefinedBehaviorSanitizer
#   thread   the advertising and web tests under ThreadSanitizer
# Usage: scripts/sanitize.sh [address|thread|all] [extra ctest arguments]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh"
which=${1:-all}
shift || true
export QT_QPA_PLATFORM=offscreen ODDWORD_AUDIO_DEVICE=null

run_address() {
  BUILD_TYPE=RelWithDebInfo CMAKE_ARGS="-DODDWORD_SANITIZE=address,undefined" "$root/scripts/build.sh" "$root/build-asan"
  # Leaks count too: scripts/lsan.supp names the few allocations of Qt and fontconfig that
  # live until exit by design, and nothing of the game's own.
  export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
  export LSAN_OPTIONS="suppressions=$root/scripts/lsan.supp"
  export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
  (cd "$root/build-asan" && ctest --output-on-failure --timeout 900 -j "$(nproc)" "$@")
}

run_thread() { "$root/scripts/tsan.sh" "$@"; }

case "$which" in
  address) run_address "$@" ;;
  thread) run_thread "$@" ;;
  all) run_address "$@"; run_thread "$@" ;;
  *) echo "usage: $0 [address|thread|all]" >&2; exit 2 ;;
esac
