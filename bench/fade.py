#!/usr/bin/env python3
"""Runs fade_bench at pixel density 1 and 2 (Qt's offscreen platform) and writes both into
one JSON file."""
import argparse
import json
import os
import subprocess
import time

ap = argparse.ArgumentParser()
ap.add_argument("--build", default="build-bench")
ap.add_argument("--json", default="bench/results/fade.json")
args = ap.parse_args()
result = {}
for density in (1, 2):
    env = dict(os.environ, QT_QPA_PLATFORM="offscreen", QT_SCALE_FACTOR=str(density), SDL_AUDIODRIVER="dummy")
    out = subprocess.run([os.path.join(args.build, "bench", "fade_bench")], env=env, capture_output=True, check=True, text=True)
    result[f"density_{density}"] = json.loads(out.stdout)
    for screen in ("reveal", "talk"):
        r = result[f"density_{density}"][screen]
        print(f"density {density}, dialog on the {screen}: {r['frame_ms_mean']:.2f} ms a frame (max {r['frame_ms_max']:.2f}), "
              f"first step in frame {r['first_step_frame']}")
result["goal_frame_ms"] = {"density_1": 1.0, "density_2": 2.0}
result["machine"] = f"{os.uname().machine}, {os.cpu_count()} cores"
result["date"] = time.strftime("%Y-%m-%d")
with open(args.json, "w") as f:
    json.dump(result, f, indent=2)
