"""Answers a hostile or broken service could send, and what one call costs a client process
facing them: for the client tests and bench/hostile_answers.py.

Each call is measured in a Python process of its own, so that memory an earlier test freed (and
the allocator kept) neither hides nor inflates what this one takes.

    python3 hostile.py OPERATION caller|idle   (prints the figures as one JSON line)
"""
import json
import os
import subprocess
import sys
import time

import tarsel_sdk_bindings as tsb
from peer import DISCOVERY_WAIT

MIB = 1 << 20
TIMED_OUT = "RPC error: RPC request timed out after 5s"

# (name, operation, its api id, the peer's answer, the error text or None): each is read within
# the call's deadline, and the process holds little more than the answer itself while reading it.
HOSTILE = [
    ("header of 3 MiB of [", "get_mode", 2017, {"header": "[" * (3 * MIB), "body": '{"mode":2}'}, None),
    ("header of 600,000 nested objects", "get_mode", 2017,
     {"header": '{"a":' * 600_000, "body": '{"mode":2}'}, None),
    ("status after a NUL", "get_mode", 2017, {"header": '{"status":0}\0{"status":500}', "body": '{"mode":2}'},
     None),
    ("body of 3 MiB of [ for a call returning nothing", "change_mode", 2000, {"body": "[" * (3 * MIB)},
     "RPC error: Request failed with status 0: Failed to deserialize response body: recursion limit exceeded"),
    ("body of a million empty arrays for a call returning nothing", "change_mode", 2000,
     {"body": "[" + "[]," * 1_000_000 + "[]]"},
     "RPC error: Request failed with status 0: Failed to deserialize response body: invalid length 1000001, "
     "expected struct EmptyResponse with 0 elements"),
    ("status with a million actions, the last not a number", "get_status", 2018,
     {"body": '{"current_mode":2,"current_body_control":3,"current_actions":[' + "0," * 1_000_000 + '"x"]}'},
     'RPC error: Request failed with status 0: Failed to deserialize response body: invalid type: string "x", '
     'expected i32'),
    ("body with a NUL and more text", "get_mode", 2017, {"body": '{"mode":2}\0garbage'},
     "RPC error: Request failed with status 0: Failed to deserialize response body: trailing characters"),
    ("answer over 4 MiB", "get_mode", 2017, {"body": '{"mode":2,"pad":"' + "x" * (4 * MIB) + '"}'}, TIMED_OUT),
    ("intermediate answers for 6 s", "get_mode", 2017, {"body": '{"mode":2}', "intermediate_ms": 6000},
     TIMED_OUT),
]

# Answers to get_mode that first bring 100 MB of answers to requests nobody made: every client
# of the service receives them, an idle one too.
STRANGERS = {"body": '{"mode":2}', "strangers": 1000, "stranger_bytes": 100_000}

# AddressSanitizer keeps freed memory in quarantine, so under it the RSS tells how much a call
# allocated in all, not how much it held at once.
RSS_TELLS_WHAT_IS_HELD = "libasan" not in os.environ.get("LD_PRELOAD", "")


def rss_kib(field):
    with open("/proc/self/status") as status:
        return next(int(line.split()[1]) for line in status if line.startswith(field + ":"))


def restart_peak_rss():
    """The process's peak RSS starts again from what it holds now."""
    with open("/proc/self/clear_refs", "w") as clear:
        clear.write("5")


ARGUMENTS = {"change_mode": (tsb.RobotMode.PREPARE,)}


def measure(client, operation):
    """Calls operation on client: (its result or None, the error text or None, seconds taken,
    growth of the peak RSS in KiB)."""
    restart_peak_rss()
    before = rss_kib("VmRSS")
    started = time.monotonic()
    result = failure = None
    try:
        result = getattr(client, operation)(*ARGUMENTS.get(operation, ()))
    except tsb.TarselSdkError as raised:
        failure = str(raised)
    return result, failure, time.monotonic() - started, rss_kib("VmHWM") - before


def measure_in_own_process(operation, idle=False):
    """Runs this file for one call: a dict of the mode answered (get_mode only), the error text,
    seconds taken, and the growth of the peak RSS and of the RSS in KiB. With idle, a second
    client makes the call and the figures are those of the process holding both."""
    env = dict(os.environ)
    here = os.path.dirname(os.path.abspath(__file__))
    env["PYTHONPATH"] = os.pathsep.join(filter(None, [here, env.get("PYTHONPATH")]))
    out = subprocess.run([sys.executable, os.path.abspath(__file__), operation, "idle" if idle else "caller"],
                         env=env, stdout=subprocess.PIPE, text=True, check=True, timeout=60)
    return json.loads(out.stdout)


def main(operation, role):
    client = tsb.TarselClient(startup_wait_sec=0)
    caller = tsb.TarselClient(startup_wait_sec=0) if role == "idle" else client
    time.sleep(DISCOVERY_WAIT)
    before = rss_kib("VmRSS")
    result, failure, took, peak = measure(caller, operation)
    print(json.dumps({"mode": getattr(result, "mode", None), "error": failure, "took": took, "peak_kib": peak,
                      "held_kib": rss_kib("VmRSS") - before}))


if __name__ == "__main__":
    main(*sys.argv[1:])
