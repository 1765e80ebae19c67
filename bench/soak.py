"""Soak: a Python program using the module for a long while, to show that its resident memory,
threads and open file descriptors level off.

Phases, all against `rpc_responder loco` (bench/rpc_responder.cpp) on rt/LocoApiTopic:
  warm-up  one TarselClient, --warmup get_mode calls
  calls    --calls get_mode calls on that client
  clients  --clients TarselClient objects, each created and released around a call on the first
           client; the new ones are not called, since a fresh participant matches its service
           either within milliseconds or only at its next discovery announcement, up to 1 s later
  flood    --flood-calls get_mode calls on the first client while `rpc_responder flood` writes
           --flood-rate answers a second for other requests to the response topic (0: as fast
           as it can); a call may time out when the flood outruns the client, never get another
           call's answer nor overrun its deadline

At checkpoints it prints VmRSS, threads and open descriptors of this process (and of the
responder). It exits with 1 if descriptors or threads still grow after a phase has settled:
from the checkpoint at a tenth of the phase to its end, or from the end of the warm-up to the
end of the run, by more than the slack below.

Usage: PYTHONPATH=build/tarsel_sdk_py python3 bench/soak.py [--bin build/bench] [--calls N]
       [--clients N] [--flood-calls N] [--warmup N]
Like python_client.py, it moves into a network namespace of its own when it may.
"""
import argparse
import importlib
import os
import signal
import subprocess
import sys
import time

from python_client import child_setup, isolate, wait_ready

# Past its warm-up, the process holds a fixed set of DDS entities between checkpoints (one
# participant, or one more while a client of the clients phase is alive, and that one is
# released before each checkpoint), so its threads and sockets are fixed. What may still
# appear is a one-off, started the first time something needs it: a few threads or sockets at
# most. A leak of one per unit grows by at least 900 over the shortest span checked (nine
# tenths of 1,000 clients), so these bounds separate the two by two orders of magnitude.
FD_SLACK = 8
THREAD_SLACK = 4
CHECKPOINTS = 10


def status_kb(pid, field):
    with open(f"/proc/{pid}/status") as status:
        for line in status:
            if line.startswith(field + ":"):
                return int(line.split()[1])
    return -1


def usage(pid):
    """(VmRSS kB, threads, open descriptors) of a process."""
    return (status_kb(pid, "VmRSS"), len(os.listdir(f"/proc/{pid}/task")),
            len(os.listdir(f"/proc/{pid}/fd")))


class Report:
    """Checkpoints as they are taken, printed at once, and kept for the leak check."""

    def __init__(self, responder_pid):
        self.responder_pid = responder_pid
        self.started = time.monotonic()
        self.points = []  # (phase, label, (rss, threads, fds))
        print(f"{'phase':<8} {'checkpoint':<22} {'time s':>8} {'RSS kB':>8} {'threads':>7} {'fds':>5}"
              f"   responder: {'RSS kB':>7} {'threads':>7} {'fds':>4}", flush=True)

    def checkpoint(self, phase, label):
        own = usage(os.getpid())
        responder = usage(self.responder_pid)
        self.points.append((phase, label, own))
        print(f"{phase:<8} {label:<22} {time.monotonic() - self.started:8.1f} {own[0]:8d} {own[1]:7d} {own[2]:5d}"
              f"   {'':10} {responder[0]:7d} {responder[1]:7d} {responder[2]:4d}", flush=True)

    def growth(self, phase):
        """(threads, fds) added from the phase's first checkpoint past its start to its end."""
        points = [usage for name, _, usage in self.points if name == phase]
        settled, end = points[1], points[-1]
        return end[1] - settled[1], end[2] - settled[2]

    def overall(self):
        warmed = [usage for name, _, usage in self.points if name == "warm-up"][-1]
        end = self.points[-1][2]
        return end[1] - warmed[1], end[2] - warmed[2]


def in_steps(report, phase, total, step):
    """Runs step(i) total times, with a checkpoint at the start and after each tenth."""
    report.checkpoint(phase, "start")
    every = max(1, total // CHECKPOINTS)
    started = time.monotonic()
    for i in range(total):
        step(i)
        if (i + 1) % every == 0 or i + 1 == total:
            report.checkpoint(phase, f"{i + 1} done")
    took = time.monotonic() - started
    print(f"{phase:<8} {total} in {took:.1f} s ({took / total * 1e6:.0f} us each)", flush=True)


TIMEOUT = "RPC error: RPC request timed out after 5s"
DEADLINE = 5.0 + 0.5  # the call's time-out and scheduling slack


class CallsUnderFlood:
    """get_mode calls that may time out; the time-outs and the longest call are counted."""

    def __init__(self, client, error_class):
        self.client = client
        self.error_class = error_class
        self.timeouts = 0
        self.longest = 0.0

    def __call__(self, _):
        started = time.monotonic()
        try:
            expect_mode(self.client)
        except self.error_class as error:
            if str(error) != TIMEOUT:
                raise
            self.timeouts += 1
        self.longest = max(self.longest, time.monotonic() - started)


def expect_mode(client):
    answer = client.get_mode()
    if answer.mode != 2:
        raise RuntimeError(f"unexpected answer {answer!r}")


def start(bin_dir, *args):
    process = subprocess.Popen([os.path.join(bin_dir, "rpc_responder"), *args],
                               stdout=subprocess.PIPE, preexec_fn=child_setup(None))
    wait_ready(process, 20)
    return process


def stop(process):
    process.send_signal(signal.SIGINT)
    output = process.communicate(timeout=30)[0].decode().strip()
    return output.splitlines()[-1] if output else ""


def soak(args, tarsel):
    loco = "rt/LocoApiTopic"
    responder = start(args.bin, "loco", f"rt/SoakRawApiTopic{os.getpid()}")
    try:
        report = Report(responder.pid)
        report.checkpoint("start", "module imported")
        # The default start-up wait (3 s) lets discovery finish before the first request.
        client = tarsel.TarselClient()
        in_steps(report, "warm-up", args.warmup, lambda _: expect_mode(client))
        in_steps(report, "calls", args.calls, lambda _: expect_mode(client))

        def one_client(_):
            released = tarsel.TarselClient(startup_wait_sec=0)
            expect_mode(client)
            del released
        in_steps(report, "clients", args.clients, one_client)

        flood = start(args.bin, "flood", loco, str(args.flood_rate))
        calls = CallsUnderFlood(client, tarsel.TarselSdkError)
        try:
            in_steps(report, "flood", args.flood_calls, calls)
        finally:
            print(f"flood    responder: {stop(flood)}", flush=True)
        print(f"flood    {calls.timeouts} calls timed out; longest call {calls.longest:.3f} s", flush=True)
        report.checkpoint("end", "flood stopped")
        if calls.longest > DEADLINE:
            raise RuntimeError(f"a call took {calls.longest:.3f} s, past its deadline")
    finally:
        stop(responder)
    return report


def leak_check(report, phases):
    rows = [(phase, *report.growth(phase)) for phase in phases] + [("whole run", *report.overall())]
    leaking = False
    print(f"growth after settling (slack: {THREAD_SLACK} threads, {FD_SLACK} fds)")
    for name, threads, fds in rows:
        bad = threads > THREAD_SLACK or fds > FD_SLACK
        leaking |= bad
        print(f"  {name:<10} threads {threads:+d}, fds {fds:+d}{'   LEAK' if bad else ''}")
    return leaking


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--bin", default=os.path.join(os.path.dirname(__file__), "..", "build", "bench"),
                        help="where rpc_responder is")
    parser.add_argument("--warmup", type=int, default=2000)
    parser.add_argument("--calls", type=int, default=100_000)
    parser.add_argument("--clients", type=int, default=1000)
    parser.add_argument("--flood-calls", type=int, default=20_000)
    parser.add_argument("--flood-rate", type=int, default=20_000, help="answers a second; 0: unpaced")
    args = parser.parse_args()
    if min(args.warmup, args.calls, args.clients, args.flood_calls) < CHECKPOINTS:
        parser.error(f"every phase needs at least {CHECKPOINTS} steps")
    isolate()
    print(f"network: {os.environ['TARSEL_BENCH_NETNS']}", flush=True)
    tarsel = importlib.import_module("tarsel_sdk_bindings")
    report = soak(args, tarsel)
    sys.exit(1 if leak_check(report, ("calls", "clients", "flood")) else 0)


if __name__ == "__main__":
    main()
