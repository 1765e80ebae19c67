"""A first tour of the SDK: one call per service, one line per step.

Run it against the simulator (from the repository root, after building):

    make demo BUILD=build

or by hand, with tarsel-sim already running in another terminal:

    PYTHONPATH=build/tarsel_sdk_py python3 examples/tour.py

Exits 0 when every step behaved as expected, 1 otherwise.
"""
import sys
import time

import tarsel_sdk_bindings as tarsel

failures = 0


def step(name, call):
    """Runs one step and prints its result; a failure is counted, not fatal, so the tour goes on."""
    global failures
    try:
        result = call()
    except tarsel.TarselSdkError as err:
        failures += 1
        print(f"FAIL {name}: {err}")
        return None
    print(f"ok   {name}" + ("" if result is None else f": {result}"))
    return result


def describe_info(info):
    return (f"{info.name} '{info.nickname}' model {info.model}, version {info.version}, "
            f"serial {info.serial_number}")


def describe_status(status):
    actions = ", ".join(str(a) for a in status.current_actions_enum()) or "none"
    return (f"mode {status.current_mode_enum()}, body {status.current_body_control_enum()}, "
            f"actions {actions}")


def describe_transform(transform):
    p, q = transform.position, transform.orientation
    return (f"position ({p.x:.2f}, {p.y:.2f}, {p.z:.2f}) m, "
            f"orientation ({q.x:.2f}, {q.y:.2f}, {q.z:.2f}, {q.w:.2f})")


def main():
    # A short wait lets DDS discovery finish before the first request goes out.
    robot = tarsel.TarselClient(startup_wait_sec=1.0)
    ai = tarsel.AiClient(startup_wait_sec=1.0)
    speech = tarsel.LuiClient(startup_wait_sec=1.0)
    vision = tarsel.VisionClient(startup_wait_sec=1.0)
    light = tarsel.LightControlClient(startup_wait_sec=1.0)
    camera = tarsel.Z2CameraClient(startup_wait_sec=1.0)

    step("robot info", lambda: describe_info(robot.get_robot_info()))
    step("status", lambda: describe_status(robot.get_status()))

    for mode in (tarsel.RobotMode.DAMPING, tarsel.RobotMode.PREPARE, tarsel.RobotMode.WALKING):
        step(f"change mode to {mode}", lambda mode=mode: robot.change_mode(mode))
        step("mode is now", lambda: robot.get_mode().mode_enum())

    step("reset odometry", robot.reset_odometry)
    step("walk forward 0.3 m/s", lambda: robot.move_robot(0.3, 0.0, 0.0))
    time.sleep(1.0)
    step("stop walking", lambda: robot.move_robot(0.0, 0.0, 0.0))
    # The feet stay where odometry started, so the body's lead over the left foot is the walk.
    step("left foot -> body", lambda: describe_transform(
        robot.get_frame_transform(tarsel.Frame.LEFT_FOOT, tarsel.Frame.BODY)))

    step("rotate head (pitch 0.1, yaw 0.3 rad)", lambda: robot.rotate_head(0.1, 0.3))
    step("wave hand", lambda: robot.wave_hand(tarsel.HandAction.OPEN))
    step("dance", lambda: robot.dance(tarsel.DanceId.CHEERING_GESTURE))
    step("status", lambda: describe_status(robot.get_status()))
    step("stop dancing", lambda: robot.dance(tarsel.DanceId.STOP))

    step("close right gripper",
         lambda: robot.publish_gripper_command(tarsel.GripperCommand.close(tarsel.Hand.RIGHT)))
    step("open right gripper",
         lambda: robot.publish_gripper_command(tarsel.GripperCommand.open(tarsel.Hand.RIGHT)))

    chat = tarsel.StartAiChatParameter(
        interrupt_mode=False, asr_config=tarsel.AsrConfig(500, ["stop"]),
        llm_config=tarsel.LlmConfig("You are a friendly robot.", "Hello!", "default"),
        tts_config=tarsel.TtsConfig("female", []), enable_face_tracking=False)
    step("start AI chat", lambda: ai.start_ai_chat(chat))
    step("speak", lambda: ai.speak(tarsel.SpeakParameter("Nice to meet you.")))
    step("stop AI chat", ai.stop_ai_chat)

    step("start text-to-speech", lambda: speech.start_tts(tarsel.LuiTtsConfig("female")))
    step("send text", lambda: speech.send_tts_text(tarsel.LuiTtsParameter("Hello from Python.")))
    step("stop text-to-speech", speech.stop_tts)

    step("start vision", lambda: vision.start_vision_service(True, True, False))
    step("detections", lambda: "; ".join(
        f"{d.tag} {d.conf:.2f} at ({d.xmin},{d.ymin})-({d.xmax},{d.ymax})"
        for d in vision.get_detection_object()) or "none")
    step("stop vision", vision.stop_vision_service)

    step("LED to teal", lambda: light.set_led_light_color(0, 160, 160))
    step("stop LED control", light.stop_led_light_control)

    step("camera to high resolution",
         lambda: camera.change_mode(tarsel.CameraSetMode.CAMERA_MODE_HIGH_RESOLUTION))
    step("camera status", lambda: camera.get_status().status_enum())

    step("back to damping", lambda: robot.change_mode(tarsel.RobotMode.DAMPING))
    # A refusal is the expected outcome here, so success would be the failure.
    global failures
    try:
        robot.move_robot(0.2, 0.0, 0.0)
    except tarsel.TarselSdkError as err:
        print(f"ok   move in DAMPING is refused: {type(err).__name__}: {err}")
    else:
        failures += 1
        print("FAIL move in DAMPING was accepted")

    print("tour finished" if failures == 0 else f"tour finished with {failures} failed step(s)")
    return 0 if failures == 0 else 1


if __name__ == "__main__":
    sys.exit(main())
