#!/usr/bin/env bash
# The advertising and web tests under ThreadSanitizer: the ad network reports from a thread
# of its own, so the ad components' hand-over to the main loop is checked for races here;
# the house-ad tests run a web server beside the game.
# Builds into build-tsan (RelWithDebInfo, -fsanitize=thread); extra arguments go to ctest.
#   scripts/tsan.sh
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
BUILD_TYPE=RelWithDebInfo CMAKE_ARGS="-DODDWORD_SANITIZE=thread" "$root/scripts/build.sh" "$root/build-tsan"
export QT_QPA_PLATFORM=offscreen ODDWORD_AUDIO_DEVICE=null
export TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1 suppressions=$root/scripts/tsan.supp"
cd "$root/build-tsan"
ctest --output-on-failure --timeout 900 -R '^(Ad[A-Za-z]*Test\.|Platforms/AdUnitIdTest\.|DriveAds\.|HouseAd[A-Za-z]*\.)' "$@"
