#!/usr/bin/env python3
"""Tap latencies from bench/taps_bench.cpp, one launch a run, the kinds of run taking turns,
the median of each tap over the runs:
- the first tap on each screen against a later tap on it, with screens built ahead in idle
  frames (as the program does) and built on their first showing (taps.json);
- the same screens with 3 and with 30 players, later taps (players.json).
Writes JSON."""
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
ap.add_argument("--players-json", default="bench/results/players.json")
args = ap.parse_args()
env = dict(os.environ, QT_QPA_PLATFORM="offscreen", ODDWORD_AUDIO_DEVICE="null")
kinds = [("ahead", 3), ("lazy", 3), ("ahead", 30)]
runs = {k: [] for k in kinds}
for i in range(args.runs):
    for kind in kinds[i % len(kinds):] + kinds[:i % len(kinds)]:
        mode, players = kind
        out = subprocess.run([os.path.join(args.build, "bench", "taps_bench"), mode, str(players)], env=env,
                             capture_output=True, check=True, text=True).stdout
        runs[kind].append(json.loads(out[out.index("{"):]))


def median(kind, which, name):
    return round(statistics.median(r[which][name] for r in runs[kind]), 2)


machine = {"runs": args.runs, "machine": f"{os.uname().machine}, {os.cpu_count()} cores", "date": time.strftime("%Y-%m-%d")}
taps = {}
for mode in ("ahead", "lazy"):
    kind = (mode, 3)
    taps[mode] = {}
    print(f"{mode}: first tap / later tap, ms")
    for name in runs[kind][0]["first_ms"]:
        first, later = median(kind, "first_ms", name), median(kind, "later_ms", name)
        taps[mode][name] = {"first_ms": first, "later_ms": later, "excess_ms": round(first - later, 2)}
        print(f"  {name:18}{first:8.1f}{later:8.1f}   {first - later:+.1f}")
taps["goal_excess_ms"] = 16
taps["note"] = ("wall time from the press to the end of the picture it brings and one frame, 3 players, on Qt's offscreen "
                "platform; back_to_settings shows the interstitial ad (closed before the next tap, as a player closes it), "
                "title resets the players; each press keeps the frames after it from work ahead, as the program's host does")
taps.update(machine)
with open(args.json, "w") as f:
    json.dump(taps, f, indent=2)

players = {}
print("later taps with 3 / 30 players, ms")
for name in runs[("ahead", 3)][0]["later_ms"]:
    few, many = median(("ahead", 3), "later_ms", name), median(("ahead", 30), "later_ms", name)
    players[name] = {"players_3_ms": few, "players_30_ms": many, "excess_ms": round(many - few, 2)}
    print(f"  {name:18}{few:8.1f}{many:8.1f}   {many - few:+.1f}")
players = {"later_tap": players, "goal_excess_ms": 2,
           "note": ("later taps (the screens already built), wall time from the press to the end of its picture and one frame; "
                    "the interstitial shown on the way back to the settings is closed before the next tap, as a player closes it, "
                    "and each press keeps the frames after it from work ahead, as the program's host does")}
players.update(machine)
with open(args.players_json, "w") as f:
    json.dump(players, f, indent=2)
