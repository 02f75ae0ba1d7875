#!/usr/bin/env python3
"""Wakeups of the whole process on a still screen and during the talk, against a bare Qt
Widgets window: every thread's context switches (voluntary and not) over a span of wall
time, per second, with the threads that woke named. Runs under an X server of its own
(Xvfb) with SDL's dummy audio driver, whose thread wakes every audio period like a real
device's. Prints a table and writes JSON."""
import argparse
import json
import os
import time

from startup import env_for, sample_while_ready, start_xvfb


def switches(pid):
    """Context switches so far per thread: {tid: (name, count)}."""
    found = {}
    for tid in os.listdir(f"/proc/{pid}/task"):
        try:
            with open(f"/proc/{pid}/task/{tid}/status") as f:
                fields = dict(line.split(":", 1) for line in f if ":" in line)
            count = int(fields["voluntary_ctxt_switches"]) + int(fields["nonvoluntary_ctxt_switches"])
            found[tid] = (fields["Name"].strip(), count)
        except (FileNotFoundError, ProcessLookupError, KeyError):
            pass
    return found


def wakeups(cmd, env, seconds, settle):
    """Wakeups per second over `seconds`, once the program is ready, and by thread name."""
    before, after, span = sample_while_ready(cmd, env, seconds, settle, switches)
    by_name = {}
    for tid, (name, count) in after.items():
        by_name[name] = by_name.get(name, 0) + count - before.get(tid, (name, 0))[1]
    total = sum(by_name.values())
    return {"per_second": round(total / span, 2),
            "by_thread": {n: round(c / span, 2) for n, c in sorted(by_name.items(), key=lambda kv: -kv[1]) if c}}


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--build", default="build-bench")
    ap.add_argument("--seconds", type=float, default=10.0)
    ap.add_argument("--json", default="bench/results/wakeups.json")
    args = ap.parse_args()
    idle = os.path.join(args.build, "bench", "idle_host")
    bare = os.path.join(args.build, "bench", "bare_window")
    xvfb, display = start_xvfb()
    try:
        env = env_for(display)
        result = {"bare": wakeups([bare], env, args.seconds, settle=2.0)}
        # The talk is measured well before its last ten seconds (which may animate at the
        # display rate): the idle host makes it long.
        for screen in ("title-muted", "title", "talk-muted", "talk"):
            result[screen] = wakeups([idle, screen], env, args.seconds, settle=3.0)
        result["goal_per_second"] = {"title-muted": 1, "talk-muted": 3, "talk": "3 plus the audio device's own"}
        result["seconds"] = args.seconds
        result["machine"] = f"{os.uname().machine}, {os.cpu_count()} cores"
        result["date"] = time.strftime("%Y-%m-%d")
        print(f"{'wakeups per second':24}{'total':>8}  by thread")
        for name in ("bare", "title-muted", "title", "talk-muted", "talk"):
            r = result[name]
            threads = ", ".join(f"{n} {c}" for n, c in r["by_thread"].items())
            print(f"{name:24}{r['per_second']:8.1f}  {threads}")
        os.makedirs(os.path.dirname(args.json), exist_ok=True)
        with open(args.json, "w") as f:
            json.dump(result, f, indent=2)
    finally:
        xvfb.terminate()


if __name__ == "__main__":
    main()
