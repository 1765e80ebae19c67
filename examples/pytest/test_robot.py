"""A user's own test suite against the simulator. It has no conftest: the fixtures
`tarsel_sim` and `tarsel_robot` come with the module (`pip install .`).

    python3 -m pytest examples/pytest    # tarsel-sim on PATH, beside python3, or in $TARSEL_SIM
"""
import pytest

import tarsel_sdk_bindings as t


@pytest.fixture(scope="module")
def robot(tarsel_sim):
    # Made once the simulator runs, so one start-up wait serves every test.
    return t.TarselClient(startup_wait_sec=1.0)


def test_walking_starts_in_walking_mode(robot, tarsel_robot):
    with pytest.raises(t.TarselSdkError, match="move_robot needs WALKING mode"):
        robot.move_robot(0.3, 0.0, 0.0)
    robot.change_mode(t.RobotMode.WALKING)
    robot.move_robot(0.3, 0.0, 0.0)

    state = tarsel_robot.state()
    assert state["mode"] == "WALKING" and state["velocity"]["vx"] == pytest.approx(0.3)
    sent = [(request["api_id"], request["status"]) for request in tarsel_robot.requests()]
    assert sent == [(2001, 409), (2000, 0), (2001, 0)]


def test_a_busy_robot_is_told_apart(robot, tarsel_robot):
    # For this test only: the next test finds the simulator as it started.
    tarsel_robot.faults({"service": "rt/LocoApiTopic", "api_id": 2017, "status": 503, "body": "busy"})
    with pytest.raises(t.TarselSdkError, match="busy"):
        robot.get_mode()


def test_each_test_starts_from_damping(robot, tarsel_robot):
    assert robot.get_mode().mode == int(t.RobotMode.DAMPING)
    assert tarsel_robot.state()["mode"] == "DAMPING"
