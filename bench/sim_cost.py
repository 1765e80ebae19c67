"""What tarsel-sim costs while nobody calls it: resident memory and CPU, for each part that can be
switched on.

Usage: python3 bench/sim_cost.py --build build [--seconds 10]

One simulator per row, each started fresh: without the watchdog; as started by default (with
it); with --http and nobody watching; with one live page open (a client of GET /events, as a
browser tab is); and that same page after a walk that filled the trail (2000 points). Each row
waits 2 s after "ready" (and after the walk), then counts the CPU time the process used over
--seconds and reads its resident memory (VmRSS) and its peak (VmHWM) from /proc.
"""
import argparse
import http.client
import json
import os
import signal
import subprocess
import threading
import time
import urllib.request

import tarsel_sdk_bindings as t
from python_client import isolate

SETTLE_S = 2.0
TICKS = os.sysconf("SC_CLK_TCK")


def cpu_seconds(pid):
    fields = open(f"/proc/{pid}/stat").read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / TICKS  # utime, stime


def memory_mib(pid):
    status = dict(line.split(":", 1) for line in open(f"/proc/{pid}/status"))
    return [int(status[key].split()[0]) / 1024 for key in ("VmRSS", "VmHWM")]


def start(build, args):
    sim = subprocess.Popen([os.path.join(build, "sim", "tarsel-sim"), *args], stdout=subprocess.PIPE, text=True)
    url = None
    for line in sim.stdout:
        if line.startswith("http://127.0.0.1:"):
            url = line.strip().rstrip("/")
        if line.strip() == "ready":
            threading.Thread(target=lambda: [None for _ in sim.stdout], daemon=True).start()
            return sim, url
    raise RuntimeError(f"tarsel-sim exited with status {sim.wait()} before it was ready")


def watch(url):
    """Reads the live page's event stream in the background, as an open browser tab does."""
    stream = urllib.request.urlopen(url + "/events", timeout=30)

    def drain():
        try:
            for _ in stream:
                pass
        except (OSError, http.client.HTTPException):
            pass  # the simulator stopped

    threading.Thread(target=drain, daemon=True).start()


def fill_trail():
    """Walks 150 m (50 m/s for 3 s), past the 2000 points of 5 cm the trail keeps."""
    robot = t.TarselClient(startup_wait_sec=1.0)
    robot.change_mode(t.RobotMode.PREPARE)
    robot.change_mode(t.RobotMode.WALKING)
    robot.move_robot(50.0, 0.0, 0.0)
    time.sleep(3)
    robot.move_robot(0.0, 0.0, 0.0)


def measure(build, label, args, watched=False, walked=False, seconds=10.0):
    sim, url = start(build, args)
    try:
        if walked:
            fill_trail()
        if watched:
            watch(url)
        time.sleep(SETTLE_S)
        before = cpu_seconds(sim.pid)
        time.sleep(seconds)
        cpu = (cpu_seconds(sim.pid) - before) / seconds * 100
        rss, peak = memory_mib(sim.pid)
        extra = ""
        if url:
            state = urllib.request.urlopen(url + "/state", timeout=10).read()
            extra = f", GET /state {len(state) / 1024:.1f} KiB ({len(json.loads(state)['trail'])} trail points)"
        print(f"sim cost, {label}: {rss:.1f} MiB RSS, {peak:.1f} MiB peak, {cpu:.2f} % of a core idle{extra}",
              flush=True)
    finally:
        sim.send_signal(signal.SIGINT)
        sim.wait(timeout=10)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--build", default="build")
    parser.add_argument("--seconds", type=float, default=10.0)
    args = parser.parse_args()
    isolate()
    rows = [
        ("no watchdog", ["--quiet", "--no-watchdog"], {}),
        ("default (watchdog)", ["--quiet"], {}),
        ("--http, not watched", ["--http", "0"], {}),
        ("--http, one live page", ["--http", "0"], {"watched": True}),
        ("--http, one live page, full trail", ["--http", "0"], {"watched": True, "walked": True}),
    ]
    for label, sim_args, how in rows:
        measure(args.build, label, sim_args, seconds=args.seconds, **how)


if __name__ == "__main__":
    main()
