"""Every public method of the six clients, called against the simulator as a user would: the
result, the state a later call shows, and the request the simulator logged for it.
Like test_sim.py, the simulator runs only while this module's tests do."""
import json
import math
import re
import time

import pytest

import tarsel_sdk_bindings as t
from sim_process import running_sim

CLIENT_CLASSES = {"loco": t.TarselClient, "ai": t.AiClient, "lui": t.LuiClient,
                  "vision": t.VisionClient, "light": t.LightControlClient,
                  "camera": t.Z2CameraClient}
TOPICS = {"loco": "rt/LocoApiTopic", "ai": "rt/AiApiTopic", "lui": "rt/LuiApiTopic",
          "vision": "rt/VisionApiTopic", "light": "rt/LightControlApiTopic",
          "camera": "rt/Z2CameraControl"}
GRIPPER_TOPIC = "rt/gripper_control"
UUID4 = re.compile(r"[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}")

DETECTIONS = [
    {"xmin": -3, "ymin": 4, "xmax": 50, "ymax": 60, "position": [0.5, -1.0, 0.25], "tag": "ball",
     "conf": 0.75, "rgb_mean": [250, 120, 0], "extra": "ignored"},
    [10, 20, 30, 40, [], "goal", 1, []],
]
DETECTIONS_READ = [("ball", -3, 4, 50, 60, [0.5, -1.0, 0.25], 0.75, [250, 120, 0]),
                   ("goal", 10, 20, 30, 40, [], 1.0, [])]


def compact(value):
    """JSON text as the clients write it: no whitespace, UTF-8 left unescaped."""
    return json.dumps(value, separators=(",", ":"), ensure_ascii=False)


TARGET = t.Posture(t.Position(0.25, -0.5, 0.125), t.Orientation(0.0, 0.5, -1.0))
AUX = t.Posture(t.Position(0.0, 0.75, 1.0), t.Orientation(-0.25, 0.0, 0.0))
# Generic objects: keys sorted.
TARGET_JSON = {"orientation": {"pitch": 0.5, "roll": 0.0, "yaw": -1.0},
               "position": {"x": 0.25, "y": -0.5, "z": 0.125}}
AUX_JSON = {"orientation": {"pitch": 0.0, "roll": -0.25, "yaw": 0.0},
            "position": {"x": 0.0, "y": 0.75, "z": 1.0}}
FINGERS = [t.DexterousFingerParameter(1, 90, 200, 300), t.DexterousFingerParameter(4, -5, 0, 1000)]
FINGERS_JSON = [{"angle": 90, "force": 200, "seq": 1, "speed": 300},
                {"angle": -5, "force": 0, "seq": 4, "speed": 1000}]
TRAJ = t.CustomTrainedTraj("/data/walk.npz", t.CustomModel(
    "/data/policy.onnx", [t.CustomModelParams([0.25, 0.5], [40.0], [])], t.JointOrder.ISAAC_LAB))
# Records written directly: declaration order.
TRAJ_JSON = {"traj_file_path": "/data/walk.npz",
             "model": {"file_path": "/data/policy.onnx",
                       "params": [{"action_scale": [0.25, 0.5], "kp": [40.0], "kd": []}],
                       "joint_order": 1}}


def chat(face_tracking):
    return t.StartAiChatParameter(
        interrupt_mode=True, asr_config=t.AsrConfig(-20, ["stop", "halt"]),
        llm_config=t.LlmConfig("be brief", "hello", "default"),
        tts_config=t.TtsConfig("female", [-1, 2]), enable_face_tracking=face_tracking)


CHAT_JSON = {"interrupt_mode": True,
             "asr_config": {"interrupt_speech_duration": -20, "interrupt_keywords": ["stop", "halt"]},
             "llm_config": {"system_prompt": "be brief", "welcome_msg": "hello",
                            "prompt_name": "default"},
             "tts_config": {"voice_type": "female", "ignore_bracket_text": [-1, 2]},
             "enable_face_tracking": True}


@pytest.fixture(scope="module")
def sim(tmp_path_factory):
    directory = tmp_path_factory.mktemp("sim_clients")
    detections = directory / "detections.json"
    detections.write_text(json.dumps(DETECTIONS))
    yield from running_sim(["--detections", str(detections)], directory / "requests.jsonl")


def invoke(c, client, method, *args):
    return getattr(getattr(c, client), method)(*args)


# Steps that put the simulated robot in the state a case needs.

def in_mode(mode):
    return lambda c: c.loco.change_mode(mode)


def ensure(client, method, *args):
    """Calls a method whose refusal because the state is already as wanted is fine."""
    def step(c):
        try:
            invoke(c, client, method, *args)
        except t.TarselSdkError as refused:
            if "conflicts with current robot state" not in str(refused):
                raise
    return step


def call(client, method, *args):
    return lambda c: invoke(c, client, method, *args)


def walk_a_little(c):
    c.loco.change_mode(t.RobotMode.WALKING)
    c.loco.reset_odometry()
    c.loco.move_robot(0.5, 0.0, 0.0)
    time.sleep(0.2)
    c.loco.move_robot(0.0, 0.0, 0.0)


def load_trajectory(c):
    return (c.loco.load_custom_trained_traj(TRAJ).tid,)


# What must hold after a call: check(clients, result, args), asserting.

def returns(view, expected):
    def check(c, result, args):
        assert view(result) == expected
    return check


def later(view, expected):
    """What a later call shows."""
    def check(c, result, args):
        assert view(c) == expected
    return check


def refused(client, method, *args, message):
    def check(c, result, call_args):
        with pytest.raises(t.TarselSdkError) as error:
            invoke(c, client, method, *args)
        assert str(error.value) == ("RPC error: Request conflicts with current robot state: "
                                    + message)
    return check


def succeeds(client, method, *args):
    def check(c, result, call_args):
        invoke(c, client, method, *args)
    return check


def all_of(*checks):
    def check(c, result, args):
        for each in checks:
            each(c, result, args)
    return check


def actions(c):
    return c.loco.get_status().current_actions_enum()


def head_yaw(c):
    q = c.loco.get_frame_transform(t.Frame.BODY, t.Frame.HEAD).orientation
    assert (q.x, q.y) == pytest.approx((0.0, 0.0), abs=1e-6)
    return 2 * math.atan2(q.z, q.w)


def feet_to_body(c):
    p = c.loco.get_frame_transform(t.Frame.LEFT_FOOT, t.Frame.BODY).position
    return p.x, p.y, p.z


def walked_forward_turning_right(c, result, args):
    time.sleep(0.2)
    c.loco.move_robot(0.0, 0.0, 0.0)
    moved = c.loco.get_frame_transform(t.Frame.LEFT_FOOT, t.Frame.BODY)
    assert moved.position.x > 0.05
    assert moved.orientation.z < 0


def transform(r):
    p, q = r.position, r.orientation
    return p.x, p.y, p.z, q.x, q.y, q.z, q.w


def detected(found):
    return [(d.tag, d.xmin, d.ymin, d.xmax, d.ymax, d.position, d.conf, d.rgb_mean) for d in found]


def trajectory_unknown(c, result, args):
    (tid,) = args
    with pytest.raises(t.TarselSdkError) as error:
        c.loco.activate_custom_trained_traj(tid)
    assert str(error.value) == f"RPC error: Bad request: unknown trajectory id '{tid}'"


def activates_the_loaded(c, result, args):
    c.loco.activate_custom_trained_traj(result.tid)


REPORTS_DETECTIONS = returns(detected, DETECTIONS_READ)
STILL_DETECTING = later(lambda c: detected(c.vision.get_detection_object()), DETECTIONS_READ)


class Case:
    """One call: the steps before it, what the simulator must log for it (the fields of its log
    line) and what must hold afterwards. Arguments the simulator hands out (trajectory ids) come
    from a function of the clients given as the only argument; `sent` is then a function of them."""

    def __init__(self, client, method, *args, sent, given=(), mode=None, body_control=None,
                 adds_action=None, then=None, case=None, topic=None):
        self.client, self.method, self.args, self.sent = client, method, args, sent
        self.given, self.then = given, then
        self.mode, self.body_control, self.adds_action = mode, body_control, adds_action
        self.topic = topic or TOPICS[client]
        self.id = f"{client}.{method}" + (f"-{case}" if case else "")


def rpc(api_id, body=""):
    return {"api_id": api_id, "body": body if isinstance(body, str) else compact(body)}


def gripper(hand, position, force, speed):
    return {"hand": hand, "position": position, "force": force, "speed": speed}


M, A, B = t.RobotMode, t.Action, t.BodyControl
PREPARE = in_mode(M.PREPARE)

CASES = [
    Case("loco", "change_mode", M.SOCCER, sent=rpc(2000, {"mode": 4}),
         mode=M.SOCCER, body_control=B.SOCCER_GAIT),
    Case("loco", "get_mode", sent=rpc(2017), given=[in_mode(M.CUSTOM)],
         then=returns(lambda r: (r.mode, r.mode_enum()), (3, M.CUSTOM))),
    Case("loco", "get_status", sent=rpc(2018), given=[PREPARE, call("loco", "wave_hand", t.HandAction.OPEN)],
         then=returns(lambda r: (r.current_mode_enum(), r.current_body_control_enum(),
                                 A.HAND_WAVE in r.current_actions_enum()), (M.PREPARE, B.PREPARE, True))),
    Case("loco", "get_robot_info", sent=rpc(2022),
         then=returns(lambda r: (r.name, r.nickname, r.version, r.model, r.serial_number),
                      ("tarsel-sim", "simulated robot", "sim-0.1.0", "TARSEL-SIM", "SIM-0001"))),
    Case("loco", "move_robot", 0.5, 0.0, -0.25, sent=rpc(2001, {"vx": 0.5, "vy": 0.0, "vyaw": -0.25}),
         given=[in_mode(M.WALKING), call("loco", "reset_odometry")], then=walked_forward_turning_right),
    Case("loco", "rotate_head", 0.0, 0.5, sent=rpc(2004, {"pitch": 0.0, "yaw": 0.5}), given=[PREPARE],
         then=later(head_yaw, pytest.approx(0.5))),
    Case("loco", "rotate_head_with_direction", 0, -2,
         sent=rpc(2006, {"pitch_direction": 0, "yaw_direction": -2}),
         given=[PREPARE, call("loco", "rotate_head", 0.0, 0.5)],
         then=later(head_yaw, pytest.approx(0.3))),
    Case("loco", "wave_hand", t.HandAction.CLOSE, sent=rpc(2005, {"hand_action": 1, "hand_index": 1}),
         given=[PREPARE], adds_action=A.HAND_WAVE),
    Case("loco", "handshake", t.HandAction.OPEN, sent=rpc(2015, {"hand_action": 0}), given=[PREPARE],
         adds_action=A.HAND_SHAKE),
    Case("loco", "lie_down", sent=rpc(2007), given=[PREPARE], mode=M.DAMPING, body_control=B.PRONE_BODY),
    Case("loco", "get_up", sent=rpc(2008), given=[in_mode(M.DAMPING)], mode=M.PREPARE, body_control=B.GET_UP),
    Case("loco", "get_up_with_mode", M.WALKING, sent=rpc(2025, {"mode": 2}), given=[in_mode(M.DAMPING)],
         mode=M.WALKING, body_control=B.GET_UP),
    Case("loco", "shoot", sent=rpc(2024), given=[in_mode(M.SOCCER)], mode=M.SOCCER, body_control=B.SHOOT),
    Case("loco", "push_up", sent=rpc(2019)),
    Case("loco", "move_hand_end_effector_with_aux", TARGET, AUX, 1500, t.Hand.LEFT,
         sent=rpc(2009, {"aux_posture": AUX_JSON, "hand_index": 0, "has_aux": True, "new_version": False,
                         "target_posture": TARGET_JSON, "time_millis": 1500}),
         given=[PREPARE], adds_action=A.HAND_CONTROL),
    Case("loco", "move_hand_end_effector", TARGET, 1000, t.Hand.RIGHT,
         sent=rpc(2009, {"hand_index": 1, "has_aux": False, "new_version": False,
                         "target_posture": TARGET_JSON, "time_millis": 1000}),
         given=[PREPARE], adds_action=A.HAND_CONTROL),
    Case("loco", "move_hand_end_effector_v2", AUX, 2000, t.Hand.LEFT,
         sent=rpc(2009, {"hand_index": 0, "has_aux": False, "new_version": True,
                         "target_posture": AUX_JSON, "time_millis": 2000}),
         given=[PREPARE], adds_action=A.HAND_CONTROL),
    Case("loco", "move_dual_hand_end_effector", TARGET, AUX, 800,
         sent=rpc(2037, {"left_target_posture": TARGET_JSON, "right_target_posture": AUX_JSON,
                         "time_millis": 800}),
         given=[PREPARE], adds_action=A.HAND_CONTROL),
    Case("loco", "stop_hand_end_effector", sent=rpc(2023)),
    Case("loco", "control_gripper", t.GripperMotionParameter(500, 100, 300), t.GripperControlMode.POSITION,
         t.Hand.RIGHT,
         sent=rpc(2010, {"hand_index": 1, "mode": 0, "motion_param": {"force": 100, "position": 500, "speed": 300}})),
    Case("loco", "get_frame_transform", t.Frame.LEFT_HAND, t.Frame.RIGHT_HAND, sent=rpc(2011, {"dst": 3, "src": 2}),
         then=returns(transform, pytest.approx((0.0, -0.5, 0.0, 0.0, 0.0, 0.0, 1.0), abs=1e-6))),
    Case("loco", "switch_hand_end_effector_control_mode", True, sent=rpc(2012, {"switch_on": True})),
    Case("loco", "control_dexterous_hand", FINGERS, t.Hand.RIGHT, t.TarselHandType.INSPIRE_TOUCH_HAND,
         sent=rpc(2013, {"finger_params": FINGERS_JSON, "hand_index": 1, "hand_type": 2})),
    Case("loco", "control_dexterous_hand_default", FINGERS, t.Hand.LEFT,
         sent=rpc(2013, {"finger_params": FINGERS_JSON, "hand_index": 0, "hand_type": 0})),
    Case("loco", "dance", t.DanceId.LUCKY_CAT_GESTURE, sent=rpc(2016, {"dance_id": 7}), given=[PREPARE],
         adds_action=A.GESTURE_LUCKY_CAT),
    Case("loco", "dance", t.DanceId.STOP, sent=rpc(2016, {"dance_id": 1000}), case="stop",
         given=[PREPARE, call("loco", "dance", t.DanceId.NEW_YEAR)],
         then=later(lambda c: A.DANCE_NEW_YEAR in actions(c), False)),
    Case("loco", "whole_body_dance", t.WholeBodyDanceId.ROUNDHOUSE_KICK, sent=rpc(2029, {"dance_id": 6}),
         given=[PREPARE], mode=M.PREPARE, body_control=B.WHOLE_BODY_DANCE),
    Case("loco", "play_sound", "/sounds/hello.wav", sent=rpc(2020, {"sound_file_path": "/sounds/hello.wav"})),
    Case("loco", "stop_sound", sent=rpc(2021)),
    Case("loco", "zero_torque_drag", True, sent=rpc(2026, {"enable": True}), case="on",
         given=[call("loco", "zero_torque_drag", False)], adds_action=A.ZERO_TORQUE_DRAG),
    Case("loco", "zero_torque_drag", False, sent=rpc(2026, {"enable": False}), case="off",
         given=[call("loco", "zero_torque_drag", True)],
         then=later(lambda c: A.ZERO_TORQUE_DRAG in actions(c), False)),
    Case("loco", "record_trajectory", True, sent=rpc(2027, {"enable": True}), case="on",
         given=[call("loco", "record_trajectory", False)], adds_action=A.RECORD_TRAJ),
    Case("loco", "record_trajectory", False, sent=rpc(2027, {"enable": False}), case="off",
         given=[call("loco", "record_trajectory", True)],
         then=later(lambda c: A.RECORD_TRAJ in actions(c), False)),
    Case("loco", "replay_trajectory", "/data/wave.traj", sent=rpc(2028, {"traj_file_path": "/data/wave.traj"}),
         adds_action=A.RUN_RECORDED_TRAJ),
    Case("loco", "upper_body_custom_control", False, sent=rpc(2030, {"start": False})),
    Case("loco", "visual_kick", True, sent=rpc(2038, {"start": True})),
    Case("loco", "reset_odometry", sent=rpc(2031), given=[walk_a_little],
         then=later(feet_to_body, pytest.approx((0.0, -0.1, 0.9), abs=1e-6))),
    Case("loco", "load_custom_trained_traj", TRAJ, sent=rpc(2032, TRAJ_JSON),
         then=all_of(returns(lambda r: r.tid.startswith("traj-"), True), activates_the_loaded)),
    Case("loco", "activate_custom_trained_traj", load_trajectory, sent=lambda tid: rpc(2033, {"tid": tid})),
    Case("loco", "unload_custom_trained_traj", load_trajectory, sent=lambda tid: rpc(2034, {"tid": tid}),
         then=trajectory_unknown),
    Case("loco", "enter_wbc_gait", sent=rpc(2035), given=[in_mode(M.WALKING)],
         mode=M.WALKING, body_control=B.WBC_GAIT),
    Case("loco", "exit_wbc_gait", sent=rpc(2036), given=[in_mode(M.WALKING), call("loco", "enter_wbc_gait")],
         mode=M.WALKING, body_control=B.HUMANLIKE_GAIT),
    Case("loco", "publish_gripper_command", t.GripperCommand.grasp(t.Hand.LEFT, 20), topic=GRIPPER_TOPIC,
         sent=gripper(0, 0, 50, 500)),
    Case("loco", "publish_gripper", t.Hand.RIGHT, t.GripperMode.POSITION, 700, None, topic=GRIPPER_TOPIC,
         sent=gripper(1, 700, 0, 500)),

    Case("ai", "start_ai_chat", chat(True), sent=rpc(2000, CHAT_JSON),
         given=[ensure("ai", "stop_ai_chat"), ensure("ai", "stop_face_tracking")],
         then=all_of(succeeds("ai", "speak", t.SpeakParameter("hi")),
                     refused("ai", "start_face_tracking", message="face tracking is already on"))),
    Case("ai", "stop_ai_chat", sent=rpc(2001), given=[ensure("ai", "start_ai_chat", chat(False))],
         then=refused("ai", "speak", t.SpeakParameter("hi"), message="speak needs a running AI chat")),
    Case("ai", "speak", t.SpeakParameter('Gr\u00fc\u00df "dich"\n'), sent=rpc(2002, {"msg": 'Gr\u00fc\u00df "dich"\n'}),
         given=[ensure("ai", "start_ai_chat", chat(False))]),
    Case("ai", "start_face_tracking", sent=rpc(2003), given=[ensure("ai", "stop_face_tracking")],
         then=refused("ai", "start_face_tracking", message="face tracking is already on")),
    Case("ai", "stop_face_tracking", sent=rpc(2004), given=[ensure("ai", "start_face_tracking")],
         then=refused("ai", "stop_face_tracking", message="face tracking is not on")),

    Case("lui", "start_asr", sent=rpc(1000), given=[ensure("lui", "stop_asr")],
         then=refused("lui", "start_asr", message="speech recognition is already running")),
    Case("lui", "stop_asr", sent=rpc(1001), given=[ensure("lui", "start_asr")],
         then=refused("lui", "stop_asr", message="speech recognition is not running")),
    Case("lui", "start_tts", t.LuiTtsConfig("child"), sent=rpc(1050, {"voice_type": "child"}),
         given=[ensure("lui", "stop_tts")], then=succeeds("lui", "send_tts_text", t.LuiTtsParameter("hi"))),
    Case("lui", "stop_tts", sent=rpc(1051), given=[ensure("lui", "start_tts", t.LuiTtsConfig("child"))],
         then=refused("lui", "send_tts_text", t.LuiTtsParameter("hi"),
                      message="send_tts_text needs speech synthesis started")),
    Case("lui", "send_tts_text", t.LuiTtsParameter(""), sent=rpc(1052, {"text": ""}),
         given=[ensure("lui", "start_tts", t.LuiTtsConfig("child"))]),

    Case("vision", "start_vision_service", True, False, True,
         sent=rpc(3000, {"enable_position": True, "enable_color": False, "enable_face_detection": True}),
         given=[ensure("vision", "stop_vision_service")], then=STILL_DETECTING),
    Case("vision", "stop_vision_service", sent=rpc(3001, "{}"),
         given=[call("vision", "start_vision_service", True, True, True)],
         then=later(lambda c: c.vision.get_detection_object(), [])),
    Case("vision", "get_detection_object", sent=rpc(3002, {"focus_ratio": 0.33}),
         given=[call("vision", "start_vision_service", True, True, False)], then=REPORTS_DETECTIONS),
    Case("vision", "get_detection_object_with_ratio", 0.5, sent=rpc(3002, {"focus_ratio": 0.5}),
         given=[call("vision", "start_vision_service", True, True, False)], then=REPORTS_DETECTIONS),
    Case("vision", "get_detection_object_with_ratio", float("nan"), sent=rpc(3002, '{"focus_ratio":null}'),
         case="nan", given=[call("vision", "start_vision_service", True, True, False)], then=REPORTS_DETECTIONS),

    Case("light", "set_led_light_color", 0, 64, 255, sent=rpc(2000, {"r": 0, "g": 64, "b": 255})),
    Case("light", "stop_led_light_control", sent=rpc(2001)),

    Case("camera", "change_mode", t.CameraSetMode.CAMERA_MODE_NORMAL_ENABLE, sent=rpc(5001, {"mode": 2}),
         given=[call("camera", "change_mode", t.CameraSetMode.CAMERA_MODE_HIGH_RESOLUTION)],
         then=later(lambda c: c.camera.get_status().status_enum(), t.CameraControlStatus.CAMERA_STATUS_NORMAL)),
    Case("camera", "get_status", sent=rpc(5002),
         given=[call("camera", "change_mode", t.CameraSetMode.CAMERA_MODE_HIGH_RESOLUTION_ENABLE)],
         then=returns(lambda r: (r.status, r.status_enum()),
                      (1, t.CameraControlStatus.CAMERA_STATUS_HIGH_RESOLUTION))),
]




def log_entries(log):
    return [json.loads(line) for line in log.read_text().splitlines()]


def entry_after(log, mark, timeout=5.0):
    """The one log line written since `mark` lines; gripper lines come a moment after the call."""
    deadline = time.monotonic() + timeout
    while len(new := log_entries(log)[mark:]) == 0 and time.monotonic() < deadline:
        time.sleep(0.02)
    assert len(new) == 1, new
    return new[0]


def body_controlled(c):
    return c.loco.get_mode().mode_enum(), c.loco.get_status().current_body_control_enum()


def test_every_public_method_has_a_case():
    covered = {(case.client, case.method) for case in CASES}
    missing = [f"{cls.__name__}.{name}" for client, cls in CLIENT_CLASSES.items()
               for name in dir(cls)
               if not name.startswith("_") and callable(getattr(cls, name))
               and (client, name) not in covered]
    assert missing == []


@pytest.mark.parametrize("case", [pytest.param(case, id=case.id) for case in CASES])
def test_method_end_to_end(sim, case):
    clients = sim.clients
    for step in case.given:
        step(clients)
    args = case.args[0](clients) if case.args and callable(case.args[0]) else case.args
    sent = case.sent(*args) if callable(case.sent) else case.sent
    count_before = actions(clients).count(case.adds_action) if case.adds_action else None
    mark = len(log_entries(sim.log))

    result = invoke(clients, case.client, case.method, *args)

    entry = entry_after(sim.log, mark)
    assert entry["topic"] == case.topic
    assert {key: entry.get(key) for key in sent} == sent
    if "api_id" in sent:
        assert entry["header"] == f'{{"api_id":{sent["api_id"]}}}'
        assert UUID4.fullmatch(entry["uuid"]), entry["uuid"]
        assert (entry["status"], entry["fault"]) == (0, False)
    if case.mode is not None:
        assert body_controlled(clients) == (case.mode, case.body_control)
    if case.adds_action is not None:
        assert actions(clients).count(case.adds_action) == count_before + 1
    if case.then is not None:
        case.then(clients, result, args)
