"""A short session for `make valgrind`: the module against a simulator, through successful calls,
refusals, an unreadable answer, a time-out and bad arguments, with value objects built and read.

    python3 tests/valgrind/session.py build/sim/tarsel-sim

Exits 0 when every step ended as expected. The simulator runs natively (valgrind does not
follow children), so only this interpreter and the module are checked.
"""
import signal
import subprocess
import sys

import tarsel_sdk_bindings as tarsel

# The failing answers the session asks for: a refusal, an unreadable body, no answer at all.
FAULTS = [
    'rt/LocoApiTopic:2022:{"status":503,"body":"busy"}',
    'rt/LocoApiTopic:2018:{"malformed_body":true}',
    'rt/LocoApiTopic:2020:{"silent":true}',
]
# Under valgrind everything is tens of times slower, discovery included.
STARTUP_WAIT_SEC = 5.0


def start_sim(path):
    args = [path, "--quiet"] + [arg for fault in FAULTS for arg in ("--fault", fault)]
    sim = subprocess.Popen(args, stdout=subprocess.PIPE, text=True)
    if sim.stdout.readline().strip() != "ready":
        sys.exit(f"tarsel-sim did not start (exit status {sim.wait()})")
    return sim


def expect_error(kind, text, call):
    try:
        call()
    except kind as err:
        assert text in str(err), f"{kind.__name__} {err!r} lacks {text!r}"
        return
    raise AssertionError(f"expected {kind.__name__} containing {text!r}")


def first_answer(call, attempts=5):
    """A client's first call: on a busy host discovery under valgrind can outlast the start-up
    wait, so a time-out here is retried (the calls used this way can be repeated)."""
    for _ in range(attempts - 1):
        try:
            return call()
        except tarsel.TarselSdkError as err:
            if "timed out" not in str(err):
                raise
    return call()


def value_objects():
    posture = tarsel.Posture(tarsel.Position(0.1, 0.2, 0.3), tarsel.Orientation(0.0, 0.1, 0.2))
    posture.position.x = 0.5
    model = tarsel.CustomModel("/tmp/model.onnx",
                               [tarsel.CustomModelParams([1.0, 2.0], [3.0], [4.0])] * 3,
                               tarsel.JointOrder.MUJOCO)
    traj = tarsel.CustomTrainedTraj("/tmp/traj.csv", model)
    fingers = [tarsel.DexterousFingerParameter(i, 10 * i, 5, 7) for i in range(6)]
    for value in (posture, traj, fingers, tarsel.GripperCommand.grasp(tarsel.Hand.LEFT, 50)):
        assert repr(value)
    assert traj.model.params[2].kd == [4.0]
    expect_error(TypeError, "argument", lambda: tarsel.Position("x", 0.0, 0.0))
    expect_error(OverflowError, "out of range", lambda: tarsel.DexterousFingerParameter(2**40, 0, 0, 0))
    return posture, fingers


def calls(posture, fingers):
    robot = tarsel.TarselClient(startup_wait_sec=STARTUP_WAIT_SEC)
    light = tarsel.LightControlClient(startup_wait_sec=STARTUP_WAIT_SEC)
    vision = tarsel.VisionClient(startup_wait_sec=STARTUP_WAIT_SEC)

    assert first_answer(robot.get_mode).mode_enum() == tarsel.RobotMode.DAMPING
    expect_error(tarsel.TarselSdkError, "needs", lambda: robot.move_robot(0.2, 0.0, 0.0))
    robot.change_mode(tarsel.RobotMode.PREPARE)
    robot.move_hand_end_effector(posture, 500, tarsel.Hand.LEFT)
    robot.control_dexterous_hand_default(fingers, tarsel.Hand.RIGHT)
    robot.publish_gripper_command(tarsel.GripperCommand.close(tarsel.Hand.RIGHT))
    transform = robot.get_frame_transform(tarsel.Frame.LEFT_FOOT, tarsel.Frame.BODY)
    assert transform.orientation.w != 0.0
    first_answer(lambda: light.set_led_light_color(0, 160, 160))
    first_answer(lambda: vision.start_vision_service(True, True, False))
    assert isinstance(vision.get_detection_object(), list)

    expect_error(tarsel.TarselSdkError, "status 503: busy", robot.get_robot_info)
    expect_error(tarsel.TarselSdkError, "Failed to deserialize response body", robot.get_status)
    expect_error(tarsel.TarselSdkError, "timed out", lambda: robot.play_sound("beep.wav"))
    expect_error(TypeError, "argument", lambda: robot.change_mode(3))


def main(sim_path):
    sim = start_sim(sim_path)
    try:
        calls(*value_objects())
    finally:
        sim.send_signal(signal.SIGINT)
        sim.wait(timeout=30)
    print("session finished")


if __name__ == "__main__":
    main(sys.argv[1])
