"""What hostile answers cost a client: each case of tests/python/hostile.py, in a Python process
of its own, against the scripted peer.
Prints, per case, the call's time, the growth of the process's peak RSS during the call and the
RSS it still holds afterwards; then the same for an idle client while another client's call
brings 1,000 answers of 100 KB.

Usage: python3 bench/hostile_answers.py --build build
"""
import argparse
import os
import pathlib
import sys
import tempfile

from python_client import isolate

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "tests", "python"))

def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--build", default="build")
    args = parser.parse_args()
    build = os.path.abspath(args.build)
    os.environ["TARSEL_SCRIPTED_PEER"] = os.path.join(build, "tests", "cpp", "scripted_peer")
    os.environ["PYTHONPATH"] = os.pathsep.join([os.path.join(build, "tarsel_sdk_py"), sys.path[0]])
    isolate()
    sys.path.insert(0, os.path.join(build, "tarsel_sdk_py"))
    from hostile import HOSTILE, STRANGERS, measure_in_own_process
    from peer import Peer

    worst_peak = worst_late = 0.0
    with tempfile.TemporaryDirectory() as scratch:
        peer = Peer("rt/LocoApiTopic", {"default": {}}, pathlib.Path(scratch))
        peer.wait_for("ready")
        try:
            idle = ("an idle client while another's call brings 1,000 answers of 100 KB", "get_mode", 2017,
                    STRANGERS, None)
            for name, operation, api_id, answer, _ in HOSTILE + [idle]:
                with peer.answering(api_id, **answer):
                    got = measure_in_own_process(operation, idle=answer is STRANGERS)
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
