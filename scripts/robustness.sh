#!/usr/bin/env bash
# The long robustness suite (./test runs a short version of each part):
#   1. the whole suite under AddressSanitizer + UndefinedBehaviorSanitizer, the ad and web
#      tests under ThreadSanitizer;
#   2. libFuzzer on the bank loader, the app-info reader and the stored-date reader;
#   3. the settings store killed 200 times while saving;
#   4. 20,000 random steps through the test driver (4 seeds x 5,000).
# Usage: scripts/robustness.sh [fuzz seconds per target, default 120]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
fuzz_seconds=${1:-120}
"$root/scripts/setup.sh"
"$root/scripts/build.sh" "$root/build"
export QT_QPA_PLATFORM=offscreen ODDWORD_AUDIO_DEVICE=null

echo "== durability: 200 kills while saving"
ODDWORD_DURABILITY_KILLS=200 "$root/build/bin/oddword_tests" --gtest_filter='Durability*'

echo "== monkey: 20,000 random steps"
ODDWORD_MONKEY_STEPS=5000 "$root/build/bin/oddword_tests" --gtest_filter='*Monkey*' --gtest_also_run_disabled_tests

echo "== sanitizers"
"$root/scripts/sanitize.sh" all

echo "== fuzzing, ${fuzz_seconds}s per target"
"$root/scripts/fuzz.sh" "$fuzz_seconds"
