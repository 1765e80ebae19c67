"""The time from constructing a client with no start-up wait to its first answer, in fresh
processes, each a program that starts while the service already runs.

Usage: python3 bench/first_answer.py --build build [--client-build DIR] [--runs 30]

Against three kinds of service on rt/LocoApiTopic, one after the other: tarsel-sim; a plain Fast
DDS service whose participant keeps Fast DDS's default QoS (`rpc_responder defaults`), so it
announces itself every 3 s instead of every 1 s; and the Cyclone DDS peer of the interop tests
answering {"mode":2}. Each process times itself from TarselClient(startup_wait_sec=0) to the end
of its first get_mode(); a call that fails counts as unanswered, not in the figures.

The services come from --build; the client module from --client-build (default: --build), so a
client built from another commit can be measured against the same services.
"""
import argparse
import math
import os
import signal
import subprocess
import sys
import time

from python_client import isolate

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

SERVICE = "rt/LocoApiTopic"


def services(build):
    """(label, command, stop signal) of each kind of service."""
    return [
        ("tarsel-sim", [os.path.join(build, "sim", "tarsel-sim"), "--quiet"], signal.SIGINT),
        ("Fast DDS service with default QoS", [os.path.join(build, "bench", "rpc_responder"), "defaults", SERVICE],
         signal.SIGTERM),
        ("Cyclone DDS service", [os.path.join(build, "tests", "interop", "interop_peer"), SERVICE, '{"mode":2}'],
         signal.SIGTERM),
    ]


def start(command):
    # The interop peer exits when its stdin closes, so it gets a pipe that stays open; every
    # service prints "ready" once its endpoints exist, and stdout is drained after that.
    service = subprocess.Popen(command, stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True)
    deadline = time.monotonic() + 10
    for line in service.stdout:
        if line.strip() == "ready":
            return service
        if time.monotonic() > deadline:
            break
    service.kill()
    raise RuntimeError(f"{command[0]} did not become ready")


def stop(service, how):
    service.send_signal(how)
    service.communicate(timeout=10)


def first_answer(env):
    """Milliseconds to the first answer, or the text of the failure."""
    run = subprocess.run([sys.executable, "-c", PROGRAM], env=env, capture_output=True, text=True, timeout=60)
    out = run.stdout.strip()
    if run.returncode != 0 or not out:
        return f"exited with status {run.returncode}: {run.stderr.strip()[-200:]}"
    if out.startswith("failed:"):
        return out
    return float(out) * 1000


def percentile(values, share):
    return values[min(len(values) - 1, math.ceil(share * len(values)) - 1)]


def report(label, results, runs):
    times = sorted(result for result in results if isinstance(result, float))
    failures = [result for result in results if isinstance(result, str)]
    for failure in sorted(set(failures)):
        print(f"  {label}: {failures.count(failure)} x {failure}")
    answered = f"{len(times)} of {runs} answered"
    if times:
        print(f"first answer, {label}: {percentile(times, 0.5):.1f} ms p50, {percentile(times, 0.9):.1f} ms p90, "
              f"{times[-1]:.1f} ms max, {answered}", flush=True)
    else:
        print(f"first answer, {label}: none, {answered}", flush=True)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--build", default="build", help="where the services are")
    parser.add_argument("--client-build", help="where the client module is (default: --build)")
    parser.add_argument("--runs", type=int, default=30)
    args = parser.parse_args()
    isolate()
    client_build = args.client_build or args.build
    env = dict(os.environ, PYTHONPATH=os.path.join(client_build, "tarsel_sdk_py"))
    for label, command, how in services(args.build):
        service = start(command)
        try:
            results = [first_answer(env) for _ in range(args.runs)]
        finally:
            stop(service, how)
        report(label, results, args.runs)


if __name__ == "__main__":
    main()
