"""The Python side of the module, measured against what it stands on.

1. TarselClient.get_mode() round trips against the raw Fast DDS ping-pong of rpc_roundtrip (the
   floor), both in the same run against one responder process (rpc_responder loco); then calls
   per second on that client from one and from four threads.
2. Building Position and Posture objects against plain Python classes with __slots__.

Usage: PYTHONPATH=build/tarsel_sdk_py python3 bench/python_client.py [--bin build/bench]
       [--calls N] [--warmup N] [--block N] [--repeat N] [--number N] [--seconds S] [--part all|rpc|values]
       [--no-pin]

The client's service topic is fixed (rt/LocoApiTopic on domain 0), so the run moves into a
network namespace of its own when it may: the SDK talks over 127.0.0.1 only, and a private
loopback keeps the responder from answering, or being asked by, anything else on the machine.
"""
import argparse
import ctypes
import importlib
import os
import select
import shutil
import signal
import statistics
import subprocess
import sys
import threading
import time
import timeit

NETNS_MARK = "TARSEL_BENCH_NETNS"


def isolate():
    """Re-runs this script in a private network namespace with the loopback up, if allowed."""
    if os.environ.get(NETNS_MARK):
        return
    unshare = shutil.which("unshare")
    ip = shutil.which("ip") or "/usr/sbin/ip"
    env = dict(os.environ)
    if unshare and os.path.exists(ip):
        probe = subprocess.run([unshare, "--net", ip, "link", "set", "lo", "up"], capture_output=True)
        if probe.returncode == 0:
            env[NETNS_MARK] = "private"
            os.execve(unshare, [unshare, "--net", "--", "sh", "-c", f'{ip} link set lo up && exec "$@"', "sh",
                                sys.executable, *sys.argv], env)
    os.environ[NETNS_MARK] = "shared (no private namespace: unshare refused)"


def child_setup(cpu):
    def setup():
        # Never outlive the bench: a stray responder on rt/LocoApiTopic would answer other programs.
        ctypes.CDLL(None, use_errno=True).prctl(1, signal.SIGTERM)  # PR_SET_PDEATHSIG
        if cpu is not None:
            os.sched_setaffinity(0, {cpu})
    return setup


def placement(args):
    """The CPU of both clients and the responder's, or Nones to leave it to the scheduler.

    Left to it, a client and the responder shared a CPU in some runs and not in others, and a
    round trip within one CPU is about three times faster than one that must wake the other,
    idle vCPU; the two client processes drew different mixes, which moved the ratio between
    0.7 and 1.4 from run to run. Pinned, every round trip crosses CPUs, as one to the robot
    crosses the network.
    """
    cpus = sorted(os.sched_getaffinity(0))
    if args.no_pin or len(cpus) < 2:
        return None, None
    return cpus[0], cpus[1]


def wait_ready(process, seconds):
    seen = b""
    deadline = time.monotonic() + seconds
    while b"ready\n" not in seen:
        left = deadline - time.monotonic()
        if left <= 0 or not select.select([process.stdout], [], [], left)[0]:
            raise RuntimeError(f"{process.args[0]} did not get ready")
        chunk = os.read(process.stdout.fileno(), 256)
        if not chunk:
            raise RuntimeError(f"{process.args[0]} exited before it got ready")
        seen += chunk


def percentile(samples, fraction):
    """Nearest rank, as bench_util.h computes it."""
    ordered = sorted(samples)
    return ordered[min(int(fraction * (len(ordered) - 1) + 0.5), len(ordered) - 1)]


def cpu_model():
    with open("/proc/cpuinfo") as info:
        for line in info:
            if line.startswith("model name"):
                return line.split(":", 1)[1].strip()
    return "unknown CPU"


def row(name, wall, cpu):
    print(f"  {name:<38} {statistics.median(wall):9.1f} {percentile(wall, 0.99):9.1f} "
          f"{min(wall):9.1f} {statistics.median(cpu):9.1f}")


def round_trips(args, tarsel):
    raw_topic = f"rt/BenchFloorApiTopic{os.getpid()}"
    client_cpu, responder_cpu = placement(args)
    if client_cpu is not None:
        # Before the client exists, so its DDS threads are pinned too.
        os.sched_setaffinity(0, {client_cpu})
    responder = subprocess.Popen([os.path.join(args.bin, "rpc_responder"), "loco", raw_topic],
                                 stdout=subprocess.PIPE, preexec_fn=child_setup(responder_cpu))
    floor = None
    try:
        wait_ready(responder, 10)
        floor = subprocess.Popen([os.path.join(args.bin, "raw_floor"), raw_topic], stdin=subprocess.PIPE,
                                 stdout=subprocess.PIPE, preexec_fn=child_setup(client_cpu))
        wait_ready(floor, 20)
        # The default startup wait (3 s, once) lets discovery finish before the first request.
        client = tarsel.TarselClient(startup_wait_sec=None)
        where = ("scheduler's choice" if client_cpu is None
                 else f"clients on CPU {client_cpu}, responder on CPU {responder_cpu}")
        measure(args, client, floor, where)
        throughput(args, client)
    finally:
        if floor:
            floor.stdin.close()
            floor.wait(10)
        responder.terminate()
        responder.wait(10)


def measure(args, client, floor, where):
    # How the two figures are paired: the floor runs in raw_floor, a C++ process of its own that
    # reaches the same responder process (its raw thread; get_mode goes to its RpcService thread),
    # with the same request and answer bytes. Blocks of --block calls alternate between this
    # process and raw_floor, the order swapped every block, so both kinds see the same machine
    # load; the i-th call of a block is paired with the i-th call of its neighbouring block for
    # the pairwise difference. Each side times only its own call, with its CPU clock read outside
    # the wall-clock window; the pipe hand-over between blocks falls in neither window.
    perf = time.perf_counter_ns
    thread_cpu = time.thread_time_ns
    py_wall, py_cpu, floor_wall, floor_cpu = [], [], [], []

    def python_block(count, wall, cpu):
        for _ in range(count):
            cpu_before = thread_cpu()
            start = perf()
            client.get_mode()
            end = perf()
            cpu.append((thread_cpu() - cpu_before) / 1000)
            wall.append((end - start) / 1000)

    def floor_block(count, wall, cpu):
        floor.stdin.write(b"%d\n" % count)
        floor.stdin.flush()
        values = [float(v) for v in floor.stdout.readline().split()]
        if len(values) != 2 * count:
            raise RuntimeError("raw_floor stopped answering")
        wall.extend(values[0::2])
        cpu.extend(values[1::2])

    answer = client.get_mode()
    if answer.mode != 2:
        raise RuntimeError(f"unexpected answer {answer!r}")
    discarded = ([], [])
    for _ in range(0, args.warmup, args.block):
        python_block(args.block, *discarded)
        floor_block(args.block, *discarded)

    blocks = max(1, args.calls // args.block)
    for block in range(blocks):
        if block % 2 == 0:
            floor_block(args.block, floor_wall, floor_cpu)
            python_block(args.block, py_wall, py_cpu)
        else:
            python_block(args.block, py_wall, py_cpu)
            floor_block(args.block, floor_wall, floor_cpu)

    with open("/proc/loadavg") as load:
        load_now = load.read().split()[0]
    print(f"machine: {os.cpu_count()} CPUs, {cpu_model()}, load {load_now}, network: {os.environ[NETNS_MARK]}")
    print(f"get_mode from Python against the floor, one responder, {len(py_wall)} each after "
          f"{args.warmup} warm-up, alternating blocks of {args.block}; {where}")
    print(f"  {'':<38} {'median us':>9} {'p99 us':>9} {'min us':>9} {'cpu us':>9}")
    row("(a) Fast DDS ping-pong (floor)", floor_wall, floor_cpu)
    row("(c) TarselClient.get_mode() in Python", py_wall, py_cpu)
    print(f"  {'ratio c/a':<38} {statistics.median(py_wall) / statistics.median(floor_wall):9.3f} "
          f"{percentile(py_wall, 0.99) / percentile(floor_wall, 0.99):9.3f} {'':>9} "
          f"{statistics.median(py_cpu) / statistics.median(floor_cpu):9.3f}   (target: median <= 1.25)")
    # Calls next to each other saw the same load: the least noisy comparison.
    added = [p - f for p, f in zip(py_wall, floor_wall)]
    ratios = [p / f for p, f in zip(py_wall, floor_wall)]
    print(f"  {'c - a, median over neighbouring pairs':<38} {statistics.median(added):9.1f}   "
          f"({100 * statistics.median(added) / statistics.median(floor_wall):.1f}% of a's median; "
          f"cpu us: median of per-call calling-thread time)")
    print(f"  {'c / a, median over neighbouring pairs':<38} {statistics.median(ratios):9.3f}")


def calls_per_second(client, threads, seconds):
    """get_mode calls completed per second by `threads` Python threads sharing `client`."""
    counts = [0] * threads
    stop = time.monotonic() + seconds

    def worker(index):
        while time.monotonic() < stop:
            client.get_mode()
            counts[index] += 1

    workers = [threading.Thread(target=worker, args=(i,)) for i in range(threads)]
    start = time.monotonic()
    for thread in workers:
        thread.start()
    for thread in workers:
        thread.join()
    return sum(counts) / (time.monotonic() - start)


def throughput(args, client):
    print(f"calls per second on one TarselClient (get_mode, {args.seconds:g} s each, same responder)")
    for threads in (1, 4):
        rate = calls_per_second(client, threads, args.seconds)
        print(f"  {f'{threads} Python thread(s) sharing it':<38} {rate:9.0f}")


class PlainPosition:
    __slots__ = ("x", "y", "z")

    def __init__(self, x, y, z):
        self.x = x
        self.y = y
        self.z = z


class PlainOrientation:
    __slots__ = ("roll", "pitch", "yaw")

    def __init__(self, roll, pitch, yaw):
        self.roll = roll
        self.pitch = pitch
        self.yaw = yaw


class PlainPosture:
    __slots__ = ("position", "orientation")

    def __init__(self, position, orientation):
        self.position = position
        self.orientation = orientation


def value_objects(args, tarsel):
    names = {
        "Position": tarsel.Position, "Orientation": tarsel.Orientation, "Posture": tarsel.Posture,
        "PlainPosition": PlainPosition, "PlainOrientation": PlainOrientation, "PlainPosture": PlainPosture,
        "x": 1.5, "y": -2.25, "z": 0.125,
    }
    names["position"] = tarsel.Position(1.5, -2.25, 0.125)
    names["orientation"] = tarsel.Orientation(0.1, 0.2, 0.3)
    names["plain_position"] = PlainPosition(1.5, -2.25, 0.125)
    names["plain_orientation"] = PlainOrientation(0.1, 0.2, 0.3)
    cases = [
        ("Position(x, y, z)", "Position(x, y, z)", "PlainPosition(x, y, z)"),
        ("Position(x=x, y=y, z=z)", "Position(x=x, y=y, z=z)", "PlainPosition(x=x, y=y, z=z)"),
        ("Posture(position, orientation)", "Posture(position, orientation)",
         "PlainPosture(plain_position, plain_orientation)"),
    ]
    timers = {stmt: timeit.Timer(stmt, globals=names) for case in cases for stmt in case[1:]}
    timers["pass"] = timeit.Timer("pass")
    best = dict.fromkeys(timers, float("inf"))
    # Repeats interleave the statements, so load that comes and goes falls on all of them.
    for _ in range(args.repeat):
        for stmt, timer in timers.items():
            best[stmt] = min(best[stmt], timer.timeit(args.number) / args.number * 1e9)

    print(f"building objects from Python, ns per object (timeit: best of {args.repeat} x {args.number}, "
          f"loop included)")
    print(f"  {'':<38} {'ours ns':>9} {'slots ns':>9} {'ratio':>9}")
    for name, ours, plain in cases:
        print(f"  {name:<38} {best[ours]:9.1f} {best[plain]:9.1f} {best[ours] / best[plain]:9.3f}"
              "   (target: < 1)")
    print(f"  {'empty statement (the loop alone)':<38} {best['pass']:9.1f}")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--bin", default=os.path.join(os.path.dirname(__file__), "..", "build", "bench"),
                        help="where rpc_responder and raw_floor are")
    parser.add_argument("--calls", type=int, default=5000)
    parser.add_argument("--warmup", type=int, default=300)
    parser.add_argument("--block", type=int, default=10)
    parser.add_argument("--repeat", type=int, default=7)
    parser.add_argument("--number", type=int, default=200_000)
    parser.add_argument("--seconds", type=float, default=3.0, help="length of each throughput run")
    parser.add_argument("--part", choices=("all", "rpc", "values"), default="all")
    parser.add_argument("--no-pin", action="store_true", help="leave CPU placement to the scheduler")
    args = parser.parse_args()
    if min(args.calls, args.block, args.repeat, args.number) <= 0 or args.warmup < 0:
        parser.error("counts must be positive")
    if args.part in ("all", "rpc"):
        isolate()
    # Imported only here, so a run that moves into a namespace loads it once.
    tarsel = importlib.import_module("tarsel_sdk_bindings")
    # Values first, while no DDS threads are running.
    if args.part in ("all", "values"):
        value_objects(args, tarsel)
    if args.part in ("all", "rpc"):
        round_trips(args, tarsel)


if __name__ == "__main__":
    main()
