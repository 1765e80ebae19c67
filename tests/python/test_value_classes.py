import math
import operator
import struct
import sys
import types

import numpy
import pytest

import tarsel_sdk_bindings as tsb
from conftest import properties


ENUMS = {
    "RobotMode": [("UNKNOWN", -1), ("DAMPING", 0), ("PREPARE", 1), ("WALKING", 2), ("CUSTOM", 3), ("SOCCER", 4)],
    "Hand": [("LEFT", 0), ("RIGHT", 1)],
    "GripperMode": [("POSITION", 0), ("FORCE", 1)],
    "HandAction": [("OPEN", 0), ("CLOSE", 1)],
    "Frame": [("UNKNOWN", -1), ("BODY", 0), ("HEAD", 1), ("LEFT_HAND", 2), ("RIGHT_HAND", 3),
              ("LEFT_FOOT", 4), ("RIGHT_FOOT", 5)],
    "GripperControlMode": [("POSITION", 0), ("FORCE", 1)],
    "TarselHandType": [("INSPIRE_HAND", 0), ("INSPIRE_TOUCH_HAND", 2), ("REVO_HAND", 3), ("UNKNOWN", -1)],
    "DanceId": [(name, i) for i, name in enumerate(
        ["NEW_YEAR", "NEZHA", "TOWARDS_FUTURE", "DABBING_GESTURE", "ULTRAMAN_GESTURE", "RESPECT_GESTURE",
         "CHEERING_GESTURE", "LUCKY_CAT_GESTURE"])] + [("STOP", 1000)],
    "WholeBodyDanceId": [(name, i) for i, name in enumerate(
        ["ARBIC_DANCE", "SOLEN_DANCE_1", "SOLEN_DANCE_2", "SOLEN_DANCE_3", "MOON_WALK", "BOXING_STYLE_KICK",
         "ROUNDHOUSE_KICK"])],
    "JointOrder": [("MUJOCO", 0), ("ISAAC_LAB", 1)],
    "BodyControl": [(name, i) for i, name in enumerate(
        ["UNKNOWN", "DAMPING", "PREPARE", "HUMANLIKE_GAIT", "PRONE_BODY", "SOCCER_GAIT", "CUSTOM", "GET_UP",
         "WHOLE_BODY_DANCE", "SHOOT", "INSIDE_FOOT", "GOALIE", "WBC_GAIT"])],
    "Action": [(name, i) for i, name in enumerate(
        ["UNKNOWN", "HAND_SHAKE", "HAND_WAVE", "HAND_CONTROL", "DANCE_NEW_YEAR", "DANCE_NEZHA",
         "DANCE_TOWARDS_FUTURE", "GESTURE_DABBING", "GESTURE_ULTRAMAN", "GESTURE_RESPECT", "GESTURE_CHEER",
         "GESTURE_LUCKY_CAT", "GESTURE_BOXING", "ZERO_TORQUE_DRAG", "RECORD_TRAJ", "RUN_RECORDED_TRAJ"])],
}
ALL_MEMBERS = [(enum, name, value) for enum, members in ENUMS.items() for name, value in members]


def member_names(cls):
    return [k for k in vars(cls) if k.isupper() and not k.startswith("_")]


@pytest.mark.parametrize("enum", ENUMS)
def test_enum_members_in_declaration_order(enum):
    cls = getattr(tsb, enum)
    names = member_names(cls)
    assert names == [name for name, _ in ENUMS[enum]]
    assert [int(getattr(cls, n)) for n in names] == [value for _, value in ENUMS[enum]]


@pytest.mark.parametrize("enum, name, value", ALL_MEMBERS)
def test_enum_member_int_repr_str_and_identity(enum, name, value):
    cls = getattr(tsb, enum)
    member = getattr(cls, name)
    assert type(member) is cls
    assert int(member) == value and type(int(member)) is int
    assert repr(member) == str(member) == f"{enum}.{name}"
    assert getattr(cls, name) is member
    assert member == getattr(cls, name) and not member != getattr(cls, name)


def test_enum_equality_stays_within_one_enumeration():
    assert tsb.RobotMode.WALKING != tsb.RobotMode.PREPARE
    assert not tsb.RobotMode.WALKING == tsb.RobotMode.PREPARE
    assert (tsb.RobotMode.WALKING == 2) is False
    assert (tsb.RobotMode.WALKING != 2) is True
    # Equal ints in different enumerations are still different values.
    for a, b in [(tsb.Hand.LEFT, tsb.GripperMode.POSITION), (tsb.GripperMode.FORCE, tsb.GripperControlMode.FORCE),
                 (tsb.BodyControl.UNKNOWN, tsb.Action.UNKNOWN), (tsb.RobotMode.UNKNOWN, tsb.Frame.UNKNOWN)]:
        assert int(a) == int(b)
        assert (a == b) is False
        assert (a != b) is True


@pytest.mark.parametrize("op", [operator.lt, operator.le, operator.gt, operator.ge])
@pytest.mark.parametrize("other", [tsb.RobotMode.PREPARE, tsb.RobotMode.WALKING, 1])
def test_enum_ordering_raises(op, other):
    with pytest.raises(TypeError):
        op(tsb.RobotMode.WALKING, other)


@pytest.mark.parametrize("use", [hash, lambda m: {m}, lambda m: {m: 1}])
def test_enum_members_are_unhashable(use):
    with pytest.raises(TypeError):
        use(tsb.Hand.RIGHT)


@pytest.mark.parametrize("use", [
    operator.index,
    lambda m: m + 1,
    lambda m: 1 - m,
    lambda m: m * 2,
    lambda m: -m,
    lambda m: [10, 20][m],
    lambda m: range(m),
])
def test_enum_member_is_not_a_number(use):
    with pytest.raises(TypeError):
        use(tsb.Hand.RIGHT)


@pytest.mark.parametrize("enum", ENUMS)
def test_enum_class_cannot_be_called_or_subclassed(enum):
    cls = getattr(tsb, enum)
    with pytest.raises(TypeError):
        cls()
    with pytest.raises(TypeError):
        cls(0)
    with pytest.raises(TypeError):
        type("Sub", (cls,), {})
    assert cls.__module__ == "tarsel_sdk_bindings"
    assert cls.__doc__ is None


class Real:
    def __init__(self, value):
        self.value = value

    def __float__(self):
        return self.value


class Index:
    def __init__(self, value):
        self.value = value

    def __index__(self):
        return self.value


def sample_params():
    return tsb.CustomModelParams([0.5], [10.0, 20.0], [1.0])


def sample_model():
    return tsb.CustomModel("/m.onnx", [sample_params()], tsb.JointOrder.ISAAC_LAB)


# name -> (text signature, argument factory, writable)
VALUE_CLASSES = {
    "GripperCommand": ("(hand, mode, motion_param, speed)",
                       lambda: (tsb.Hand.LEFT, tsb.GripperMode.POSITION, 10, 20), False),
    "Position": ("(x, y, z)", lambda: (1.0, 2.0, 3.0), True),
    "Orientation": ("(roll, pitch, yaw)", lambda: (0.5, 1.5, -1.0), True),
    "Posture": ("(position, orientation)",
                lambda: (tsb.Position(1, 2, 3), tsb.Orientation(4, 5, 6)), True),
    "Quaternion": ("(x, y, z, w)", lambda: (0.0, 0.0, 0.0, 1.0), False),
    "Transform": ("(position, orientation)",
                  lambda: (tsb.Position(1, 2, 3), tsb.Quaternion(0, 0, 0, 1)), False),
    "GripperMotionParameter": ("(position, force, speed)", lambda: (1, 2, 3), False),
    "DexterousFingerParameter": ("(seq, angle, force, speed)", lambda: (1, 2, 3, 4), False),
    "CustomModelParams": ("(action_scale, kp, kd)", lambda: ([0.5], [10.0, 20.0], [1.0]), False),
    "CustomModel": ("(file_path, params, joint_order)",
                    lambda: ("/m.onnx", [sample_params()], tsb.JointOrder.MUJOCO), False),
    "CustomTrainedTraj": ("(traj_file_path, model)", lambda: ("/t.npz", sample_model()), False),
    "GetModeResponse": ("(mode)", lambda: (2,), False),
    "GetStatusResponse": ("(current_mode, current_body_control, current_actions)", lambda: (2, 3, [1, 2]), False),
    "GetRobotInfoResponse": ("(name, nickname, version, model, serial_number)",
                             lambda: ("n", "nick", "1.0", "T1", "SN"), False),
    "LoadCustomTrainedTrajResponse": ("(tid)", lambda: ("t1",), False),
}


def param_names(name):
    return VALUE_CLASSES[name][0].strip("()").split(", ")


def make(name):
    return getattr(tsb, name)(*VALUE_CLASSES[name][1]())


@pytest.mark.parametrize("name", VALUE_CLASSES)
def test_value_class_shape(name):
    cls = getattr(tsb, name)
    assert cls.__text_signature__ == VALUE_CLASSES[name][0]
    assert properties(cls) == param_names(name)
    assert cls.__module__ == "tarsel_sdk_bindings"
    with pytest.raises(TypeError):
        type("Sub", (cls,), {})


@pytest.mark.parametrize("name", VALUE_CLASSES)
def test_value_class_accepts_keywords_and_positions_alike(name):
    args = VALUE_CLASSES[name][1]()
    cls = getattr(tsb, name)
    by_position = cls(*args)
    by_keyword = cls(**dict(zip(param_names(name), args)))
    mixed = cls(args[0], **dict(zip(param_names(name)[1:], args[1:])))
    assert repr(by_position) == repr(by_keyword) == repr(mixed)
    assert str(by_position) == repr(by_position)


@pytest.mark.parametrize("name", VALUE_CLASSES)
def test_value_class_equality_and_hash_are_by_identity(name):
    a, b = make(name), make(name)
    assert a == a and not a != a
    assert a != b and not a == b
    assert hash(a) == object.__hash__(a)
    assert len({a, b}) == 2


@pytest.mark.parametrize("name", VALUE_CLASSES)
def test_property_assignment_only_on_writable_classes(name):
    obj = make(name)
    writable = VALUE_CLASSES[name][2]
    for prop in param_names(name):
        current = getattr(obj, prop)
        if writable:
            setattr(obj, prop, current)
        else:
            with pytest.raises(AttributeError):
                setattr(obj, prop, current)
        with pytest.raises(AttributeError, match="^can't delete attribute$"):
            delattr(obj, prop)
    assert repr(obj) == repr(make(name))


def test_writable_properties_store_new_values():
    p = tsb.Position(0, 0, 0)
    p.x, p.y, p.z = 0.1, 2, True
    assert (p.x, p.y, p.z) == (0.10000000149011612, 2.0, 1.0)
    o = tsb.Orientation(0, 0, 0)
    o.yaw = -3
    assert repr(o) == "Orientation(roll=0, pitch=0, yaw=-3)"
    posture = tsb.Posture(tsb.Position(0, 0, 0), tsb.Orientation(0, 0, 0))
    posture.position = tsb.Position(1, 2, 3)
    posture.orientation = tsb.Orientation(4, 5, 6)
    assert repr(posture) == ("Posture(position=Position(x=1, y=2, z=3), "
                             "orientation=Orientation(roll=4, pitch=5, yaw=6))")


@pytest.mark.parametrize("obj, prop, value", [
    (tsb.Position(1, 2, 3), "x", "a"),
    (tsb.Position(1, 2, 3), "y", None),
    (tsb.Orientation(1, 2, 3), "roll", [1.0]),
    (tsb.Posture(tsb.Position(1, 2, 3), tsb.Orientation(4, 5, 6)), "position", tsb.Orientation(0, 0, 0)),
    (tsb.Posture(tsb.Position(1, 2, 3), tsb.Orientation(4, 5, 6)), "orientation", tsb.Quaternion(0, 0, 0, 1)),
])
def test_rejected_assignment_names_value_and_keeps_old_state(obj, prop, value):
    before = repr(obj)
    with pytest.raises(TypeError, match="^argument 'value': "):
        setattr(obj, prop, value)
    assert repr(obj) == before


@pytest.mark.parametrize("value, expected", [
    (0.1, 0.10000000149011612),
    (-2.5, -2.5),
    (3, 3.0),
    (True, 1.0),
    (Real(2.5), 2.5),
    (Index(7), 7.0),
    (1e39, math.inf),
    (-1e39, -math.inf),
    (math.inf, math.inf),
    (3.4028235e38, 3.4028234663852886e38),  # above FLT_MAX, but rounds down to it
    (2 ** 200, math.inf),
    (numpy.float32(0.5), 0.5),
    (numpy.float64(0.1), 0.10000000149011612),
])
def test_float32_conversion(value, expected):
    x = tsb.Position(value, 0, 0).x
    assert type(x) is float
    assert x == expected


def test_float32_keeps_nan():
    q = tsb.Quaternion(0, 0, 0, math.nan)
    assert math.isnan(q.w)
    assert repr(q) == "Quaternion(x=0, y=0, z=0, w=NaN)"


@pytest.mark.parametrize("value", ["1.0", None, b"1", [1.0], tsb.Hand.LEFT])
def test_float32_refusals(value):
    with pytest.raises(TypeError, match="^argument 'y': "):
        tsb.Position(0, value, 0)


@pytest.mark.parametrize("value", [0, -5, 2 ** 31 - 1, -2 ** 31, Index(5), numpy.int64(7), numpy.int32(-3)])
def test_int32_accepts_integers_in_range(value):
    assert tsb.GripperMotionParameter(value, 0, 0).position == int(value)


@pytest.mark.parametrize("value, error, message", [
    (1.0, TypeError, "^argument 'position': "),
    (numpy.float32(1.0), TypeError, "^argument 'position': "),
    (Real(1.0), TypeError, "^argument 'position': "),
    ("1", TypeError, "^argument 'position': "),
    (None, TypeError, "^argument 'position': "),
    (2 ** 31, OverflowError, "^out of range integral type conversion attempted$"),
    (-2 ** 31 - 1, OverflowError, "^out of range integral type conversion attempted$"),
    # Beyond a C long the interpreter's own message stands; only the class is fixed.
    (2 ** 64, OverflowError, ""),
])
def test_int32_refusals(value, error, message):
    with pytest.raises(error, match=message):
        tsb.GripperMotionParameter(value, 0, 0)


@pytest.mark.parametrize("value", [0, 65535, Index(300)])
def test_uint16_accepts_its_range(value):
    cmd = tsb.GripperCommand(tsb.Hand.LEFT, tsb.GripperMode.POSITION, value, value)
    assert cmd.motion_param == cmd.speed == int(value)


@pytest.mark.parametrize("motion_param, speed, error, message", [
    (-1, 500, OverflowError, "^out of range integral type conversion attempted$"),
    (65536, 500, OverflowError, "^out of range integral type conversion attempted$"),
    (0, 70000, OverflowError, "^out of range integral type conversion attempted$"),
    (0, -1, OverflowError, "^out of range integral type conversion attempted$"),
    (1.5, 500, TypeError, "^argument 'motion_param': "),
    (0, 2.0, TypeError, "^argument 'speed': "),
])
def test_uint16_refusals(motion_param, speed, error, message):
    with pytest.raises(error, match=message):
        tsb.GripperCommand(tsb.Hand.LEFT, tsb.GripperMode.POSITION, motion_param, speed)


@pytest.mark.parametrize("text", ["", "plain", "é机器人", "a\0b"])
def test_text_round_trips(text):
    assert tsb.LoadCustomTrainedTrajResponse(text).tid == text


@pytest.mark.parametrize("value", [b"t", None, 1, ["t"]])
def test_text_accepts_only_str(value):
    with pytest.raises(TypeError, match="^argument 'tid': "):
        tsb.LoadCustomTrainedTrajResponse(value)


@pytest.mark.parametrize("kp", [[1, 2.5], (1, 2.5), range(1, 2)])
def test_float_lists_take_any_sequence(kp):
    params = tsb.CustomModelParams([], kp, [])
    assert params.kp == [float(v) for v in kp]
    assert all(type(v) is float for v in params.kp)


@pytest.mark.parametrize("kp", ["12", {1.0}, (v for v in [1.0]), iter([1.0]), 1.0, None, [1.0, "a"]])
def test_float_lists_refusals(kp):
    with pytest.raises(TypeError, match="^argument 'kp': "):
        tsb.CustomModelParams([], kp, [])


class LyingSequence:
    """Holds `items` but says its length is `length` (a list: each call says the next one,
    then the last again); `shrink` drops the last item when the first is read, so the
    sequence changes while it is read."""

    def __init__(self, items, length, shrink=False):
        self.items, self.shrink = list(items), shrink
        self.lengths = list(length) if isinstance(length, list) else [length]

    def __len__(self):
        return self.lengths.pop(0) if len(self.lengths) > 1 else self.lengths[0]

    def __getitem__(self, index):
        if self.shrink and index == 0:
            self.items.pop()
        return self.items[index]


# A sequence's __len__ is only a hint, as for list(): the items are what reading it yields.
# A length no list could hold gets list()'s own error; a huge one reserves nothing.
LIST_BOUND = sys.maxsize // struct.calcsize("P")
LYING_LENGTHS = [
    ("honest", 3, False, [1, 2, 3]),
    ("max", sys.maxsize, False, MemoryError),
    ("just_past_list_bound", LIST_BOUND + 1, False, MemoryError),
    ("at_list_bound", LIST_BOUND, False, [1, 2, 3]),
    ("huge", 2 ** 40, False, [1, 2, 3]),
    ("past_index_range", sys.maxsize + 1, False, OverflowError),
    ("negative", -1, False, ValueError),
    ("short_lie", 1, False, [1, 2, 3]),
    ("zero", 0, False, [1, 2, 3]),
    ("len_changes_between_calls", [3, sys.maxsize, 1], False, [1, 2, 3]),
    ("shrinks_while_read", 3, True, [1, 2]),
]
LIST_TARGETS = [
    pytest.param(lambda seq: tsb.CustomModelParams([], seq, []).kp, float, id="floats"),
    pytest.param(lambda seq: tsb.GetStatusResponse(0, 0, seq).current_actions, int, id="int32s"),
]


@pytest.mark.parametrize("read, kind", LIST_TARGETS)
@pytest.mark.parametrize("length, shrink, expected", [case[1:] for case in LYING_LENGTHS],
                         ids=[case[0] for case in LYING_LENGTHS])
def test_lists_trust_what_they_read_not_what_len_says(read, kind, length, shrink, expected):
    sequence = LyingSequence([kind(v) for v in (1, 2, 3)], length, shrink)
    if isinstance(expected, type):
        # CPython's own containers raise the same for it.
        with pytest.raises(expected):
            list(LyingSequence([1, 2, 3], length, shrink))
        with pytest.raises(expected):
            read(sequence)
    else:
        values = read(sequence)
        assert values == expected and all(type(v) is kind for v in values)


@pytest.mark.parametrize("actions, error", [
    ([1.0], TypeError),
    ("1", TypeError),
    ([2 ** 31], OverflowError),
])
def test_int_list_elements_are_converted(actions, error):
    with pytest.raises(error):
        tsb.GetStatusResponse(0, 0, actions)


@pytest.mark.parametrize("make_call, arg", [
    (lambda: tsb.Posture(tsb.Orientation(0, 0, 0), tsb.Orientation(0, 0, 0)), "position"),
    (lambda: tsb.Posture(tsb.Position(0, 0, 0), tsb.Quaternion(0, 0, 0, 1)), "orientation"),
    (lambda: tsb.Posture(None, tsb.Orientation(0, 0, 0)), "position"),
    (lambda: tsb.Posture(types.SimpleNamespace(x=0, y=0, z=0), tsb.Orientation(0, 0, 0)), "position"),
    (lambda: tsb.Transform(tsb.Position(0, 0, 0), tsb.Orientation(0, 0, 0)), "orientation"),
    (lambda: tsb.CustomTrainedTraj("/t", sample_params()), "model"),
    (lambda: tsb.CustomModel("/m", [tsb.Position(0, 0, 0)], tsb.JointOrder.MUJOCO), "params"),
    (lambda: tsb.CustomModel("/m", sample_params(), tsb.JointOrder.MUJOCO), "params"),
])
def test_record_arguments_take_only_their_class(make_call, arg):
    with pytest.raises(TypeError, match=f"^argument '{arg}': "):
        make_call()


@pytest.mark.parametrize("make_call, arg", [
    (lambda: tsb.GripperCommand(0, tsb.GripperMode.POSITION, 0, 0), "hand"),
    (lambda: tsb.GripperCommand(tsb.GripperMode.POSITION, tsb.GripperMode.POSITION, 0, 0), "hand"),
    (lambda: tsb.GripperCommand(tsb.Hand.LEFT, tsb.GripperControlMode.FORCE, 0, 0), "mode"),
    (lambda: tsb.GripperCommand(tsb.Hand.LEFT, 1, 0, 0), "mode"),
    (lambda: tsb.CustomModel("/m", [], 0), "joint_order"),
    (lambda: tsb.CustomModel("/m", [], tsb.Hand.LEFT), "joint_order"),
    (lambda: tsb.GripperCommand.grasp(0, 300), "hand"),
])
def test_enumeration_arguments_take_only_their_members(make_call, arg):
    with pytest.raises(TypeError, match=f"^argument '{arg}': "):
        make_call()


POS = tsb.Position(1, 2.5, -0.0)


@pytest.mark.parametrize("obj, text", [
    (POS, "Position(x=1, y=2.5, z=-0)"),
    (tsb.Position(1e20, 1e-7, 0), "Position(x=100000000000000000000, y=0.0000001, z=0)"),
    (tsb.Position(math.nan, math.inf, -math.inf), "Position(x=NaN, y=inf, z=-inf)"),
    (tsb.Orientation(0.5, -1, 0), "Orientation(roll=0.5, pitch=-1, yaw=0)"),
    (tsb.Posture(POS, tsb.Orientation(0, 0, 0)),
     "Posture(position=Position(x=1, y=2.5, z=-0), orientation=Orientation(roll=0, pitch=0, yaw=0))"),
    (tsb.Transform(POS, tsb.Quaternion(0, 0, 0, 1)),
     "Transform(position=Position(x=1, y=2.5, z=-0), orientation=Quaternion(x=0, y=0, z=0, w=1))"),
    (tsb.GripperCommand(tsb.Hand.RIGHT, tsb.GripperMode.FORCE, 300, None),
     "GripperCommand(hand=1, mode=1, motion_param=300, speed=500)"),
    (tsb.GripperMotionParameter(500, -1, 2 ** 31 - 1),
     "GripperMotionParameter(position=500, force=-1, speed=2147483647)"),
    (tsb.DexterousFingerParameter(0, 1000, -2, 3),
     "DexterousFingerParameter(seq=0, angle=1000, force=-2, speed=3)"),
    (tsb.CustomModelParams([1.0], [2.0], [3.0]), "CustomModelParams(...)"),
    (tsb.CustomModel("/a/m.onnx", [], tsb.JointOrder.MUJOCO), "CustomModel(file_path='/a/m.onnx', params=...)"),
    (tsb.CustomTrainedTraj("/a/t.npz", sample_model()), "CustomTrainedTraj(traj_file_path='/a/t.npz', model=...)"),
    (tsb.GetModeResponse(7), "GetModeResponse(mode=7)"),
    (tsb.GetStatusResponse(2, 3, [2, -1, 16, 15, 2]),
     "GetStatusResponse(current_mode=2, current_body_control=3, current_actions=[2, -1, 16, 15, 2])"),
    (tsb.GetStatusResponse(-1, 0, []), "GetStatusResponse(current_mode=-1, current_body_control=0, current_actions=[])"),
    (tsb.GetRobotInfoResponse("it's", "n", "v", "m", "s"),
     "GetRobotInfoResponse(name='it's', nickname='n', version='v', model='m', serial_number='s')"),
    (tsb.LoadCustomTrainedTrajResponse(tid="t"), "LoadCustomTrainedTrajResponse(tid='t')"),
])
def test_repr(obj, text):
    assert repr(obj) == text
    assert str(obj) == text


def test_gripper_command_speed_none_means_default():
    cmd = tsb.GripperCommand(tsb.Hand.RIGHT, tsb.GripperMode.FORCE, 300, None)
    assert cmd.speed == 500
    assert cmd.hand == tsb.Hand.RIGHT and cmd.mode == tsb.GripperMode.FORCE


def test_posture_position_reads_and_writes_are_copies():
    posture = tsb.Posture(tsb.Position(1, 2, 3), tsb.Orientation(0, 0, 0))
    read = posture.position
    assert read is not posture.position
    read.x = 9
    assert posture.position.x == 1
    assigned = tsb.Position(4, 5, 6)
    posture.position = assigned
    assigned.x = 9
    assert posture.position.x == 4


def test_record_arguments_are_copied_at_construction():
    position = tsb.Position(1, 2, 3)
    posture = tsb.Posture(position, tsb.Orientation(0, 0, 0))
    position.x = 9
    assert posture.position.x == 1


def test_list_properties_are_fresh_copies():
    params = tsb.CustomModelParams((1, 2), (3, 4), ())
    assert params.action_scale == [1.0, 2.0] and params.kd == []
    kp = params.kp
    assert kp is not params.kp
    kp.append(5.0)
    assert params.kp == [3.0, 4.0]

    given = tsb.CustomModelParams([1.0], [2.0], [3.0])
    model = tsb.CustomModel("/m", [given], tsb.JointOrder.MUJOCO)
    first, second = model.params, model.params
    assert first is not second
    assert first[0] is not second[0] and first[0] is not given
    assert first[0].kp == [2.0]


def test_mode_enum():
    assert tsb.GetModeResponse(7).mode_enum() is None
    unknown = tsb.GetModeResponse(-1).mode_enum()
    assert unknown == tsb.RobotMode.UNKNOWN
    assert unknown is not tsb.RobotMode.UNKNOWN
    assert tsb.GetModeResponse(2).mode_enum() == tsb.RobotMode.WALKING


def test_answer_classes_take_plain_ints():
    with pytest.raises(TypeError, match="^argument 'mode': "):
        tsb.GetModeResponse(tsb.RobotMode.WALKING)


def test_current_actions_enum_drops_unknown_ints():
    status = tsb.GetStatusResponse(2, 3, [2, -1, 16, 15, 2])
    assert status.current_actions_enum() == [tsb.Action.HAND_WAVE, tsb.Action.RUN_RECORDED_TRAJ,
                                             tsb.Action.HAND_WAVE]
    assert tsb.GetStatusResponse(0, 0, []).current_actions_enum() == []


@pytest.mark.parametrize("mode, expected", [
    (-1, tsb.RobotMode.UNKNOWN), (4, tsb.RobotMode.SOCCER), (5, None), (-2, None)])
def test_current_mode_enum(mode, expected):
    assert tsb.GetStatusResponse(mode, 0, []).current_mode_enum() == expected


@pytest.mark.parametrize("body, expected", [
    (0, tsb.BodyControl.UNKNOWN), (12, tsb.BodyControl.WBC_GAIT), (13, None), (-1, None)])
def test_current_body_control_enum(body, expected):
    assert tsb.GetStatusResponse(0, body, []).current_body_control_enum() == expected


@pytest.mark.parametrize("method", [
    tsb.GetModeResponse.mode_enum,
    tsb.GetStatusResponse.current_mode_enum,
    tsb.GetStatusResponse.current_body_control_enum,
    tsb.GetStatusResponse.current_actions_enum,
])
def test_answer_helper_signatures(method):
    assert method.__text_signature__ == "($self)"


@pytest.mark.parametrize("call, mode, motion_param", [
    (lambda c: c.open(tsb.Hand.LEFT), tsb.GripperMode.POSITION, 0),
    (lambda c: c.close(tsb.Hand.LEFT), tsb.GripperMode.POSITION, 1000),
    (lambda c: c.grasp(tsb.Hand.LEFT, 10), tsb.GripperMode.FORCE, 50),
    (lambda c: c.grasp(tsb.Hand.LEFT, 50), tsb.GripperMode.FORCE, 50),
    (lambda c: c.grasp(tsb.Hand.LEFT, 300), tsb.GripperMode.FORCE, 300),
    (lambda c: c.grasp(hand=tsb.Hand.LEFT, force=5000), tsb.GripperMode.FORCE, 1000),
])
@pytest.mark.parametrize("on", ["class", "instance"])
def test_gripper_command_factories(call, mode, motion_param, on):
    target = tsb.GripperCommand if on == "class" else tsb.GripperCommand.open(tsb.Hand.RIGHT)
    cmd = call(target)
    assert type(cmd) is tsb.GripperCommand
    assert (cmd.hand, cmd.mode, cmd.motion_param, cmd.speed) == (tsb.Hand.LEFT, mode, motion_param, 500)


def test_gripper_command_factory_signatures_and_range():
    assert tsb.GripperCommand.open.__text_signature__ == "(hand)"
    assert tsb.GripperCommand.close.__text_signature__ == "(hand)"
    assert tsb.GripperCommand.grasp.__text_signature__ == "(hand, force)"
    with pytest.raises(OverflowError):
        tsb.GripperCommand.grasp(tsb.Hand.LEFT, -1)


@pytest.mark.parametrize("call", [
    lambda: tsb.Position(),
    lambda: tsb.Position(1, 2),
    lambda: tsb.Position(1, 2, 3, 4),
    lambda: tsb.Position(1, 2, 3, w=4),
    lambda: tsb.Position(1, 2, 3, x=4),
    lambda: tsb.Position(1, 2, z=3, **{"y": 2, "q": 0}),
])
def test_call_errors_name_the_class(call):
    with pytest.raises(TypeError, match=r"Position\(\)"):
        call()


@pytest.mark.parametrize("cls, args, kwargs", [
    (tsb.GetModeResponse, (), {}),
    (tsb.LoadCustomTrainedTrajResponse, ("a",), {"tid": "b"}),
    (tsb.GetRobotInfoResponse, ("a", "b", "c", "d", "e", "f"), {}),
])
def test_call_errors_on_other_classes(cls, args, kwargs):
    with pytest.raises(TypeError, match=rf"{cls.__name__}\(\)"):
        cls(*args, **kwargs)
