#!/usr/bin/env python3
"""Start-up and idle cost of the game against a bare Qt Widgets window of the same size.

Start-up: from process start to the first painted frame (the program prints "first-paint"),
and peak memory (maximum resident set size over the first second after that), several runs
each, alternating the two programs, at pixel density 1 and 2 (QT_SCALE_FACTOR). Idle: CPU time used over a span of wall time with the window shown.

Runs under an X server of its own (Xvfb). Prints a table and writes JSON."""
import argparse
import itertools
import json
import os
import shutil
import signal
import statistics
import subprocess
import sys
import tempfile
import time


def start_xvfb():
    # BENCH_DISPLAY: the one display number to use (a shared machine gives each its own).
    wanted = os.environ.get("BENCH_DISPLAY", "").lstrip(":")
    for display in [int(wanted)] if wanted else range(90, 120):
        if os.path.exists(f"/tmp/.X{display}-lock"):
            continue
        proc = subprocess.Popen(["Xvfb", f":{display}", "-screen", "0", "720x1280x24", "-nolisten", "tcp"],
                                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        for _ in range(50):
            if os.path.exists(f"/tmp/.X11-unix/X{display}"):
                return proc, f":{display}"
            time.sleep(0.1)
        proc.kill()
    sys.exit("could not start Xvfb")


def env_for(display, extra=None):
    env = dict(os.environ, DISPLAY=display, QT_QPA_PLATFORM="xcb", ODDWORD_AUDIO_DEVICE="null")
    env.pop("WAYLAND_DISPLAY", None)
    env.update(extra or {})
    return env


def one_start(cmd, env):
    """Seconds from spawn to the first painted frame, peak RSS in MB, and the CPU seconds
    (user and system) the program used up to a second after that picture, when it ends."""
    t0 = time.perf_counter()
    proc = subprocess.Popen(cmd, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL,
                            env=dict(env, ODDWORD_REPORT_FIRST_PAINT="quit"))
    elapsed = None
    for line in proc.stdout:
        if line.strip() == b"first-paint":
            elapsed = time.perf_counter() - t0
            break
    proc.stdout.close()
    _, status, usage = os.wait4(proc.pid, 0)
    proc.returncode = status
    if elapsed is None:
        raise RuntimeError(f"{cmd[0]} never painted (status {status})")
    return elapsed, usage.ru_maxrss / 1024.0, usage.ru_utime + usage.ru_stime


def cpu_seconds(pid):
    with open(f"/proc/{pid}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    ticks = os.sysconf("SC_CLK_TCK")
    return (int(fields[11]) + int(fields[12])) / ticks


def sample_while_ready(cmd, env, seconds, settle, sample):
    """Starts the program, waits for its "ready" (or "first-paint"), lets it settle, and
    returns sample(pid) before and after `seconds` of wall time with the time between."""
    proc = subprocess.Popen(cmd, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, env=env)
    try:
        for line in proc.stdout:
            if line.strip() in (b"ready", b"first-paint"):
                break
        time.sleep(settle)
        before, t0 = sample(proc.pid), time.perf_counter()
        time.sleep(seconds)
        after, t1 = sample(proc.pid), time.perf_counter()
        return before, after, t1 - t0
    finally:
        proc.send_signal(signal.SIGTERM)
        try:
            proc.wait(5)
        except subprocess.TimeoutExpired:
            proc.kill()


def idle_cost(cmd, env, seconds, settle):
    """Percent of one core used over `seconds` of wall time, once the program says "ready"."""
    c0, c1, span = sample_while_ready(cmd, env, seconds, settle, cpu_seconds)
    return 100.0 * (c1 - c0) / span


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--build", default="build-bench")
    ap.add_argument("--runs", type=int, default=21)
    ap.add_argument("--idle-seconds", type=float, default=20.0)
    ap.add_argument("--json", default="bench/results/startup.json")
    ap.add_argument("--densities", default="1,2", help="pixel densities (QT_SCALE_FACTOR), comma-separated")
    args = ap.parse_args()

    game = os.path.join(args.build, "bin", "oddword")
    bare = os.path.join(args.build, "bench", "bare_window")
    xvfb, display = start_xvfb()
    data = tempfile.mkdtemp(prefix="oddword-bench-")
    try:
        env = env_for(display)
        # Every start gets a data folder of its own, so each is the same launch: with one
        # folder shared, every fourth start would be the one that asks for a review.
        starts = itertools.count()

        def game_cmd():
            return [game, "--data-dir", os.path.join(data, str(next(starts)))]

        def bare_cmd():
            return [bare]

        for cmd in (game_cmd, bare_cmd):  # warm the file cache once
            one_start(cmd(), env)
        densities = [d for d in args.densities.split(",") if d]
        runs = {d: {"game": [], "bare": []} for d in densities}
        programs = [("game", game_cmd), ("bare", bare_cmd)]
        for i in range(args.runs):
            # Each in turn goes first, and each starts on a settled machine: a program that
            # has just ended still costs the X server and the kernel some work. The pixel
            # densities take turns too, so a busier minute weighs on all of them alike.
            for d in densities:
                for name, cmd in programs if i % 2 == 0 else reversed(programs):
                    time.sleep(0.2)
                    runs[d][name].append(one_start(cmd(), env_for(display, {"QT_SCALE_FACTOR": d})))

        def summary(samples):
            return {
                "start_ms_median": 1000 * statistics.median(s[0] for s in samples),
                "peak_rss_mb_median": statistics.median(s[1] for s in samples),
                "cpu_ms_median": 1000 * statistics.median(s[2] for s in samples),
                "start_ms": [round(1000 * s[0], 1) for s in samples],
            }

        by_density = {}
        for d, programs_runs in runs.items():
            one = {name: summary(samples) for name, samples in programs_runs.items()}
            one["start_ratio"] = one["game"]["start_ms_median"] / one["bare"]["start_ms_median"]
            one["extra_peak_rss_mb"] = one["game"]["peak_rss_mb_median"] - one["bare"]["peak_rss_mb_median"]
            # Pair by pair, so a busier minute weighs on both programs alike.
            pairs = list(zip(programs_runs["game"], programs_runs["bare"]))
            one["extra_peak_rss_mb_paired_median"] = statistics.median(g[1] - b[1] for g, b in pairs)
            one["start_ratio_paired_median"] = statistics.median(g[0] / b[0] for g, b in pairs)
            by_density[d] = one
        # The first density's figures at the top, as readers of the older files expect.
        result = dict(by_density[densities[0]])
        result["densities"] = by_density

        idle = os.path.join(args.build, "bench", "idle_host")
        result["idle_cpu_percent"] = {
            screen: idle_cost([idle, screen], env, args.idle_seconds, settle=2.0) for screen in ("title", "talk")
        }
        result["idle_goal_percent"] = {"title": 1.0, "talk": 2.0}

        result["runs"] = args.runs
        result["machine"] = f"{os.uname().machine}, {os.cpu_count()} cores"
        result["date"] = time.strftime("%Y-%m-%d")
        result["load_average_at_end"] = [round(x, 2) for x in os.getloadavg()]

        print(f"{'':24}{'game':>12}{'bare Qt':>12}")
        for d, one in by_density.items():
            print(f"density {d}")
            print(f"{'  start (ms, median)':24}{one['game']['start_ms_median']:12.1f}{one['bare']['start_ms_median']:12.1f}")
            print(f"{'  peak RSS (MB, median)':24}{one['game']['peak_rss_mb_median']:12.1f}{one['bare']['peak_rss_mb_median']:12.1f}")
            print(f"{'  CPU to +1 s (ms, median)':24}{one['game']['cpu_ms_median']:12.1f}{one['bare']['cpu_ms_median']:12.1f}")
            print(f"  start ratio {one['start_ratio']:.3f} (paired {one['start_ratio_paired_median']:.3f}; goal <= 1.15), "
                  f"extra peak memory {one['extra_peak_rss_mb']:.1f} MB (paired {one['extra_peak_rss_mb_paired_median']:.1f}; goal <= 12 at density 1, 20 at 2)")
        for screen, pct in result["idle_cpu_percent"].items():
            print(f"idle CPU on {screen}: {pct:.2f}% of one core over {args.idle_seconds:.0f} s")
        os.makedirs(os.path.dirname(args.json), exist_ok=True)
        with open(args.json, "w") as f:
            json.dump(result, f, indent=2)
    finally:
        xvfb.terminate()
        shutil.rmtree(data, ignore_errors=True)


if __name__ == "__main__":
    main()
