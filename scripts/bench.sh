#!/usr/bin/env bash
# Runs the benchmarks: start-up, idle cost and wakeups against a bare Qt window, the cost of one
# frame and of a dialog's animation frames, the first tap on each screen, 3 against 30
# players, memory over 2,000 games and 2,000 rounds given up at their start, the question bank's load and draw times. Prints tables;
# writes JSON figures into bench/results/.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh"
if ! command -v Xvfb >/dev/null; then
  sudo_cmd=(); [ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends xvfb xauth
fi
# BENCH_BUILD: a build directory of one's own configured with -DODDWORD_BENCH=ON, instead of
# a build of its own in build-bench.
build="${BENCH_BUILD:-$root/build-bench}"
CMAKE_ARGS="-DODDWORD_BENCH=ON -DBUILD_TESTING=OFF" "$root/scripts/build.sh" "$build"
mkdir -p "$root/bench/results"
export QT_QPA_PLATFORM=offscreen ODDWORD_AUDIO_DEVICE=null
cd "$root"
echo "== frame cost"
"$build/bench/frame_bench" --benchmark_out="$root/bench/results/frame.json" --benchmark_out_format=json
echo "== question bank"
"$build/bench/bank_bench" --benchmark_out="$root/bench/results/bank.json" --benchmark_out_format=json
echo "== start-up and idle"
python3 "$root/bench/startup.py" --build "$build" --json "$root/bench/results/startup.json" "$@"
echo "== dialog animation frames"
python3 "$root/bench/fade.py" --build "$build" --json "$root/bench/results/fade.json"
echo "== the first tap on each screen against a later one; 3 against 30 players"
python3 "$root/bench/taps.py" --build "$build" --json "$root/bench/results/taps.json" --players-json "$root/bench/results/players.json"
echo "== memory over 2,000 games"
QT_QPA_PLATFORM=offscreen "$build/bench/games_bench" 2000 > "$root/bench/results/games.json"
cat "$root/bench/results/games.json"
echo "== memory over 2,000 rounds given up at their start"
QT_QPA_PLATFORM=offscreen "$build/bench/games_bench" 2000 abandoned > "$root/bench/results/games_abandoned.json"
cat "$root/bench/results/games_abandoned.json"
echo "== wakeups"
python3 "$root/bench/wakeups.py" --build "$build" --json "$root/bench/results/wakeups.json"
echo "== house-ad records: our service and nginx under a loopback load"
python3 "$root/bench/houseads_load.py" --build "$build" --json "$root/bench/results/houseads_load.json"
