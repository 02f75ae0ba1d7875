#!/usr/bin/env python3
"""Wakeups of the whole process on a still screen and during the talk, against a bare Qt
Widgets window: every thread's context switches (voluntary and not) over a span of wall
time, per second, with the threads that woke named. Runs under an X server of its own
(Xvfb) with the null audio device, whose thread wakes every audio period like a real
device's. Prints a table and writes JSON."""
import argparse
import json
import os
import time

from startup import env_for, sample_while_ready, start_xvfb


def switches(pid):
    """Context switches so far per thread: {tid: (name, all, voluntary)}."""
    found = {}
    for tid in os.listdir(f"/proc/{pid}/task"):
        try:
            with open(f"/proc/{pid}/task/{tid}/status") as f:
                fields = dict(line.split(":", 1) for line in f if ":" in line)
            voluntary = int(fields["voluntary_ctxt_switches"])
            found[tid] = (fields["Name"].strip(), voluntary + int(fields["nonvoluntary_ctxt_switches"]), voluntary)
        except (FileNotFoundError, ProcessLookupError, KeyError):
            pass
    return found


def wakeups(cmd, env, seconds, settle):
    """Wakeups per second over `seconds`, once the program is ready, and by thread name; the
    voluntary ones apart (a thread that went to sleep and was woken), as on a loaded machine
    the others (a thread pre-empted) count the load as much as the program."""
    before, after, span = sample_while_ready(cmd, env, seconds, settle, switches)
    by_name = {}
    voluntary = 0
    for tid, (name, count, vol) in after.items():
        was = before.get(tid, (name, 0, 0))
        by_name[name] = by_name.get(name, 0) + count - was[1]
        voluntary += vol - was[2]
    total = sum(by_name.values())
    return {"per_second": round(total / span, 2), "voluntary_per_second": round(voluntary / span, 2),
            "by_thread": {n: round(c / span, 2) for n, c in sorted(by_name.items(), key=lambda kv: -kv[1]) if c}}


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--build", default="build-bench")
    ap.add_argument("--seconds", type=float, default=10.0)
    ap.add_argument("--runs", type=int, default=3)
    ap.add_argument("--json", default="bench/results/wakeups.json")
    args = ap.parse_args()
    idle = os.path.join(args.build, "bench", "idle_host")
    bare = os.path.join(args.build, "bench", "bare_window")
    xvfb, display = start_xvfb()
    try:
        env = env_for(display)
        # The talk is measured well before its last ten seconds (which may animate at the
        # display rate): the idle host makes it long. The programs take turns, each run in
        # another order, and each figure is the run with the median total: on a shared
        # machine a single run says as much of the others' load as of the program.
        programs = [("bare", [bare], 2.0)] + [(s, [idle, s], 3.0) for s in ("title-muted", "title", "talk-muted", "talk")]
        samples = {name: [] for name, _, _ in programs}
        for i in range(args.runs):
            turn = programs[i % len(programs):] + programs[:i % len(programs)]
            for name, cmd, settle in turn:
                samples[name].append(wakeups(cmd, env, args.seconds, settle=settle))
        result = {}
        for name, got in samples.items():
            got.sort(key=lambda r: r["per_second"])
            result[name] = dict(got[len(got) // 2], runs=[r["per_second"] for r in got])
        result["goal_per_second"] = {"title-muted": 1, "talk-muted": 3, "talk": "3 plus the audio device's own"}
        result["seconds"] = args.seconds
        result["runs"] = args.runs
        result["machine"] = f"{os.uname().machine}, {os.cpu_count()} cores"
        result["date"] = time.strftime("%Y-%m-%d")
        print(f"{'wakeups per second':24}{'total':>8}{'woken':>8}  by thread")
        for name in ("bare", "title-muted", "title", "talk-muted", "talk"):
            r = result[name]
            threads = ", ".join(f"{n} {c}" for n, c in r["by_thread"].items())
            print(f"{name:24}{r['per_second']:8.1f}{r['voluntary_per_second']:8.1f}  {threads}")
        os.makedirs(os.path.dirname(args.json), exist_ok=True)
        with open(args.json, "w") as f:
            json.dump(result, f, indent=2)
    finally:
        xvfb.terminate()


if __name__ == "__main__":
    main()
