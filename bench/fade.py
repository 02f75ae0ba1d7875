#!/usr/bin/env python3
"""Runs fade_bench at pixel density 1 and 2 (Qt's offscreen platform), the two densities
taking turns over several runs, and writes the median of each figure into one JSON file."""
import argparse
import json
import os
import statistics
import subprocess
import time

ap = argparse.ArgumentParser()
ap.add_argument("--build", default="build-bench")
ap.add_argument("--runs", type=int, default=5)
ap.add_argument("--json", default="bench/results/fade.json")
args = ap.parse_args()
runs = {1: [], 2: []}
for _ in range(args.runs):
    for density in runs:
        env = dict(os.environ, QT_QPA_PLATFORM="offscreen", QT_SCALE_FACTOR=str(density), ODDWORD_AUDIO_DEVICE="null")
        out = subprocess.run([os.path.join(args.build, "bench", "fade_bench")], env=env, capture_output=True, check=True, text=True)
        runs[density].append(json.loads(out.stdout))
result = {}
for density, got in runs.items():
    r = {"density": density}
    for screen in ("reveal", "talk"):
        r[screen] = {key: round(statistics.median(g[screen][key] for g in got), 3)
                     for key in ("frame_ms_mean", "frame_ms_median", "frame_ms_max", "first_step_frame")}
        r[screen]["frame_ms_mean_runs"] = [g[screen]["frame_ms_mean"] for g in got]
        s = r[screen]
        print(f"density {density}, dialog on the {screen}: {s['frame_ms_mean']:.2f} ms a frame (median frame {s['frame_ms_median']:.2f}, "
              f"max {s['frame_ms_max']:.2f}), first step in frame {int(s['first_step_frame'])}")
    result[f"density_{density}"] = r
result["goal_frame_ms"] = {"density_1": 1.0, "density_2": 2.0}
result["note"] = "the process's CPU time over the animation's frames, the mean a frame; the median of the runs"
result["runs"] = args.runs
result["machine"] = f"{os.uname().machine}, {os.cpu_count()} cores"
result["date"] = time.strftime("%Y-%m-%d")
with open(args.json, "w") as f:
    json.dump(result, f, indent=2)
