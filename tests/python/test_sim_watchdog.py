"""The simulator's watchdog: a program that sets the robot walking and ends without stopping it.
Each case has a simulator of its own, started after the other module's has stopped."""
import json
import subprocess
import sys
import time

import pytest

import tarsel_sdk_bindings as t
from sim_process import start_sim, stop_sim

WALK_AND_LEAVE = """
import tarsel_sdk_bindings as t
robot = t.TarselClient(startup_wait_sec=0)
robot.change_mode(t.RobotMode.WALKING)
robot.move_robot(0.3, 0.0, 0.2)
"""


def watchdog_lines(log):
    return [entry for entry in map(json.loads, log.read_text().splitlines()) if entry.get("event") == "watchdog"]


def moving(loco):
    place = lambda: loco.get_frame_transform(t.Frame.LEFT_FOOT, t.Frame.BODY).position.x  # noqa: E731
    before = place()
    time.sleep(0.3)
    return place() != before


@pytest.mark.parametrize("args, stops", [([], True), (["--no-watchdog"], False)])
def test_a_program_that_leaves_its_robot_walking(tmp_path, args, stops):
    log = tmp_path / "requests.jsonl"
    process, output = start_sim(args, log)
    try:
        loco = t.TarselClient(startup_wait_sec=0)
        left = subprocess.run([sys.executable, "-c", WALK_AND_LEAVE], capture_output=True, text=True, timeout=30)
        assert left.returncode == 0, left.stderr
        if stops:
            line = output.wait_for("watchdog: ")
            assert line.startswith("watchdog: the program that set the robot walking (participant ")
            assert line.endswith(") left while it walked; the robot stopped")
            assert [entry["message"] for entry in watchdog_lines(log)] == [line]
        else:
            time.sleep(1)  # the departure has long been seen: the program said goodbye
            assert watchdog_lines(log) == []
        assert loco.get_mode().mode == int(t.RobotMode.WALKING)
        assert moving(loco) is not stops
    finally:
        stop_sim(process)
