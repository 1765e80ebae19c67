"""TarselClient against a scripted service process (tests/cpp/scripted_peer.cpp) serving the
motion service topic: what each method sends, what it returns, and how failures reach Python.
Only this file may use "rt/LocoApiTopic": a second service there would answer too."""
import functools
import json
import threading
import time
from concurrent.futures import ThreadPoolExecutor

import pytest

import tarsel_sdk_bindings as tsb
from tarsel_sdk_bindings import (
    Action, BodyControl, CustomModel, CustomModelParams, CustomTrainedTraj, DanceId,
    DexterousFingerParameter, Frame, GripperCommand, GripperControlMode, GripperMode,
    GripperMotionParameter, Hand, HandAction, JointOrder, Orientation, Position, Posture, RobotMode,
    TarselClient, TarselHandType, WholeBodyDanceId)
from hostile import HOSTILE, RSS_TELLS_WHAT_IS_HELD, STRANGERS, measure_in_own_process
from conftest import NAN, call, cases, plain
from peer import DISCOVERY_WAIT, Peer

TOPIC = "rt/LocoApiTopic"

TRANSFORM = '{"position":{"x":1.0,"y":-2,"z":0.5},"orientation":{"x":0,"y":0,"z":0.5,"w":1}}'
STATUS = '{"current_mode":2,"current_body_control":3,"current_actions":[2,99]}'
INFO = '{"name":"T1","nickname":"tess","version":"1.2.3","model":"T1-pro","serial_number":"SN42"}'

# The peer's answers for the whole module; a test changes one for a while with Peer.answering.
SCRIPT = {
    "default": {"header": '{"status":0}', "body": "{}"},
    "2011": {"body": TRANSFORM},
    "2017": {"body": '{"mode":2}'},
    "2018": {"body": STATUS},
    "2022": {"body": INFO},
    "2032": {"body": '{"tid":"t1"}'},
}


@pytest.fixture(scope="module")
def peer_process(tmp_path_factory):
    peer = Peer(TOPIC, SCRIPT, tmp_path_factory.mktemp("peer"))
    try:
        peer.wait_for("ready")
        yield peer
    finally:
        peer.finish()


@pytest.fixture(scope="module")
def client(peer_process):
    # The first call pays the half-second wait; the peer seeing the client makes sure it suffices.
    shared = TarselClient(startup_wait_sec=0.5)
    peer_process.wait_for("matched")
    return shared


@pytest.fixture
def peer(peer_process, client):
    """The shared peer with nothing left from earlier tests, such as repeated gripper samples."""
    peer_process.drain()
    return peer_process


REACH = Posture(Position(0.25, 0.5, -0.125), Orientation(0.0, 0.0, 1.0))
REACH_JSON = ('{"orientation":{"pitch":0.0,"roll":0.0,"yaw":1.0},'
              '"position":{"x":0.25,"y":0.5,"z":-0.125}}')
LOWERED = Posture(Position(0.1, NAN, 0.0), Orientation(-0.5, 0.0, 0.0))
LOWERED_JSON = ('{"orientation":{"pitch":0.0,"roll":-0.5,"yaw":0.0},'
                '"position":{"x":0.10000000149011612,"y":null,"z":0.0}}')
FINGERS = [DexterousFingerParameter(0, 100, 200, 300), DexterousFingerParameter(5, -1, 0, 1000)]
FINGERS_JSON = ('[{"angle":100,"force":200,"seq":0,"speed":300},'
                '{"angle":-1,"force":0,"seq":5,"speed":1000}]')
TRAJ = CustomTrainedTraj("/data/kick.traj", CustomModel(
    "/data/kick.onnx", [CustomModelParams([0.5], [40.0], [1.5])], JointOrder.ISAAC_LAB))
TRAJ_JSON = ('{"traj_file_path":"/data/kick.traj","model":{"file_path":"/data/kick.onnx",'
             '"params":[{"action_scale":[0.5],"kp":[40.0],"kd":[1.5]}],"joint_order":1}}')


def status_view(status):
    return (plain(status), status.current_mode_enum(), status.current_body_control_enum(),
            status.current_actions_enum())


def mode_view(mode):
    return plain(mode), mode.mode_enum()


# (call, api id, body as sent, view of the result, expected view)
OPERATIONS = [
    (call("change_mode", RobotMode.WALKING), 2000, '{"mode":2}', plain, None),
    (call("move_robot", 1, 0, 0, case="ints"), 2001, '{"vx":1.0,"vy":0.0,"vyaw":0.0}', plain, None),
    (call("move_robot", 0.1, vy=0.0, vyaw=-0.25, case="float32"), 2001,
     '{"vx":0.10000000149011612,"vy":0.0,"vyaw":-0.25}', plain, None),
    (call("rotate_head", 0.1, NAN), 2004, '{"pitch":0.10000000149011612,"yaw":null}', plain, None),
    (call("wave_hand", HandAction.OPEN), 2005, '{"hand_action":0,"hand_index":1}', plain, None),
    (call("rotate_head_with_direction", -1, 1), 2006, '{"pitch_direction":-1,"yaw_direction":1}',
     plain, None),
    (call("lie_down"), 2007, "", plain, None),
    (call("get_up"), 2008, "", plain, None),
    (call("move_hand_end_effector", LOWERED, 1500, Hand.LEFT), 2009,
     '{"hand_index":0,"has_aux":false,"new_version":false,"target_posture":' + LOWERED_JSON
     + ',"time_millis":1500}', plain, None),
    (call("move_hand_end_effector_v2", REACH, 2000, hand_index=Hand.RIGHT), 2009,
     '{"hand_index":1,"has_aux":false,"new_version":true,"target_posture":' + REACH_JSON
     + ',"time_millis":2000}', plain, None),
    (call("move_hand_end_effector_with_aux", REACH, LOWERED, -3, Hand.LEFT), 2009,
     '{"aux_posture":' + LOWERED_JSON + ',"hand_index":0,"has_aux":true,"new_version":false,'
     '"target_posture":' + REACH_JSON + ',"time_millis":-3}', plain, None),
    (call("control_gripper", GripperMotionParameter(500, 100, 300), GripperControlMode.FORCE,
          Hand.LEFT), 2010,
     '{"hand_index":0,"mode":1,"motion_param":{"force":100,"position":500,"speed":300}}', plain,
     None),
    (call("get_frame_transform", Frame.BODY, Frame.HEAD), 2011, '{"dst":1,"src":0}', plain,
     ("Transform", {"position": ("Position", {"x": 1.0, "y": -2.0, "z": 0.5}),
                    "orientation": ("Quaternion", {"x": 0.0, "y": 0.0, "z": 0.5, "w": 1.0})})),
    (call("switch_hand_end_effector_control_mode", False), 2012, '{"switch_on":false}', plain,
     None),
    (call("control_dexterous_hand", tuple(FINGERS), Hand.RIGHT, TarselHandType.UNKNOWN,
          case="tuple"), 2013,
     '{"finger_params":' + FINGERS_JSON + ',"hand_index":1,"hand_type":-1}', plain, None),
    (call("control_dexterous_hand", [], Hand.LEFT, TarselHandType.REVO_HAND, case="empty"), 2013,
     '{"finger_params":[],"hand_index":0,"hand_type":3}', plain, None),
    (call("control_dexterous_hand_default", FINGERS, Hand.LEFT), 2013,
     '{"finger_params":' + FINGERS_JSON + ',"hand_index":0,"hand_type":0}', plain, None),
    (call("handshake", HandAction.CLOSE), 2015, '{"hand_action":1}', plain, None),
    (call("dance", DanceId.STOP), 2016, '{"dance_id":1000}', plain, None),
    (call("get_mode"), 2017, "", mode_view, (("GetModeResponse", {"mode": 2}), RobotMode.WALKING)),
    (call("get_status"), 2018, "", status_view,
     (("GetStatusResponse",
       {"current_mode": 2, "current_body_control": 3, "current_actions": [2, 99]}),
      RobotMode.WALKING, BodyControl.HUMANLIKE_GAIT, [Action.HAND_WAVE])),
    (call("push_up"), 2019, "", plain, None),
    (call("play_sound", '/sounds/h\u00e9llo "hi".wav'), 2020,
     '{"sound_file_path":"/sounds/h\u00e9llo \\"hi\\".wav"}', plain, None),
    (call("stop_sound"), 2021, "", plain, None),
    (call("get_robot_info"), 2022, "", plain,
     ("GetRobotInfoResponse", {"name": "T1", "nickname": "tess", "version": "1.2.3",
                               "model": "T1-pro", "serial_number": "SN42"})),
    (call("stop_hand_end_effector"), 2023, "", plain, None),
    (call("shoot"), 2024, "", plain, None),
    (call("get_up_with_mode", mode=RobotMode.UNKNOWN), 2025, '{"mode":-1}', plain, None),
    (call("zero_torque_drag", True), 2026, '{"enable":true}', plain, None),
    (call("record_trajectory", False), 2027, '{"enable":false}', plain, None),
    (call("replay_trajectory", "/data/wave.traj"), 2028, '{"traj_file_path":"/data/wave.traj"}',
     plain, None),
    (call("whole_body_dance", WholeBodyDanceId.MOON_WALK), 2029, '{"dance_id":4}', plain, None),
    (call("upper_body_custom_control", True), 2030, '{"start":true}', plain, None),
    (call("reset_odometry"), 2031, "", plain, None),
    (call("load_custom_trained_traj", TRAJ), 2032, TRAJ_JSON, plain,
     ("LoadCustomTrainedTrajResponse", {"tid": "t1"})),
    (call("activate_custom_trained_traj", "t1"), 2033, '{"tid":"t1"}', plain, None),
    (call("unload_custom_trained_traj", ""), 2034, '{"tid":""}', plain, None),
    (call("enter_wbc_gait"), 2035, "", plain, None),
    (call("exit_wbc_gait"), 2036, "", plain, None),
    (call("move_dual_hand_end_effector", REACH, LOWERED, 0), 2037,
     '{"left_target_posture":' + REACH_JSON + ',"right_target_posture":' + LOWERED_JSON
     + ',"time_millis":0}', plain, None),
    (call("visual_kick", False), 2038, '{"start":false}', plain, None),
]


def test_the_table_covers_every_request_method():
    methods = {name for name in dir(TarselClient) if not name.startswith("_")}
    covered = {row[0].method for row in OPERATIONS}
    assert covered == methods - {"publish_gripper", "publish_gripper_command"}


@pytest.mark.parametrize("operation,api_id,body,view,expected", cases(OPERATIONS))
def test_method_sends_its_request_and_returns_the_answer(client, peer, operation, api_id, body,
                                                         view, expected):
    result = operation(client)
    request = peer.next_request()
    assert (request["header"], request["body"]) == (f'{{"api_id":{api_id}}}', body)
    assert request["uuid"]
    assert view(result) == expected


# (call, api id, answer, str of the error)
FAILURES = [
    (call("lie_down"), 2007, {"header": '{"status":409}', "body": "walking"},
     "RPC error: Request conflicts with current robot state: walking"),
    (call("get_up"), 2008, {"header": '{"status":429}', "body": ""},
     'RPC error: Request rejected because it is too frequent: {"status":429}'),
    (call("shoot"), 2024, {"header": '{"status":503}', "body": "x"},
     "RPC error: Request failed with status 503: x"),
    (call("get_mode"), 2017, {"body": " "},
     "RPC error: Request failed with status 0: "
     "Failed to deserialize response body: missing field `mode`"),
]


@pytest.mark.parametrize("operation,api_id,answer,message", cases(FAILURES))
def test_failed_answer_raises_tarsel_sdk_error(client, peer, operation, api_id, answer, message):
    with peer.answering(api_id, **answer):
        with pytest.raises(tsb.TarselSdkError) as raised:
            operation(client)
    assert raised.value.args == (message,)
    assert str(raised.value) == message
    assert json.loads(peer.next_request()["header"]) == {"api_id": api_id}


def test_unanswered_call_times_out_after_five_seconds(client, peer):
    with peer.answering(2019, silent=True):
        started = time.monotonic()
        with pytest.raises(tsb.TarselSdkError) as raised:
            client.push_up()
        waited = time.monotonic() - started
    assert raised.value.args == ("RPC error: RPC request timed out after 5s",)
    assert 4.9 <= waited < 7.0
    assert json.loads(peer.next_request()["header"]) == {"api_id": 2019}


# (call, exception, start of its message or None)
REFUSED = [
    (call("change_mode", 2), TypeError, "argument 'mode':"),
    (call("rotate_head_with_direction", 2147483648, 0), OverflowError, None),
    (call("zero_torque_drag", 1), TypeError, "argument 'active':"),
    (call("play_sound", 5), TypeError, "argument 'sound_file_path':"),
    (call("control_dexterous_hand", "abc", Hand.LEFT, TarselHandType.REVO_HAND, case="str"),
     TypeError, "argument 'finger_params':"),
    (call("control_dexterous_hand", [FINGERS[0], 3], Hand.LEFT, TarselHandType.REVO_HAND,
          case="bad-item"), TypeError, "argument 'finger_params':"),
    (call("publish_gripper", Hand.LEFT, GripperMode.FORCE, 70000, None, case="too-big"),
     OverflowError, None),
    (call("publish_gripper", Hand.LEFT, GripperMode.FORCE, 300, case="three-args"), TypeError,
     "publish_gripper() missing required argument 'speed'"),
    (call("move_robot", 1, 0, 0, speed=2, case="unknown-keyword"), TypeError,
     "'speed' is an invalid keyword argument"),
]


@pytest.mark.parametrize("operation,error,start", cases(REFUSED))
def test_refused_argument_sends_nothing(client, peer, operation, error, start):
    with pytest.raises(error) as raised:
        operation(client)
    if start is not None:
        assert str(raised.value).startswith(start)
    peer.assert_nothing_sent()


@pytest.mark.parametrize("publish,expected", [
    pytest.param(lambda c: c.publish_gripper_command(
                     GripperCommand(Hand.RIGHT, GripperMode.FORCE, 300, None)),
                 {"hand": 1, "position": 0, "force": 300, "speed": 500}, id="command"),
    pytest.param(lambda c: c.publish_gripper(Hand.LEFT, GripperMode.POSITION, 1000, None),
                 {"hand": 0, "position": 1000, "force": 0, "speed": 500}, id="fields"),
])
def test_gripper_publication_reaches_the_peer(client, peer, publish, expected):
    # A write made before the peer's reader matched is lost, so publish until one arrives. Other
    # tests' processes may publish on the gripper topic too, so look for ours among what came.
    received = []
    give_up = time.monotonic() + 10.0
    while expected not in received and time.monotonic() < give_up:
        assert publish(client) is None
        time.sleep(0.05)
        while not peer.lines["gripper"].empty():
            received.append(peer.lines["gripper"].get_nowait())
    assert expected in received, received


@pytest.mark.parametrize("argument,error,message", [
    ("1", TypeError, "argument 'startup_wait_sec': must be real number, not str"),
    (-1.0, ValueError, "startup_wait_sec must be >= 0"),
    (float("nan"), ValueError, "startup_wait_sec must be finite"),
])
def test_constructor_refuses_a_bad_startup_wait(argument, error, message):
    with pytest.raises(error) as raised:
        TarselClient(startup_wait_sec=argument)
    assert str(raised.value) == message


def test_interpreter_lock_is_held_while_a_call_waits(client, peer):
    # The counter notes its longest pause: while the call holds the lock it cannot run at all.
    stop = threading.Event()
    counted = [0]
    longest_pause = [0.0]

    def count():
        last = time.monotonic()
        while not stop.is_set():
            counted[0] += 1
            now = time.monotonic()
            longest_pause[0] = max(longest_pause[0], now - last)
            last = now

    counter = threading.Thread(target=count)
    with peer.answering(2021, delay_ms=1000):
        counter.start()
        while counted[0] == 0:
            time.sleep(0.001)
        started = time.monotonic()
        client.stop_sound()
        took = time.monotonic() - started
    stop.set()
    counter.join()
    assert took >= 1.0
    assert longest_pause[0] >= 0.9


def load_own_trajectories(robot, tag, count):
    """Loads count trajectories named after tag; the peer echoes each request in its answer."""
    for i in range(count):
        path = f"/data/{tag}-{i}.traj"
        answer = robot.load_custom_trained_traj(CustomTrainedTraj(path, TRAJ.model))
        assert json.loads(answer.tid)["traj_file_path"] == path


@pytest.mark.parametrize("clients", [1, 3], ids=["one shared client", "three clients"])
def test_threads_each_get_their_own_answers(client, peer, clients):
    robots = [client] + [TarselClient(startup_wait_sec=0) for _ in range(clients - 1)]
    if clients > 1:
        time.sleep(DISCOVERY_WAIT)
    jobs = [functools.partial(load_own_trajectories, robots[n % clients], f"thread{n}", 25) for n in range(6)]
    with peer.answering(2032, echo_as="tid"), ThreadPoolExecutor(len(jobs)) as pool:
        for running in [pool.submit(job) for job in jobs]:
            running.result()


def assert_held_little(got):
    # The answers themselves are up to 4 MiB; before the bounds, some took hundreds of MiB.
    if RSS_TELLS_WHAT_IS_HELD:
        assert got["peak_kib"] < 48 * 1024, got


@pytest.mark.parametrize("operation,api_id,answer,error", [case[1:] for case in HOSTILE],
                         ids=[case[0] for case in HOSTILE])
def test_hostile_answer_costs_bounded_time_and_memory(peer, operation, api_id, answer, error):
    with peer.answering(api_id, **answer):
        got = measure_in_own_process(operation)
    assert got["error"] == error
    if error is None and operation == "get_mode":
        assert got["mode"] == 2
    assert got["took"] < 5.5
    assert_held_little(got)


def test_an_idle_client_keeps_no_answers_to_other_clients(client, peer):
    with peer.answering(2017, **STRANGERS):
        got = measure_in_own_process("get_mode", idle=True)
    assert (got["mode"], got["error"]) == (2, None)
    assert_held_little(got)
    assert client.get_mode().mode == 2
