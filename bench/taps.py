#!/usr/bin/env python3
"""First tap on each screen against a later tap on it (bench/taps_bench.cpp), with screens
built ahead in idle frames (as the program does) and built on their first showing: runs of
the two interleaved, one launch each, the median of each tap over the runs. Writes JSON."""
import argparse
import json
import os
import statistics
import subprocess
import time

ap = argparse.ArgumentParser()
ap.add_argument("--build", default="build-bench")
ap.add_argument("--runs", type=int, default=5)
ap.add_argument("--json", default="bench/results/taps.json")
args = ap.parse_args()
env = dict(os.environ, QT_QPA_PLATFORM="offscreen", SDL_AUDIODRIVER="dummy")
runs = {"ahead": [], "lazy": []}
for _ in range(args.runs):
    for mode in runs:
        out = subprocess.run([os.path.join(args.build, "bench", "taps_bench"), mode], env=env, capture_output=True,
                             check=True, text=True).stdout
        runs[mode].append(json.loads(out[out.index("{"):]))

result = {}
for mode, got in runs.items():
    taps = {}
    for name in got[0]["first_ms"]:
        first = statistics.median(r["first_ms"][name] for r in got)
        later = statistics.median(r["later_ms"][name] for r in got)
        taps[name] = {"first_ms": round(first, 2), "later_ms": round(later, 2), "excess_ms": round(first - later, 2)}
    result[mode] = taps
    print(f"{mode}: first tap / later tap, ms (median of {args.runs})")
    for name, t in taps.items():
        print(f"  {name:18}{t['first_ms']:8.1f}{t['later_ms']:8.1f}   {t['excess_ms']:+.1f}")
result["goal_excess_ms"] = 16
result["note"] = ("wall time from the press to the end of its picture, one launch per run, the two modes interleaved; "
                  "back_to_settings shows the interstitial ad the first time")
result["runs"] = args.runs
result["machine"] = f"{os.uname().machine}, {os.cpu_count()} cores"
result["date"] = time.strftime("%Y-%m-%d")
with open(args.json, "w") as f:
    json.dump(result, f, indent=2)
