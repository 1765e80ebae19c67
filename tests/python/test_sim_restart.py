"""A service process killed in the middle of a call, then replaced by a new one: the call times
out, and the same client object carries on with the new process without being re-created."""
import signal
import subprocess
import sys
import time

import pytest

import tarsel_sdk_bindings as t
from peer import DISCOVERY_WAIT
from sim_process import start_sim, stop_sim

CAMERA = "rt/Z2CameraControl"
# get_status stalls for a minute, so it is in flight when the simulator is killed.
STALL = CAMERA + ':5002:{"delay_ms":60000}'

# Run beside the call, which holds the interpreter lock throughout: kills the simulator once
# its log shows the get_status request, i.e. while the call waits for the answer.
KILL_ONCE_LOGGED = """
import json, os, signal, sys, time
log, pid = sys.argv[1], int(sys.argv[2])
def logged():
    with open(log) as lines:
        return any(json.loads(line).get("api_id") == 5002 for line in lines)
while not logged():
    time.sleep(0.01)
os.kill(pid, signal.SIGKILL)
"""


def discovered(output):
    """Returns once the camera client and the simulator know each other: the simulator tells
    its side only."""
    output.wait_for("client matched on " + CAMERA)
    time.sleep(DISCOVERY_WAIT)


def test_killed_service_times_out_the_call_and_its_successor_serves_the_same_client(tmp_path):
    first_log = tmp_path / "first.jsonl"
    first, output = start_sim(["--fault", STALL], first_log)
    try:
        camera = t.Z2CameraClient(startup_wait_sec=0)
        discovered(output)
        camera.change_mode(t.CameraSetMode.CAMERA_MODE_HIGH_RESOLUTION)
        killer = subprocess.Popen([sys.executable, "-c", KILL_ONCE_LOGGED, str(first_log), str(first.pid)])
        started = time.monotonic()
        with pytest.raises(t.TarselSdkError) as failed:
            camera.get_status()
        took = time.monotonic() - started
        assert killer.wait(timeout=10) == 0
        assert first.wait(timeout=10) == -signal.SIGKILL
    finally:
        first.kill()
        first.wait(timeout=10)
    assert str(failed.value) == "RPC error: RPC request timed out after 5s"
    assert 5.0 <= took < 5.5

    second_log = tmp_path / "second.jsonl"
    second, output = start_sim([], second_log)
    try:
        discovered(output)
        # A fresh robot: the first process's camera mode is gone.
        assert camera.get_status().status == 0
        camera.change_mode(t.CameraSetMode.CAMERA_MODE_HIGH_RESOLUTION)
        assert camera.get_status().status == 1
    finally:
        stop_sim(second)
    assert len(second_log.read_text().splitlines()) == 3
