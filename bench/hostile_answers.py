"""What hostile answers cost a client: each case of tests/python/hostile.py in a Python process of
its own (so memory one case leaves behind cannot hide the next one's), against the scripted peer.
Prints, per case, the call's time, the growth of the process's peak RSS during the call and the
RSS it still holds afterwards; then the same for an idle client while another client's call
brings 1,000 answers of 100 KB.

Usage: python3 bench/hostile_answers.py --build build
"""
import argparse
import json
import os
import pathlib
import subprocess
import sys
import tempfile

from python_client import isolate

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "tests", "python"))

# One case in a fresh process: the client has matched the peer before the call is measured.
CHILD = """
import json, sys, time
import tarsel_sdk_bindings as tsb
from hostile import measure, rss_kib
from peer import DISCOVERY_WAIT
operation, idle = sys.argv[1], sys.argv[2] == "idle"
client = tsb.TarselClient(startup_wait_sec=0)
caller = tsb.TarselClient(startup_wait_sec=0) if idle else client
time.sleep(DISCOVERY_WAIT)
before = rss_kib("VmRSS")
result, failure, took, peak = measure(caller, operation)
print(json.dumps({"took": took, "peak_kib": peak, "held_kib": rss_kib("VmRSS") - before, "error": failure}))
"""

STRANGERS = ("an idle client while another's call brings 1,000 answers of 100 KB", "get_mode", 2017,
             {"body": '{"mode":2}', "strangers": 1000, "stranger_bytes": 100_000}, None)


def run_case(env, operation, idle):
    out = subprocess.run([sys.executable, "-c", CHILD, operation, "idle" if idle else "caller"], env=env,
                         stdout=subprocess.PIPE, text=True, check=True, timeout=60)
    return json.loads(out.stdout)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--build", default="build")
    args = parser.parse_args()
    build = os.path.abspath(args.build)
    os.environ["TARSEL_SCRIPTED_PEER"] = os.path.join(build, "tests", "cpp", "scripted_peer")
    os.environ["PYTHONPATH"] = os.pathsep.join([os.path.join(build, "tarsel_sdk_py"), sys.path[0]])
    isolate()
    sys.path.insert(0, os.path.join(build, "tarsel_sdk_py"))
    from hostile import HOSTILE
    from peer import Peer

    worst_peak = worst_late = 0.0
    with tempfile.TemporaryDirectory() as scratch:
        peer = Peer("rt/LocoApiTopic", {"default": {}}, pathlib.Path(scratch))
        peer.wait_for("ready")
        try:
            for name, operation, api_id, answer, _ in HOSTILE + [STRANGERS]:
                with peer.answering(api_id, **answer):
                    got = run_case(os.environ, operation, idle=answer is STRANGERS[3])
                late = max(0.0, got["took"] - 5.0)
                worst_peak, worst_late = max(worst_peak, got["peak_kib"] / 1024), max(worst_late, late)
                print(f"{name}: {got['took']:.3f} s, peak +{got['peak_kib'] / 1024:.1f} MiB, "
                      f"held after +{got['held_kib'] / 1024:.1f} MiB, error: {got['error']}", flush=True)
        finally:
            peer.finish()
    print(f"hostile answers: peak +{worst_peak:.1f} MiB at most, {worst_late * 1000:.0f} ms past a 5 s deadline "
          f"at most")


if __name__ == "__main__":
    main()
