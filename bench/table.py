"""`make bench`: runs every benchmark once, shows each one's own output, then one summary table
(Markdown, as the README keeps it).

Usage: python3 bench/table.py [--build build]

The round trips run in a private network namespace when the machine allows one (see
python_client.isolate), so nothing else on the machine answers or disturbs them.
"""
import argparse
import os
import re
import subprocess
import sys

from python_client import cpu_model, isolate

NUMBER = r"(-?[0-9]+(?:\.[0-9]+)?)"


def run(title, command, env=None):
    print(f"== {title}: {' '.join(command)}", flush=True)
    result = subprocess.run(command, stdout=subprocess.PIPE, text=True, env=env, check=True)
    print(result.stdout, flush=True)
    return result.stdout


def figures(output, label, count):
    """The first `count` numbers after `label` on its line."""
    for line in output.splitlines():
        if line.strip().startswith(label):
            found = re.findall(NUMBER, line.split(label, 1)[1])
            if len(found) >= count:
                return [float(value) for value in found[:count]]
    raise RuntimeError(f"no figures for {label!r} in the output above")


def first_answer(output, kind):
    """One kind of service's figures from first_answer.py; how many answered, when not all did.

    Matched whole: "p50" and "p90" hold digits that figures() would take for values.
    """
    label = f"first answer, {kind}: "
    for line in output.splitlines():
        if not line.startswith(label):
            continue
        answered, runs = re.search(r"(\d+) of (\d+) answered", line).groups()
        times = re.match(rf"{NUMBER} ms p50, {NUMBER} ms p90, {NUMBER} ms max", line[len(label):])
        if not times:
            return f"none of {runs} answered"
        value = "{} ms p50, {} ms p90, {} ms max".format(*times.groups())
        return value if answered == runs else f"{value}, {answered} of {runs} answered"
    raise RuntimeError(f"no figures for {label!r} in the output above")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--build", default="build")
    args = parser.parse_args()
    isolate()
    here = os.path.dirname(os.path.abspath(__file__))
    bench_bin = os.path.join(args.build, "bench")
    env = dict(os.environ, PYTHONPATH=os.path.join(args.build, "tarsel_sdk_py"))

    imports = run("import time", [sys.executable, os.path.join(here, "import_time.py")], env)
    cpp = run("C++ round trip", [os.path.join(bench_bin, "rpc_roundtrip")])
    python = run("Python round trip and throughput",
                 [sys.executable, os.path.join(here, "python_client.py"), "--bin", bench_bin, "--part", "rpc"], env)
    cost = run("cost per client", [os.path.join(bench_bin, "rpc_client_cost")])
    first = run("first answer", [sys.executable, os.path.join(here, "first_answer.py"), "--build", args.build], env)
    sim = run("simulator at rest", [sys.executable, os.path.join(here, "sim_cost.py"), "--build", args.build], env)
    hostile = run("hostile answers", [sys.executable, os.path.join(here, "hostile_answers.py"), "--build", args.build],
                  env)

    bare = figures(imports, "interpreter start", 2)[1]
    imported = figures(imports, "import cost:", 1)[0]
    floor, floor_p99 = figures(cpp, "(a) Fast DDS ping-pong (floor)", 2)
    sdk, sdk_p99 = figures(cpp, "(b) RpcClient::call", 2)
    py_floor, py_floor_p99 = figures(python, "(a) Fast DDS ping-pong (floor)", 2)
    py, py_p99 = figures(python, "(c) TarselClient.get_mode() in Python", 2)
    one_thread = figures(python, "1 Python thread(s) sharing it", 1)[0]
    four_threads = figures(python, "4 Python thread(s) sharing it", 1)[0]
    rss, threads = figures(cost, "each further client, after settling", 2)
    _, _, create_us = figures(cost, "each further client, at creation", 3)
    first_rss, first_threads, first_us = figures(cost, "first client, at creation", 3)
    hostile_peak, hostile_late = figures(hostile, "hostile answers: peak +", 2)

    sim_rows = [(f"tarsel-sim at rest, {label}", "{:.1f} MiB RSS, {:.2f} % of a core".format(
        *figures(sim, f"sim cost, {label}:", 3)[::2]))
        for label in ("no watchdog", "default (watchdog)", "--http, not watched", "--http, one live page",
                      "--http, one live page, full trail")]

    rows = [
        ("raw Fast DDS round trip (floor)", f"{floor:.1f} us median, {floor_p99:.1f} us p99"),
        ("C++ SDK call (RpcClient)", f"{sdk:.1f} us median, {sdk_p99:.1f} us p99"),
        ("C++ SDK / floor", f"{sdk / floor:.3f} median, {sdk_p99 / floor_p99:.3f} p99"),
        ("raw Fast DDS round trip, in the Python run", f"{py_floor:.1f} us median, {py_floor_p99:.1f} us p99"),
        ("Python SDK call (TarselClient.get_mode)", f"{py:.1f} us median, {py_p99:.1f} us p99"),
        ("Python SDK / floor (same run)", f"{py / py_floor:.3f} median, {py_p99 / py_floor_p99:.3f} p99"),
        ("import tarsel_sdk_bindings", f"{imported:.1f} ms over a bare interpreter start of {bare:.1f} ms"),
        ("memory per client", f"{rss / 1024:.2f} MiB (the first: {first_rss / 1024:.2f} MiB)"),
        ("threads per client", f"{threads:.1f} (the first: {first_threads:.0f})"),
        ("construction per client", f"{create_us / 1000:.1f} ms median (the first: {first_us / 1000:.1f} ms)"),
        ("calls per second, one client, 1 thread", f"{one_thread:.0f}"),
        ("calls per second, one client, 4 threads", f"{four_threads:.0f}"),
        *((f"first answer of a new program, no start-up wait ({kind}, 30 processes)", first_answer(first, kind))
          for kind in ("tarsel-sim", "Fast DDS service with default QoS", "Cyclone DDS service")),
        ("hostile answers, worst case (bench/hostile_answers.py)",
         f"peak RSS +{hostile_peak:.1f} MiB during a call, {hostile_late:.0f} ms past a 5 s deadline"),
        *sim_rows,
    ]
    print(f"Summary: {os.cpu_count()} CPUs, {cpu_model()}, network: {os.environ.get('TARSEL_BENCH_NETNS')}")
    print()
    print("| figure | measured |")
    print("|---|---|")
    for name, value in rows:
        print(f"| {name} | {value} |")


if __name__ == "__main__":
    main()
