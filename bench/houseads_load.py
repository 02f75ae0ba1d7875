#!/usr/bin/env python3
"""Loopback load on the two servers of the house-ad records: our own service
(oddword-houseads) and nginx with the shipped site configuration over the published folder.

    python3 bench/houseads_load.py --build BUILD [--requests 10000] [--concurrency 50] [--json FILE]

Each of CONCURRENCY clients keeps one HTTP/1.1 connection and sends its share of the
requests one after another: nine in ten ask for the app-info record the game asks for, one
in ten for the picture. Prints requests per second and latency percentiles per server.
nginx runs as an unprivileged process with a prefix of its own (skipped when missing).
"""

import argparse
import asyncio
import json
import os
import shutil
import socket
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)
SAMPLE = os.path.join(ROOT, "tools", "houseads-server", "sample")
SITE_CONF = os.path.join(ROOT, "tools", "houseads-server", "nginx", "oddword-houseads.conf")
PATHS = ["/appinfo?bundle_identifier=example.oddword&os=Unknown&lang=Japanese"] * 9 + ["/appimage/eshiritori"]


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


def wait_listening(port, proc, seconds=10):
    deadline = time.time() + seconds
    while time.time() < deadline and proc.poll() is None:
        try:
            socket.create_connection(("127.0.0.1", port), timeout=0.2).close()
            return True
        except OSError:
            time.sleep(0.05)
    return False


async def client(port, count, latencies, errors):
    reader = writer = None
    for i in range(count):
        path = PATHS[i % len(PATHS)]
        start = time.perf_counter()
        for _ in range(2):  # once more on a fresh connection if the server closed this one
            try:
                if writer is None:
                    reader, writer = await asyncio.open_connection("127.0.0.1", port)
                writer.write(f"GET {path} HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n".encode())
                head = await reader.readuntil(b"\r\n\r\n")
                lines = head.decode("latin-1").split("\r\n")
                length = 0
                close = False
                for line in lines[1:]:
                    name, _, value = line.partition(":")
                    if name.lower() == "content-length":
                        length = int(value)
                    elif name.lower() == "connection" and value.strip().lower() == "close":
                        close = True
                await reader.readexactly(length)
                if not lines[0].split()[1] == "200":
                    errors.append(lines[0])
                if close:
                    writer.close()
                    writer = None
                break
            except (asyncio.IncompleteReadError, ConnectionError):
                if writer is not None:
                    writer.close()
                writer = None
        else:
            errors.append("connection failed")
        latencies.append(time.perf_counter() - start)
    if writer is not None:
        writer.close()


async def load(port, requests, concurrency):
    latencies, errors = [], []
    share = [requests // concurrency + (1 if i < requests % concurrency else 0) for i in range(concurrency)]
    start = time.perf_counter()
    await asyncio.gather(*(client(port, n, latencies, errors) for n in share))
    elapsed = time.perf_counter() - start
    latencies.sort()
    pct = lambda p: latencies[min(len(latencies) - 1, int(p / 100 * len(latencies)))] * 1000
    return {
        "requests": len(latencies),
        "errors": len(errors),
        "seconds": round(elapsed, 3),
        "requests_per_second": round(len(latencies) / elapsed),
        "p50_ms": round(pct(50), 2),
        "p90_ms": round(pct(90), 2),
        "p99_ms": round(pct(99), 2),
        "max_ms": round(latencies[-1] * 1000, 2),
    }


def start_ours(build):
    port = free_port()
    proc = subprocess.Popen([os.path.join(build, "bin", "oddword-houseads"), "--port", str(port), "--folder", SAMPLE],
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    if not wait_listening(port, proc):
        proc.kill()
        sys.exit("oddword-houseads did not start")
    return proc, port


def start_nginx(build, work):
    nginx = shutil.which("nginx") or ("/usr/sbin/nginx" if os.path.exists("/usr/sbin/nginx") else None)
    if not nginx:
        return None, None
    site = os.path.join(work, "site")
    subprocess.run([os.path.join(build, "bin", "oddword-houseads"), "--folder", SAMPLE, "--publish", site],
                   check=True, stdout=subprocess.DEVNULL)
    port = free_port()
    conf = open(SITE_CONF, encoding="utf-8").read().replace("/srv/oddword-houseads", site)
    conf = conf.replace("listen [::]:80;", "").replace("listen 80;", f"listen 127.0.0.1:{port};")
    for sub in ("logs", "tmp"):
        os.makedirs(os.path.join(work, sub), exist_ok=True)
    temp = "\n".join(f"  {k}_temp_path {work}/tmp/{k};" for k in ("client_body", "proxy", "fastcgi", "uwsgi", "scgi"))
    with open(os.path.join(work, "nginx.conf"), "w", encoding="utf-8") as f:
        f.write(f"daemon off;\nworker_processes 1;\npid {work}/nginx.pid;\nerror_log {work}/logs/error.log;\n"
                f"events {{ worker_connections 512; }}\nhttp {{\n  include /etc/nginx/mime.types;\n  access_log off;\n"
                f"{temp}\n{conf}\n}}\n")
    cmd = [nginx, "-p", work, "-c", os.path.join(work, "nginx.conf"), "-e", os.path.join(work, "logs", "error.log")]
    if os.geteuid() == 0:  # never as root: drop to nobody, who must then read the prefix
        subprocess.run(["chown", "-R", "65534:65534", work], check=True)
        os.chmod(work, 0o755)
        cmd = ["setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"] + cmd
    proc = subprocess.Popen(cmd, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    if not wait_listening(port, proc):
        proc.kill()
        sys.exit("nginx did not start: " + open(os.path.join(work, "logs", "error.log")).read())
    return proc, port


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--build", default=os.path.join(ROOT, "build"))
    parser.add_argument("--requests", type=int, default=10000)
    parser.add_argument("--concurrency", type=int, default=50)
    parser.add_argument("--json")
    args = parser.parse_args()

    results = {"requests": args.requests, "concurrency": args.concurrency, "mix": "9 appinfo : 1 appimage", "servers": {}}
    work = tempfile.mkdtemp(prefix="houseads-load-")
    procs = []
    try:
        ours, port = start_ours(args.build)
        procs.append(ours)
        results["servers"]["oddword-houseads"] = asyncio.run(load(port, args.requests, args.concurrency))
        nginx, nport = start_nginx(args.build, work)
        if nginx:
            procs.append(nginx)
            results["servers"]["nginx"] = asyncio.run(load(nport, args.requests, args.concurrency))
        else:
            print("nginx not installed: only our own service measured")
    finally:
        for p in procs:
            p.terminate()
            p.wait()
        shutil.rmtree(work, ignore_errors=True)

    print(f"{'server':<18}{'req/s':>8}{'p50 ms':>9}{'p90 ms':>9}{'p99 ms':>9}{'max ms':>9}{'errors':>8}")
    for name, r in results["servers"].items():
        print(f"{name:<18}{r['requests_per_second']:>8}{r['p50_ms']:>9}{r['p90_ms']:>9}{r['p99_ms']:>9}{r['max_ms']:>9}{r['errors']:>8}")
    if args.json:
        with open(args.json, "w", encoding="utf-8") as f:
            json.dump(results, f, indent=2)
            f.write("\n")


if __name__ == "__main__":
    main()
