"""The robot simulator (sim/) driven end to end by the module's own clients.
It serves every service topic, so it runs only while this module's tests do: the other
modules' scripted peers on the same topics must never see it."""
import json
import subprocess
import sys
import time

import pytest

import tarsel_sdk_bindings as t
from sim_process import SIM, running_sim

DETECTIONS = [
    {"xmin": 1, "ymin": 2, "xmax": 30, "ymax": 40, "position": [1.5, 0, 0], "tag": "ball",
     "conf": 0.5, "rgb_mean": [250, 120, 0]},
    [5, 6, 70, 80, [], "goal", 1, [255, 255, 255]],
]
CONFLICT = "RPC error: Request conflicts with current robot state: "


@pytest.fixture(scope="module")
def sim(tmp_path_factory):
    directory = tmp_path_factory.mktemp("sim")
    log = directory / "requests.jsonl"
    detections = directory / "detections.json"
    detections.write_text(json.dumps(DETECTIONS))
    yield from running_sim(["--detections", str(detections)], log)


@pytest.fixture
def loco(sim):
    return sim.clients.loco


def conflict_text(message):
    return CONFLICT + message


@pytest.mark.parametrize("mode, body_control", [
    ("DAMPING", "DAMPING"), ("PREPARE", "PREPARE"), ("WALKING", "HUMANLIKE_GAIT"),
    ("SOCCER", "SOCCER_GAIT")])
def test_mode_change_shows_in_mode_and_status(loco, mode, body_control):
    loco.change_mode(getattr(t.RobotMode, mode))
    assert loco.get_mode().mode_enum() == getattr(t.RobotMode, mode)
    status = loco.get_status()
    assert status.current_mode_enum() == getattr(t.RobotMode, mode)
    assert status.current_body_control_enum() == getattr(t.BodyControl, body_control)


@pytest.mark.parametrize("mode, call, message", [
    ("DAMPING", lambda c: c.move_robot(0.1, 0.0, 0.0),
     "move_robot needs WALKING mode, the robot is in DAMPING mode"),
    ("PREPARE", lambda c: c.move_robot(0.1, 0.0, 0.0),
     "move_robot needs WALKING mode, the robot is in PREPARE mode"),
    ("DAMPING", lambda c: c.rotate_head(0.1, 0.2),
     "rotate_head needs PREPARE or WALKING mode, the robot is in DAMPING mode"),
    ("CUSTOM", lambda c: c.wave_hand(t.HandAction.OPEN),
     "wave_hand needs PREPARE or WALKING mode, the robot is in CUSTOM mode"),
])
def test_motion_outside_its_modes_is_refused(loco, mode, call, message):
    loco.change_mode(getattr(t.RobotMode, mode))
    with pytest.raises(t.TarselSdkError) as refused:
        call(loco)
    assert str(refused.value) == conflict_text(message)


def test_wave_shows_as_a_current_action(loco):
    loco.change_mode(t.RobotMode.PREPARE)
    loco.rotate_head(0.1, 0.2)
    loco.wave_hand(t.HandAction.OPEN)
    assert t.Action.HAND_WAVE in loco.get_status().current_actions_enum()


def test_odometry_follows_walking_and_resets(loco):
    loco.change_mode(t.RobotMode.WALKING)
    loco.reset_odometry()
    loco.move_robot(0.5, 0.0, 0.0)
    time.sleep(0.4)
    loco.move_robot(0.0, 0.0, 0.0)
    walked = loco.get_frame_transform(t.Frame.LEFT_FOOT, t.Frame.BODY).position
    assert walked.x == pytest.approx(0.2, abs=0.05)
    assert walked.y == pytest.approx(-0.1, abs=1e-6)
    loco.reset_odometry()
    back = loco.get_frame_transform(t.Frame.LEFT_FOOT, t.Frame.BODY).position
    assert (back.x, back.y, back.z) == pytest.approx((0.0, -0.1, 0.9), abs=1e-6)
    same = loco.get_frame_transform(t.Frame.BODY, t.Frame.BODY)
    assert (same.position.x, same.position.y, same.position.z) == (0.0, 0.0, 0.0)
    assert same.orientation.w == 1.0


def test_trajectories_load_activate_and_unknown_ids(loco):
    traj = t.CustomTrainedTraj("/data/walk.npz", t.CustomModel(
        "/data/policy.onnx", [t.CustomModelParams([0.25], [40.0], [1.0])], t.JointOrder.MUJOCO))
    first = loco.load_custom_trained_traj(traj).tid
    second = loco.load_custom_trained_traj(traj).tid
    assert first.startswith("traj-") and second.startswith("traj-") and first != second
    loco.activate_custom_trained_traj(first)
    loco.unload_custom_trained_traj(first)
    for call in (loco.activate_custom_trained_traj, loco.unload_custom_trained_traj):
        with pytest.raises(t.TarselSdkError) as refused:
            call(first)
        assert str(refused.value) == f"RPC error: Bad request: unknown trajectory id '{first}'"


def test_robot_info_is_clearly_simulated(loco):
    info = loco.get_robot_info()
    assert (info.name, info.serial_number) == ("tarsel-sim", "SIM-0001")


def chat():
    return t.StartAiChatParameter(
        interrupt_mode=False, asr_config=t.AsrConfig(500, ["stop"]),
        llm_config=t.LlmConfig("be brief", "hello", "default"),
        tts_config=t.TtsConfig("female", []), enable_face_tracking=False)


# Walks through a service's states, in order on one robot: (client, method, arguments, the
# conflict the call meets, or None where it succeeds).
STATE_WALKS = {
    "ai_chat_and_face_tracking": [
        ("ai", "stop_ai_chat", (), "AI chat is not running"),
        ("ai", "speak", (t.SpeakParameter("hi"),), "speak needs a running AI chat"),
        ("ai", "start_ai_chat", (chat(),), None),
        ("ai", "start_ai_chat", (chat(),), "AI chat is already running"),
        ("ai", "speak", (t.SpeakParameter("hi"),), None),
        ("ai", "stop_ai_chat", (), None),
        ("ai", "start_face_tracking", (), None),
        ("ai", "stop_face_tracking", (), None),
        ("ai", "stop_face_tracking", (), "face tracking is not on"),
    ],
    "speech_recognition_and_synthesis": [
        ("lui", "stop_tts", (), "speech synthesis is not running"),
        ("lui", "send_tts_text", (t.LuiTtsParameter("hello"),), "send_tts_text needs speech synthesis started"),
        ("lui", "start_tts", (t.LuiTtsConfig("female"),), None),
        ("lui", "send_tts_text", (t.LuiTtsParameter("hello"),), None),
        ("lui", "stop_tts", (), None),
        ("lui", "start_asr", (), None),
        ("lui", "stop_asr", (), None),
        ("lui", "stop_asr", (), "speech recognition is not running"),
    ],
}


@pytest.mark.parametrize("walk", STATE_WALKS.values(), ids=STATE_WALKS.keys())
def test_service_states(sim, walk):
    for client, method, args, conflict in walk:
        operation = getattr(getattr(sim.clients, client), method)
        if conflict is None:
            assert operation(*args) is None
        else:
            with pytest.raises(t.TarselSdkError) as refused:
                operation(*args)
            assert str(refused.value) == conflict_text(conflict), (client, method)


def test_vision_reports_the_configured_objects_only_while_started(sim):
    vision = sim.clients.vision
    assert vision.get_detection_object() == []
    with pytest.raises(t.TarselSdkError, match="the vision service is not running"):
        vision.stop_vision_service()
    vision.start_vision_service(True, True, False)
    found = vision.get_detection_object()
    assert [(d.tag, d.xmin, d.rgb_mean) for d in found] == [
        ("ball", 1, [250, 120, 0]), ("goal", 5, [255, 255, 255])]
    vision.stop_vision_service()
    assert vision.get_detection_object_with_ratio(0.5) == []


@pytest.mark.parametrize("mode, status", [
    ("CAMERA_MODE_HIGH_RESOLUTION", "CAMERA_STATUS_HIGH_RESOLUTION"),
    ("CAMERA_MODE_NORMAL", "CAMERA_STATUS_NORMAL"),
    ("CAMERA_MODE_HIGH_RESOLUTION_ENABLE", "CAMERA_STATUS_HIGH_RESOLUTION"),
])
def test_camera_status_follows_its_mode(sim, mode, status):
    sim.clients.camera.change_mode(getattr(t.CameraSetMode, mode))
    assert sim.clients.camera.get_status().status == int(getattr(t.CameraControlStatus, status))


def logged(log, match, timeout=5.0):
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        for line in log.read_text().splitlines():
            entry = json.loads(line)
            if all(entry.get(key) == value for key, value in match.items()):
                return entry
        time.sleep(0.05)
    raise AssertionError(f"no log line with {match}")


def test_log_records_requests_and_gripper_commands(sim):
    sim.clients.light.set_led_light_color(255, 0, 128)
    entry = logged(sim.log, {"topic": "rt/LightControlApiTopic", "api_id": 2000})
    assert json.loads(entry["header"])["api_id"] == 2000
    assert entry["body"] == '{"r":255,"g":0,"b":128}'
    assert entry["status"] == 0 and entry["uuid"] and entry["time"] > 0

    sim.clients.loco.publish_gripper(t.Hand.RIGHT, t.GripperMode.FORCE, 300, 500)
    gripper = logged(sim.log, {"topic": "rt/gripper_control", "force": 300})
    assert (gripper["hand"], gripper["position"], gripper["speed"]) == (1, 0, 500)
    assert gripper["count"] >= 1


# A program that starts while the robot's services run and calls at once: its first request
# must wait for the service's reader rather than be dropped before discovery has matched them.
FIRST_CALL = """
import tarsel_sdk_bindings as t
print(t.TarselClient(startup_wait_sec=0).get_mode().mode)
"""
FIRST_GRIPPER = """
import sys, tarsel_sdk_bindings as t
t.TarselClient(startup_wait_sec=0).publish_gripper(t.Hand.LEFT, t.GripperMode.FORCE, int(sys.argv[1]), 500)
"""


def test_a_new_program_without_startup_wait_gets_its_first_answer(sim):
    for _ in range(3):
        first = subprocess.run([sys.executable, "-c", FIRST_CALL], capture_output=True, text=True, timeout=30)
        assert first.returncode == 0 and first.stdout.strip().isdigit(), first.stderr


def test_a_new_programs_first_gripper_command_reaches_the_robot(sim):
    sent = subprocess.run([sys.executable, "-c", FIRST_GRIPPER, "777"], capture_output=True, text=True, timeout=30)
    assert sent.returncode == 0, sent.stderr
    gripper = logged(sim.log, {"topic": "rt/gripper_control", "force": 777})
    assert (gripper["hand"], gripper["position"], gripper["speed"]) == (0, 0, 500)


def test_help_and_bad_arguments():
    shown = subprocess.run([SIM, "--help"], capture_output=True, text=True, timeout=10)
    assert shown.returncode == 0 and "--log FILE" in shown.stdout
    refused = subprocess.run([SIM, "--frobnicate"], capture_output=True, text=True, timeout=10)
    assert refused.returncode == 2 and "unexpected argument '--frobnicate'" in refused.stderr
