"""The time from constructing a client with no start-up wait to its first answer, in fresh
processes, each a program that starts while the service already runs.

Usage: python3 bench/first_answer.py --build build [--runs 30]

Against tarsel-sim. Each process times itself from TarselClient(startup_wait_sec=0) to the
end of its first get_mode(); a call that fails counts as unanswered, not in the figures.
"""
import argparse
import math
import os
import signal
import subprocess
import sys
import time

PROGRAM = """
import time, tarsel_sdk_bindings as t
started = time.monotonic()
client = t.TarselClient(startup_wait_sec=0)
try:
    client.get_mode()
    print(time.monotonic() - started)
except t.TarselSdkError as failed:
    print("failed:", failed)
"""


def start_sim(path):
    # Quiet: after "ready" it prints nothing, so its pipe never fills.
    sim = subprocess.Popen([path, "--quiet"], stdout=subprocess.PIPE, text=True)
    deadline = time.monotonic() + 10
    for line in sim.stdout:
        if line.strip() == "ready":
            return sim
        if time.monotonic() > deadline:
            break
    sim.kill()
    raise RuntimeError(f"{path} did not become ready")


def percentile(values, share):
    return values[min(len(values) - 1, math.ceil(share * len(values)) - 1)]


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--build", default="build")
    parser.add_argument("--runs", type=int, default=30)
    args = parser.parse_args()
    env = dict(os.environ, PYTHONPATH=os.path.join(args.build, "tarsel_sdk_py"))
    sim = start_sim(os.path.join(args.build, "sim", "tarsel-sim"))
    try:
        times, failures = [], []
        for _ in range(args.runs):
            out = subprocess.run([sys.executable, "-c", PROGRAM], env=env, capture_output=True, text=True,
                                 timeout=60).stdout.strip()
            if out.startswith("failed:"):
                failures.append(out)
            else:
                times.append(float(out) * 1000)
    finally:
        sim.send_signal(signal.SIGINT)
        sim.communicate(timeout=10)
    times.sort()
    for failure in sorted(set(failures)):
        print(failure)
    answered = f"{len(times)} of {args.runs} answered"
    if times:
        print(f"first answer, tarsel-sim: {percentile(times, 0.5):.1f} ms p50, {percentile(times, 0.9):.1f} ms p90, "
              f"{times[-1]:.1f} ms max, {answered}")
    else:
        print(f"first answer, tarsel-sim: none, {answered}")


if __name__ == "__main__":
    main()
