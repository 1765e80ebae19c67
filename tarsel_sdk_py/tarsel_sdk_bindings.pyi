"""Typed description of tarsel_sdk_bindings, the Python interface to the Tarsel robot's services."""

from collections.abc import Sequence
from typing import ClassVar, final

__all__ = [
    "TarselSdkError",
    "TARSEL_ROBOT_USER_ID",
    "RobotMode",
    "Hand",
    "GripperMode",
    "HandAction",
    "Frame",
    "GripperControlMode",
    "TarselHandType",
    "DanceId",
    "WholeBodyDanceId",
    "JointOrder",
    "BodyControl",
    "Action",
    "GripperCommand",
    "Position",
    "Orientation",
    "Posture",
    "Quaternion",
    "Transform",
    "GripperMotionParameter",
    "DexterousFingerParameter",
    "CustomModelParams",
    "CustomModel",
    "CustomTrainedTraj",
    "GetModeResponse",
    "GetStatusResponse",
    "GetRobotInfoResponse",
    "LoadCustomTrainedTrajResponse",
    "TarselClient",
    "TtsConfig",
    "LlmConfig",
    "AsrConfig",
    "StartAiChatParameter",
    "SpeakParameter",
    "AiClient",
    "LuiTtsConfig",
    "LuiTtsParameter",
    "LuiClient",
    "LightControlClient",
    "DetectResults",
    "VisionClient",
    "CameraSetMode",
    "CameraControlStatus",
    "Z2CameraGetStatusResponse",
    "Z2CameraClient",
]

class TarselSdkError(Exception): ...

TARSEL_ROBOT_USER_ID: str

# Enumerations: members are class attributes; instances cannot be created. int() gives a
# member's value; == and != compare members of one enumeration; members are not hashable.

@final
class RobotMode:
    UNKNOWN: ClassVar[RobotMode]
    DAMPING: ClassVar[RobotMode]
    PREPARE: ClassVar[RobotMode]
    WALKING: ClassVar[RobotMode]
    CUSTOM: ClassVar[RobotMode]
    SOCCER: ClassVar[RobotMode]
    def __int__(self) -> int: ...
    def __eq__(self, other: object) -> bool: ...
    def __ne__(self, other: object) -> bool: ...
    __hash__: ClassVar[None]  # type: ignore[assignment]

@final
class Hand:
    LEFT: ClassVar[Hand]
    RIGHT: ClassVar[Hand]
    def __int__(self) -> int: ...
    def __eq__(self, other: object) -> bool: ...
    def __ne__(self, other: object) -> bool: ...
    __hash__: ClassVar[None]  # type: ignore[assignment]

@final
class GripperMode:
    POSITION: ClassVar[GripperMode]
    FORCE: ClassVar[GripperMode]
    def __int__(self) -> int: ...
    def __eq__(self, other: object) -> bool: ...
    def __ne__(self, other: object) -> bool: ...
    __hash__: ClassVar[None]  # type: ignore[assignment]

@final
class HandAction:
    OPEN: ClassVar[HandAction]
    CLOSE: ClassVar[HandAction]
    def __int__(self) -> int: ...
    def __eq__(self, other: object) -> bool: ...
    def __ne__(self, other: object) -> bool: ...
    __hash__: ClassVar[None]  # type: ignore[assignment]

@final
class Frame:
    UNKNOWN: ClassVar[Frame]
    BODY: ClassVar[Frame]
    HEAD: ClassVar[Frame]
    LEFT_HAND: ClassVar[Frame]
    RIGHT_HAND: ClassVar[Frame]
    LEFT_FOOT: ClassVar[Frame]
    RIGHT_FOOT: ClassVar[Frame]
    def __int__(self) -> int: ...
    def __eq__(self, other: object) -> bool: ...
    def __ne__(self, other: object) -> bool: ...
    __hash__: ClassVar[None]  # type: ignore[assignment]

@final
class GripperControlMode:
    POSITION: ClassVar[GripperControlMode]
    FORCE: ClassVar[GripperControlMode]
    def __int__(self) -> int: ...
    def __eq__(self, other: object) -> bool: ...
    def __ne__(self, other: object) -> bool: ...
    __hash__: ClassVar[None]  # type: ignore[assignment]

@final
class TarselHandType:
    INSPIRE_HAND: ClassVar[TarselHandType]
    INSPIRE_TOUCH_HAND: ClassVar[TarselHandType]
    REVO_HAND: ClassVar[TarselHandType]
    UNKNOWN: ClassVar[TarselHandType]
    def __int__(self) -> int: ...
    def __eq__(self, other: object) -> bool: ...
    def __ne__(self, other: object) -> bool: ...
    __hash__: ClassVar[None]  # type: ignore[assignment]

@final
class DanceId:
    NEW_YEAR: ClassVar[DanceId]
    NEZHA: ClassVar[DanceId]
    TOWARDS_FUTURE: ClassVar[DanceId]
    DABBING_GESTURE: ClassVar[DanceId]
    ULTRAMAN_GESTURE: ClassVar[DanceId]
    RESPECT_GESTURE: ClassVar[DanceId]
    CHEERING_GESTURE: ClassVar[DanceId]
    LUCKY_CAT_GESTURE: ClassVar[DanceId]
    STOP: ClassVar[DanceId]
    def __int__(self) -> int: ...
    def __eq__(self, other: object) -> bool: ...
    def __ne__(self, other: object) -> bool: ...
    __hash__: ClassVar[None]  # type: ignore[assignment]

@final
class WholeBodyDanceId:
    ARBIC_DANCE: ClassVar[WholeBodyDanceId]
    SOLEN_DANCE_1: ClassVar[WholeBodyDanceId]
    SOLEN_DANCE_2: ClassVar[WholeBodyDanceId]
    SOLEN_DANCE_3: ClassVar[WholeBodyDanceId]
    MOON_WALK: ClassVar[WholeBodyDanceId]
    BOXING_STYLE_KICK: ClassVar[WholeBodyDanceId]
    ROUNDHOUSE_KICK: ClassVar[WholeBodyDanceId]
    def __int__(self) -> int: ...
    def __eq__(self, other: object) -> bool: ...
    def __ne__(self, other: object) -> bool: ...
    __hash__: ClassVar[None]  # type: ignore[assignment]

@final
class JointOrder:
    MUJOCO: ClassVar[JointOrder]
    ISAAC_LAB: ClassVar[JointOrder]
    def __int__(self) -> int: ...
    def __eq__(self, other: object) -> bool: ...
    def __ne__(self, other: object) -> bool: ...
    __hash__: ClassVar[None]  # type: ignore[assignment]

@final
class BodyControl:
    UNKNOWN: ClassVar[BodyControl]
    DAMPING: ClassVar[BodyControl]
    PREPARE: ClassVar[BodyControl]
    HUMANLIKE_GAIT: ClassVar[BodyControl]
    PRONE_BODY: ClassVar[BodyControl]
    SOCCER_GAIT: ClassVar[BodyControl]
    CUSTOM: ClassVar[BodyControl]
    GET_UP: ClassVar[BodyControl]
    WHOLE_BODY_DANCE: ClassVar[BodyControl]
    SHOOT: ClassVar[BodyControl]
    INSIDE_FOOT: ClassVar[BodyControl]
    GOALIE: ClassVar[BodyControl]
    WBC_GAIT: ClassVar[BodyControl]
    def __int__(self) -> int: ...
    def __eq__(self, other: object) -> bool: ...
    def __ne__(self, other: object) -> bool: ...
    __hash__: ClassVar[None]  # type: ignore[assignment]

@final
class Action:
    UNKNOWN: ClassVar[Action]
    HAND_SHAKE: ClassVar[Action]
    HAND_WAVE: ClassVar[Action]
    HAND_CONTROL: ClassVar[Action]
    DANCE_NEW_YEAR: ClassVar[Action]
    DANCE_NEZHA: ClassVar[Action]
    DANCE_TOWARDS_FUTURE: ClassVar[Action]
    GESTURE_DABBING: ClassVar[Action]
    GESTURE_ULTRAMAN: ClassVar[Action]
    GESTURE_RESPECT: ClassVar[Action]
    GESTURE_CHEER: ClassVar[Action]
    GESTURE_LUCKY_CAT: ClassVar[Action]
    GESTURE_BOXING: ClassVar[Action]
    ZERO_TORQUE_DRAG: ClassVar[Action]
    RECORD_TRAJ: ClassVar[Action]
    RUN_RECORDED_TRAJ: ClassVar[Action]
    def __int__(self) -> int: ...
    def __eq__(self, other: object) -> bool: ...
    def __ne__(self, other: object) -> bool: ...
    __hash__: ClassVar[None]  # type: ignore[assignment]

# Value classes: each holds a copy of its fields; properties return new objects.

@final
class GripperCommand:
    def __init__(self, hand: Hand, mode: GripperMode, motion_param: int, speed: int | None) -> None: ...
    @property
    def hand(self) -> Hand: ...
    @property
    def mode(self) -> GripperMode: ...
    @property
    def motion_param(self) -> int: ...
    @property
    def speed(self) -> int: ...
    @staticmethod
    def open(hand: Hand) -> GripperCommand: ...
    @staticmethod
    def close(hand: Hand) -> GripperCommand: ...
    @staticmethod
    def grasp(hand: Hand, force: int) -> GripperCommand: ...

@final
class Position:
    def __init__(self, x: float, y: float, z: float) -> None: ...
    @property
    def x(self) -> float: ...
    @x.setter
    def x(self, value: float) -> None: ...
    @property
    def y(self) -> float: ...
    @y.setter
    def y(self, value: float) -> None: ...
    @property
    def z(self) -> float: ...
    @z.setter
    def z(self, value: float) -> None: ...

@final
class Orientation:
    def __init__(self, roll: float, pitch: float, yaw: float) -> None: ...
    @property
    def roll(self) -> float: ...
    @roll.setter
    def roll(self, value: float) -> None: ...
    @property
    def pitch(self) -> float: ...
    @pitch.setter
    def pitch(self, value: float) -> None: ...
    @property
    def yaw(self) -> float: ...
    @yaw.setter
    def yaw(self, value: float) -> None: ...

@final
class Posture:
    def __init__(self, position: Position, orientation: Orientation) -> None: ...
    @property
    def position(self) -> Position: ...
    @position.setter
    def position(self, value: Position) -> None: ...
    @property
    def orientation(self) -> Orientation: ...
    @orientation.setter
    def orientation(self, value: Orientation) -> None: ...

@final
class Quaternion:
    def __init__(self, x: float, y: float, z: float, w: float) -> None: ...
    @property
    def x(self) -> float: ...
    @property
    def y(self) -> float: ...
    @property
    def z(self) -> float: ...
    @property
    def w(self) -> float: ...

@final
class Transform:
    def __init__(self, position: Position, orientation: Quaternion) -> None: ...
    @property
    def position(self) -> Position: ...
    @property
    def orientation(self) -> Quaternion: ...

@final
class GripperMotionParameter:
    def __init__(self, position: int, force: int, speed: int) -> None: ...
    @property
    def position(self) -> int: ...
    @property
    def force(self) -> int: ...
    @property
    def speed(self) -> int: ...

@final
class DexterousFingerParameter:
    def __init__(self, seq: int, angle: int, force: int, speed: int) -> None: ...
    @property
    def seq(self) -> int: ...
    @property
    def angle(self) -> int: ...
    @property
    def force(self) -> int: ...
    @property
    def speed(self) -> int: ...

@final
class CustomModelParams:
    def __init__(self, action_scale: Sequence[float], kp: Sequence[float], kd: Sequence[float]) -> None: ...
    @property
    def action_scale(self) -> list[float]: ...
    @property
    def kp(self) -> list[float]: ...
    @property
    def kd(self) -> list[float]: ...

@final
class CustomModel:
    def __init__(self, file_path: str, params: Sequence[CustomModelParams], joint_order: JointOrder) -> None: ...
    @property
    def file_path(self) -> str: ...
    @property
    def params(self) -> list[CustomModelParams]: ...
    @property
    def joint_order(self) -> JointOrder: ...

@final
class CustomTrainedTraj:
    def __init__(self, traj_file_path: str, model: CustomModel) -> None: ...
    @property
    def traj_file_path(self) -> str: ...
    @property
    def model(self) -> CustomModel: ...

@final
class GetModeResponse:
    def __init__(self, mode: int) -> None: ...
    @property
    def mode(self) -> int: ...
    def mode_enum(self) -> RobotMode | None: ...

@final
class GetStatusResponse:
    def __init__(self, current_mode: int, current_body_control: int, current_actions: Sequence[int]) -> None: ...
    @property
    def current_mode(self) -> int: ...
    @property
    def current_body_control(self) -> int: ...
    @property
    def current_actions(self) -> list[int]: ...
    def current_mode_enum(self) -> RobotMode | None: ...
    def current_body_control_enum(self) -> BodyControl | None: ...
    def current_actions_enum(self) -> list[Action]: ...

@final
class GetRobotInfoResponse:
    def __init__(self, name: str, nickname: str, version: str, model: str, serial_number: str) -> None: ...
    @property
    def name(self) -> str: ...
    @property
    def nickname(self) -> str: ...
    @property
    def version(self) -> str: ...
    @property
    def model(self) -> str: ...
    @property
    def serial_number(self) -> str: ...

@final
class LoadCustomTrainedTrajResponse:
    def __init__(self, tid: str) -> None: ...
    @property
    def tid(self) -> str: ...

@final
class TarselClient:
    """Client of the robot's motion service: modes, walking, head, arms, hands, grippers, gestures.

    Each object has a DDS participant of its own in domain 0 on 127.0.0.1 and sends its requests to the
    motion service on "rt/LocoApiTopicReq", reading the answers on "rt/LocoApiTopicResp". Construction sends
    nothing and waits for nothing. There is no connect or close: the DDS entities live until the object is
    released.

    Start-up wait: the first request a client makes is delayed once by ``startup_wait_sec`` (3 s when not
    given), so that a service started together with the program has time to come up. Later requests, the
    construction and the gripper commands do not wait for it. A request is written only once the service's
    reader has been found, within the call's time-out, so ``startup_wait_sec=0`` is safe when the service
    already runs.

    Blocking: every method except the two gripper commands sends one request and blocks until the robot
    answers or until the 5 s time-out, counted after the start-up wait. The calling thread keeps the
    interpreter lock throughout: other Python threads, and signal handlers such as Ctrl-C's
    KeyboardInterrupt, run only after the call has returned. Nothing is retried; a failed call leaves the
    client usable.

    Gripper commands: ``publish_gripper`` and ``publish_gripper_command`` are one-way messages on
    "rt/gripper_control". The robot sends no answer and no status, so returning None only means the message
    was handed to DDS. The first command of a client waits up to 3 s for the robot's reader; a command
    that no reader receives is lost without an error.

    Arguments are checked before anything is sent: a wrong type or a missing or unknown argument raises
    TypeError (naming the argument), an integer outside its range raises OverflowError, a str that cannot
    be encoded as UTF-8 (a lone surrogate) raises UnicodeEncodeError. Values within their type are not
    checked here: the robot judges them and refuses what it does not accept.

    A failure after the arguments were accepted raises TarselSdkError, whose message is one of:

    - "RPC error: RPC request timed out after 5s": no answer within the time-out (service not running,
      not reachable, or not answering). "... timed out after 0ns": the robot answered with status 100.
    - The robot refused, by the status it answered: "RPC error: Bad request: ..." (400), "RPC error: Request
      conflicts with current robot state: ..." (409), "RPC error: Request rejected because it is too
      frequent: ..." (429), "RPC error: Internal server error: ..." (500), "RPC error: Server refused
      request: ..." (501), "RPC error: State transition failed: ..." (502), "RPC error: Request failed with
      status N: ..." (any other status). The text after the prefix is the robot's answer body, or its
      answer header when the body is blank.
    - "RPC error: Request failed with status 0: Failed to deserialize response body: ...": the robot
      accepted the request but its answer could not be read.
    - "DDS error: ..." when the DDS library fails (creating the participant or its writers, reading
      answers, publishing a gripper command), and "RPC error: Bad request: Failed to send request: ..."
      when it refuses to write a request.

    Which modes an operation needs is the robot's decision; the per-method notes say what the simulator
    (tarsel-sim) requires.

    Example:
        ::

            robot = TarselClient()
            robot.change_mode(RobotMode.PREPARE)
            print(robot.get_mode().mode_enum())
    """

    def __init__(self, startup_wait_sec: float | None = None) -> None:
        """Creates the client and its DDS participant, writers and reader; nothing is sent yet.

        Args:
            startup_wait_sec: seconds to wait, once, before the client's first request. None or omitted:
                3 s; 0: no wait. Any real number is accepted (int, float, bool or an object with
                ``__float__``); fractions of a second are kept.

        Raises:
            TypeError: startup_wait_sec is not a real number, e.g. "argument 'startup_wait_sec': must be
                real number, not str".
            ValueError: startup_wait_sec is negative ("startup_wait_sec must be >= 0"), NaN or infinite
                ("startup_wait_sec must be finite"), or 2**64 or more ("startup_wait_sec must be less than
                2^64 seconds").
            TarselSdkError: the DDS entities could not be created: "DDS error: Failed to initialize DDS:
                ..." or "DDS error: Failed to create publisher for topic '...': ...".
        """
        ...
    def change_mode(self, mode: RobotMode) -> None:
        """Switches the robot to another control mode.

        The robot leaves its current mode for ``mode`` (DAMPING, PREPARE, WALKING, CUSTOM or SOCCER). The
        simulator enters any of these from any mode, stops walking on every change and refuses UNKNOWN;
        on the robot, the robot decides which changes it allows.

        Args:
            mode: the mode to enter, sent as its integer (UNKNOWN as -1).

        Raises:
            TypeError: mode is not a RobotMode member (a plain int is refused too).
            TarselSdkError: the robot refused or did not answer, e.g. "RPC error: Bad request: 'mode' UNKNOWN
                cannot be entered".
        """
        ...
    def get_mode(self) -> GetModeResponse:
        """Asks the robot for its current control mode.

        Returns:
            The answer: ``mode`` is the integer as the robot sent it, ``mode_enum()`` the RobotMode member
            (None for a number outside -1..4).

        Raises:
            TarselSdkError: the robot refused, did not answer, or sent an answer without a readable
                ``mode``, e.g. "RPC error: RPC request timed out after 5s".
        """
        ...
    def get_status(self) -> GetStatusResponse:
        """Asks the robot for its mode, its active body controller and the actions it is performing.

        Returns:
            The answer, with the integers as the robot sent them: ``current_mode`` (RobotMode),
            ``current_body_control`` (BodyControl) and ``current_actions`` (Action values). The ``*_enum()``
            methods convert them; unknown numbers give None or are left out. The simulator lists a
            gesture, dance or hand motion for 3 s after it was asked for, and shows GET_UP, PRONE_BODY,
            SHOOT or WHOLE_BODY_DANCE as body controller for 3 s.

        Raises:
            TarselSdkError: the robot refused, did not answer, or sent an unreadable answer, e.g. "RPC
                error: Request failed with status 503: busy".
        """
        ...
    def get_robot_info(self) -> GetRobotInfoResponse:
        """Asks the robot for its name, nickname, software version, model and serial number.

        Returns:
            The five texts as the robot reports them (the simulator: "tarsel-sim", "simulated robot",
            "sim-0.1.0", "TARSEL-SIM", "SIM-0001").

        Raises:
            TarselSdkError: the robot refused, did not answer, or sent an unreadable answer, e.g. "RPC
                error: Internal server error: {"status":500}" (a refusal with a blank body shows its
                header).
        """
        ...
    def move_robot(self, vx: float, vy: float, vyaw: float) -> None:
        """Sets the robot's walking velocity.

        Asks the robot to walk at this velocity. The simulator requires WALKING mode, keeps the velocity
        until the next move_robot or mode change (0, 0, 0 stops), reads vx (forward) and vy (to the left) in
        m/s and vyaw (counter-clockwise) in rad/s, and refuses a magnitude above 1000; on the robot, the
        robot decides the units and limits.

        Args:
            vx: forward velocity. Rounded to a 32-bit float; a value beyond that range, NaN or infinity is
                sent as null, which the simulator refuses.
            vy: sideways velocity, converted like vx.
            vyaw: turning rate, converted like vx.

        Raises:
            TypeError: an argument is not a real number, e.g. "argument 'vx': must be real number, not str".
            TarselSdkError: the robot refused or did not answer, e.g. "RPC error: Request conflicts with
                current robot state: move_robot needs WALKING mode, the robot is in DAMPING mode".
        """
        ...
    def rotate_head(self, pitch: float, yaw: float) -> None:
        """Turns the head to an absolute pitch and yaw.

        The simulator requires PREPARE or WALKING mode and takes both angles in rad, without limits; on the
        robot, the robot decides the units and the range.

        Args:
            pitch: head pitch (nodding). Rounded to a 32-bit float; a value beyond that range, NaN or
                infinity is sent as null, which the simulator refuses.
            yaw: head yaw (turning left or right), converted like pitch.

        Raises:
            TypeError: an argument is not a real number, e.g. "argument 'pitch': must be real number, not
                NoneType".
            TarselSdkError: the robot refused or did not answer, e.g. "RPC error: Request conflicts with
                current robot state: rotate_head needs PREPARE or WALKING mode, the robot is in DAMPING mode".
        """
        ...
    def wave_hand(self, action: HandAction) -> None:
        """Makes the robot wave its right hand.

        The request always names the right hand. The simulator requires PREPARE or WALKING mode and lists
        the HAND_WAVE action for 3 s.

        Args:
            action: OPEN or CLOSE, the hand action asked of the robot.

        Raises:
            TypeError: action is not a HandAction member.
            TarselSdkError: the robot refused or did not answer, e.g. "RPC error: Request conflicts with
                current robot state: wave_hand needs PREPARE or WALKING mode, the robot is in DAMPING mode".
        """
        ...
    def rotate_head_with_direction(self, pitch_direction: int, yaw_direction: int) -> None:
        """Turns the head by steps from where it is.

        The sign of each integer gives the direction. The simulator requires PREPARE or WALKING mode, moves
        0.1 rad per unit and keeps pitch within -0.5..0.5 rad and yaw within -1.0..1.0 rad; on the robot,
        the robot decides the step and the limits.

        Args:
            pitch_direction: pitch steps, -2147483648..2147483647, sent as is.
            yaw_direction: yaw steps, -2147483648..2147483647, sent as is.

        Raises:
            TypeError: an argument is not an int, e.g. "argument 'pitch_direction': 'float' object cannot be
                interpreted as an integer".
            OverflowError: an argument is outside the 32-bit range.
            TarselSdkError: the robot refused or did not answer, e.g. "RPC error: Request conflicts with
                current robot state: rotate_head_with_direction needs PREPARE or WALKING mode, the robot is
                in DAMPING mode".
        """
        ...
    def lie_down(self) -> None:
        """Makes the robot lie down.

        The simulator accepts it in any mode, switches to DAMPING and shows PRONE_BODY as body controller for
        3 s; on the robot, the robot decides.

        Raises:
            TarselSdkError: the robot refused or did not answer, e.g. "RPC error: RPC request timed out after
                5s".
        """
        ...
    def get_up(self) -> None:
        """Makes the robot get up.

        The simulator accepts it in any mode, switches to PREPARE and shows GET_UP as body controller for
        3 s; on the robot, the robot decides.

        Raises:
            TarselSdkError: the robot refused or did not answer, e.g. "RPC error: RPC request timed out after
                5s".
        """
        ...
    def get_up_with_mode(self, mode: RobotMode) -> None:
        """Makes the robot get up and enter the given mode.

        The simulator accepts it in any mode, switches to ``mode`` and shows GET_UP as body controller for
        3 s; it refuses UNKNOWN. On the robot, the robot decides which modes it allows here.

        Args:
            mode: the mode to be in after getting up, sent as its integer (UNKNOWN as -1).

        Raises:
            TypeError: mode is not a RobotMode member.
            TarselSdkError: the robot refused or did not answer, e.g. "RPC error: Bad request: 'mode' UNKNOWN
                cannot be entered".
        """
        ...
    def shoot(self) -> None:
        """Makes the robot perform its shoot motion.

        The simulator requires SOCCER or WALKING mode and shows SHOOT as body controller for 3 s.

        Raises:
            TarselSdkError: the robot refused or did not answer, e.g. "RPC error: Request conflicts with
                current robot state: shoot needs SOCCER or WALKING mode, the robot is in DAMPING mode".
        """
        ...
    def push_up(self) -> None:
        """Makes the robot do push-ups.

        The simulator acknowledges it in any mode without changing its state; on the robot, the robot
        decides when it can.

        Raises:
            TarselSdkError: the robot refused or did not answer, e.g. "RPC error: RPC request timed out after
                5s".
        """
        ...
    def move_hand_end_effector_with_aux(
        self, target_posture: Posture, aux_posture: Posture, time_millis: int, hand_index: Hand
    ) -> None:
        """Moves one hand's end effector to a target posture, with an auxiliary posture.

        Sent as the same operation as move_hand_end_effector, with ``aux_posture`` added and marked as
        present; what the robot does with the auxiliary posture is the robot's. The simulator requires
        PREPARE or WALKING mode and lists the HAND_CONTROL action for 3 s.

        Args:
            target_posture: position (x, y, z) and orientation (roll, pitch, yaw) to reach; frame and units
                are the robot's. Copied when the call starts; NaN or infinite values are sent as null.
            aux_posture: the auxiliary posture, sent like target_posture.
            time_millis: time for the motion in ms, -2147483648..2147483647, sent as is (negative values
                too).
            hand_index: LEFT or RIGHT.

        Raises:
            TypeError: an argument has the wrong type, e.g. "argument 'target_posture': 'Position' object
                cannot be converted to 'Posture'".
            OverflowError: time_millis is outside the 32-bit range.
            TarselSdkError: the robot refused or did not answer, e.g. "RPC error: Request conflicts with
                current robot state: move_hand_end_effector needs PREPARE or WALKING mode, the robot is in
                DAMPING mode".
        """
        ...
    def move_hand_end_effector(self, target_posture: Posture, time_millis: int, hand_index: Hand) -> None:
        """Moves one hand's end effector to a target posture.

        The simulator requires PREPARE or WALKING mode and lists the HAND_CONTROL action for 3 s.

        Args:
            target_posture: position (x, y, z) and orientation (roll, pitch, yaw) to reach; frame and units
                are the robot's. Copied when the call starts; NaN or infinite values are sent as null.
            time_millis: time for the motion in ms, -2147483648..2147483647, sent as is (negative values
                too).
            hand_index: LEFT or RIGHT.

        Raises:
            TypeError: an argument has the wrong type, e.g. "argument 'target_posture': 'Position' object
                cannot be converted to 'Posture'".
            OverflowError: time_millis is outside the 32-bit range.
            TarselSdkError: the robot refused or did not answer, e.g. "RPC error: Request conflicts with
                current robot state: move_hand_end_effector needs PREPARE or WALKING mode, the robot is in
                DAMPING mode".
        """
        ...
    def move_hand_end_effector_v2(self, target_posture: Posture, time_millis: int, hand_index: Hand) -> None:
        """Moves one hand's end effector to a target posture, asking for the robot's newer motion version.

        The same request as move_hand_end_effector with its new-version flag set; what differs in the
        motion is the robot's. The simulator requires PREPARE or WALKING mode and lists the HAND_CONTROL
        action for 3 s.

        Args:
            target_posture: position (x, y, z) and orientation (roll, pitch, yaw) to reach; frame and units
                are the robot's. Copied when the call starts; NaN or infinite values are sent as null.
            time_millis: time for the motion in ms, -2147483648..2147483647, sent as is (negative values
                too).
            hand_index: LEFT or RIGHT.

        Raises:
            TypeError: an argument has the wrong type, e.g. "argument 'hand_index': 'int' object cannot be
                converted to 'Hand'".
            OverflowError: time_millis is outside the 32-bit range.
            TarselSdkError: the robot refused or did not answer, e.g. "RPC error: Request conflicts with
                current robot state: move_hand_end_effector needs PREPARE or WALKING mode, the robot is in
                DAMPING mode".
        """
        ...
    def stop_hand_end_effector(self) -> None:
        """Stops the end-effector motion of the hands.

        The simulator acknowledges it in any mode.

        Raises:
            TarselSdkError: the robot refused or did not answer, e.g. "RPC error: RPC request timed out after
                5s".
        """
        ...
    def control_gripper(
        self, motion_param: GripperMotionParameter, mode: GripperControlMode, hand_index: Hand
    ) -> None:
        """Drives one gripper through the motion service and waits for its acknowledgement.

        Unlike the one-way gripper commands, the robot answers this request. The simulator accepts it in any
        mode and checks only the types of the values.

        Args:
            motion_param: target position, force and speed (32-bit integers each), sent as is; units and
                ranges are the robot's.
            mode: POSITION or FORCE: whether the gripper follows the position or the force.
            hand_index: LEFT or RIGHT.

        Raises:
            TypeError: an argument has the wrong type, e.g. "argument 'mode': 'GripperMode' object cannot be
                converted to 'GripperControlMode'".
            TarselSdkError: the robot refused or did not answer, e.g. "RPC error: RPC request timed out after
                5s".
        """
        ...
    def get_frame_transform(self, src: Frame, dst: Frame) -> Transform:
        """Asks the robot where one of its frames is relative to another.

        Args:
            src: the frame the answer is expressed in.
            dst: the frame whose pose is asked for.

        Returns:
            The pose of ``dst`` in ``src``: a position and a quaternion orientation (x, y, z, w). The
            simulator gives positions in m (BODY to HEAD: z = 0.45) and refuses UNKNOWN; on the robot, the
            robot decides.

        Raises:
            TypeError: src or dst is not a Frame member.
            TarselSdkError: the robot refused, did not answer, or sent an unreadable answer, e.g. "RPC error:
                Bad request: 'src' UNKNOWN is not a frame of the robot".
        """
        ...
    def switch_hand_end_effector_control_mode(self, switch_on: bool) -> None:
        """Switches the robot's hand end-effector control mode on or off.

        What the mode changes is the robot's. The simulator acknowledges it in any mode.

        Args:
            switch_on: True to switch it on, False to switch it off; only a bool is accepted.

        Raises:
            TypeError: switch_on is not a bool, e.g. "argument 'switch_on': 'int' object cannot be converted to
                'bool'".
            TarselSdkError: the robot refused or did not answer, e.g. "RPC error: RPC request timed out after
                5s".
        """
        ...
    def handshake(self, action: HandAction) -> None:
        """Makes the robot perform a handshake.

        The request names no hand: the robot chooses it. The simulator requires PREPARE or WALKING mode and
        lists the HAND_SHAKE action for 3 s.

        Args:
            action: OPEN or CLOSE, the hand action asked of the robot.

        Raises:
            TypeError: action is not a HandAction member.
            TarselSdkError: the robot refused or did not answer, e.g. "RPC error: Request conflicts with
                current robot state: handshake needs PREPARE or WALKING mode, the robot is in DAMPING mode".
        """
        ...
    def control_dexterous_hand(
        self, finger_params: Sequence[DexterousFingerParameter], hand_index: Hand, hand_type: TarselHandType
    ) -> None:
        """Sets the fingers of one dexterous hand.

        The simulator accepts it in any mode and any hand type, UNKNOWN included, and checks only the types
        of the values.

        Args:
            finger_params: one entry per finger to set (seq, angle, force, speed; 32-bit integers, units and
                ranges the robot's), sent in order; any sequence but a str, empty allowed. Copied when the
                call starts.
            hand_index: LEFT or RIGHT.
            hand_type: the kind of hand fitted, sent as its integer (UNKNOWN as -1).

        Raises:
            TypeError: finger_params is a str, not a sequence, or holds an item that is not a
                DexterousFingerParameter, e.g. "argument 'finger_params': a str is not accepted as a
                sequence"; or another argument has the wrong type.
            TarselSdkError: the robot refused or did not answer, e.g. "RPC error: RPC request timed out after
                5s".
        """
        ...
    def control_dexterous_hand_default(
        self, finger_params: Sequence[DexterousFingerParameter], hand_index: Hand
    ) -> None:
        """Sets the fingers of one dexterous hand of type INSPIRE_HAND.

        The same request as control_dexterous_hand with hand_type INSPIRE_HAND.

        Args:
            finger_params: one entry per finger to set (seq, angle, force, speed; 32-bit integers, units and
                ranges the robot's), sent in order; any sequence but a str, empty allowed.
            hand_index: LEFT or RIGHT.

        Raises:
            TypeError: finger_params is a str, not a sequence, or holds an item that is not a
                DexterousFingerParameter, e.g. "argument 'finger_params': 'int' object cannot be converted
                to 'DexterousFingerParameter'"; or hand_index is not a Hand member.
            TarselSdkError: the robot refused or did not answer, e.g. "RPC error: RPC request timed out after
                5s".
        """
        ...
    def dance(self, dance_id: DanceId) -> None:
        """Starts an upper-body dance or gesture, or stops the current one.

        The simulator requires PREPARE or WALKING mode; a new dance replaces the one shown, which it lists
        as an action for 3 s, and STOP ends it.

        Args:
            dance_id: the dance or gesture, or STOP (sent as 1000).

        Raises:
            TypeError: dance_id is not a DanceId member (a WholeBodyDanceId is refused too).
            TarselSdkError: the robot refused or did not answer, e.g. "RPC error: Request conflicts with
                current robot state: dance needs PREPARE or WALKING mode, the robot is in DAMPING mode".
        """
        ...
    def play_sound(self, sound_file_path: str) -> None:
        """Plays a sound file on the robot.

        Args:
            sound_file_path: path of the file on the robot's computer, sent as is; whether it exists and
                which formats play is the robot's (the simulator accepts any text, empty included).

        Raises:
            TypeError: sound_file_path is not a str (bytes and pathlib paths are refused too).
            UnicodeEncodeError: sound_file_path holds a lone surrogate.
            TarselSdkError: the robot refused or did not answer, e.g. "RPC error: RPC request timed out after
                5s".
        """
        ...
    def stop_sound(self) -> None:
        """Stops the sound the robot is playing.

        The simulator acknowledges it in any mode.

        Raises:
            TarselSdkError: the robot refused or did not answer, e.g. "RPC error: RPC request timed out after
                5s".
        """
        ...
    def zero_torque_drag(self, active: bool) -> None:
        """Switches the robot's zero-torque drag on or off.

        Which joints it releases is the robot's. The simulator accepts it in any mode and lists the
        ZERO_TORQUE_DRAG action while it is on.

        Args:
            active: True to switch it on, False to switch it off; only a bool is accepted.

        Raises:
            TypeError: active is not a bool, e.g. "argument 'active': 'int' object cannot be converted to
                'bool'".
            TarselSdkError: the robot refused or did not answer, e.g. "RPC error: RPC request timed out after
                5s".
        """
        ...
    def record_trajectory(self, active: bool) -> None:
        """Starts or stops recording a trajectory.

        Where the recording is kept is the robot's. The simulator accepts it in any mode and lists the
        RECORD_TRAJ action while recording.

        Args:
            active: True to start recording, False to stop; only a bool is accepted.

        Raises:
            TypeError: active is not a bool.
            TarselSdkError: the robot refused or did not answer, e.g. "RPC error: RPC request timed out after
                5s".
        """
        ...
    def replay_trajectory(self, traj_file_path: str) -> None:
        """Replays a recorded trajectory from a file on the robot.

        The simulator accepts it in any mode, refuses an empty path and lists the RUN_RECORDED_TRAJ action
        for 3 s.

        Args:
            traj_file_path: path of the trajectory file on the robot's computer, sent as is.

        Raises:
            TypeError: traj_file_path is not a str.
            UnicodeEncodeError: traj_file_path holds a lone surrogate.
            TarselSdkError: the robot refused or did not answer, e.g. "RPC error: Bad request:
                'traj_file_path' is empty".
        """
        ...
    def whole_body_dance(self, dance_id: WholeBodyDanceId) -> None:
        """Starts a whole-body dance or kick.

        The simulator requires PREPARE or WALKING mode and shows WHOLE_BODY_DANCE as body controller for
        3 s.

        Args:
            dance_id: the dance or kick, sent as its integer.

        Raises:
            TypeError: dance_id is not a WholeBodyDanceId member.
            TarselSdkError: the robot refused or did not answer, e.g. "RPC error: Request conflicts with
                current robot state: whole_body_dance needs PREPARE or WALKING mode, the robot is in DAMPING
                mode".
        """
        ...
    def upper_body_custom_control(self, start: bool) -> None:
        """Starts or stops custom control of the upper body.

        What the robot then follows is the robot's. The simulator acknowledges it in any mode.

        Args:
            start: True to start, False to stop; only a bool is accepted.

        Raises:
            TypeError: start is not a bool.
            TarselSdkError: the robot refused or did not answer, e.g. "RPC error: RPC request timed out after
                5s".
        """
        ...
    def reset_odometry(self) -> None:
        """Resets the robot's odometry.

        The simulator accepts it in any mode and makes the current place and heading the origin; frame
        transforms are then counted from there.

        Raises:
            TarselSdkError: the robot refused or did not answer, e.g. "RPC error: RPC request timed out after
                5s".
        """
        ...
    def load_custom_trained_traj(self, traj: CustomTrainedTraj) -> LoadCustomTrainedTrajResponse:
        """Loads a custom trained trajectory and its model on the robot.

        The paths name files on the robot's computer. The simulator accepts it in any mode, keeps at most 64
        loaded trajectories and refuses a path longer than 4096 bytes.

        Args:
            traj: the trajectory file and its model, copied when the call starts and sent whole (NaN or
                infinite numbers as null).

        Returns:
            The identifier ``tid`` the robot gave the loaded trajectory (the simulator: "traj-1", "traj-2",
            ...), for activate_custom_trained_traj and unload_custom_trained_traj.

        Raises:
            TypeError: traj is not a CustomTrainedTraj.
            UnicodeEncodeError: a path in traj holds a lone surrogate.
            TarselSdkError: the robot refused, did not answer, or sent an unreadable answer, e.g. "RPC error:
                RPC request timed out after 5s".
        """
        ...
    def activate_custom_trained_traj(self, tid: str) -> None:
        """Makes a loaded custom trained trajectory the active one.

        Args:
            tid: the identifier load_custom_trained_traj returned, sent as is.

        Raises:
            TypeError: tid is not a str.
            UnicodeEncodeError: tid holds a lone surrogate.
            TarselSdkError: the robot refused or did not answer, e.g. "RPC error: Bad request: unknown
                trajectory id 'nope'".
        """
        ...
    def unload_custom_trained_traj(self, tid: str) -> None:
        """Unloads a custom trained trajectory from the robot.

        In the simulator unloading the active trajectory leaves none active.

        Args:
            tid: the identifier load_custom_trained_traj returned, sent as is.

        Raises:
            TypeError: tid is not a str.
            UnicodeEncodeError: tid holds a lone surrogate.
            TarselSdkError: the robot refused or did not answer, e.g. "RPC error: Bad request: unknown
                trajectory id 'nope'".
        """
        ...
    def enter_wbc_gait(self) -> None:
        """Switches walking to the WBC gait (body controller BodyControl.WBC_GAIT).

        The simulator requires WALKING mode, then shows WBC_GAIT as body controller until exit_wbc_gait or
        a change to another mode.

        Raises:
            TarselSdkError: the robot refused or did not answer, e.g. "RPC error: Request conflicts with
                current robot state: enter_wbc_gait needs WALKING mode, the robot is in DAMPING mode".
        """
        ...
    def exit_wbc_gait(self) -> None:
        """Leaves the WBC gait for the robot's normal walking gait.

        The simulator accepts it in any mode, also when the gait is not on, and then shows HUMANLIKE_GAIT as
        body controller in WALKING mode.

        Raises:
            TarselSdkError: the robot refused or did not answer, e.g. "RPC error: RPC request timed out after
                5s".
        """
        ...
    def move_dual_hand_end_effector(
        self, left_target_posture: Posture, right_target_posture: Posture, time_millis: int
    ) -> None:
        """Moves both hands' end effectors to target postures at once.

        The simulator requires PREPARE or WALKING mode and lists the HAND_CONTROL action for 3 s.

        Args:
            left_target_posture: position (x, y, z) and orientation (roll, pitch, yaw) for the left hand;
                frame and units are the robot's. Copied when the call starts; NaN or infinite values are sent
                as null.
            right_target_posture: the same for the right hand.
            time_millis: time for the motion in ms, -2147483648..2147483647, sent as is (negative values
                too).

        Raises:
            TypeError: an argument has the wrong type.
            OverflowError: time_millis is outside the 32-bit range.
            TarselSdkError: the robot refused or did not answer, e.g. "RPC error: Request conflicts with
                current robot state: move_dual_hand_end_effector needs PREPARE or WALKING mode, the robot is
                in DAMPING mode".
        """
        ...
    def visual_kick(self, start: bool) -> None:
        """Starts or stops the robot's visual kick.

        What the robot then does is the robot's. The simulator acknowledges it in any mode.

        Args:
            start: True to start, False to stop; only a bool is accepted.

        Raises:
            TypeError: start is not a bool.
            TarselSdkError: the robot refused or did not answer, e.g. "RPC error: RPC request timed out after
                5s".
        """
        ...
    def publish_gripper_command(self, command: GripperCommand) -> None:
        """Sends a one-way gripper command; the robot sends no answer and no status.

        Writes one message on "rt/gripper_control" with the command's hand and speed, and its motion_param
        as the position (mode POSITION, force 0) or as the force (mode FORCE, position 0). Returns once the
        message is handed to DDS; the first command of a client waits up to 3 s for the robot's reader. The
        start-up wait does not apply.

        Args:
            command: the command, e.g. GripperCommand.open(Hand.LEFT) (position 0),
                GripperCommand.close(Hand.LEFT) (position 1000) or GripperCommand.grasp(Hand.LEFT, 300)
                (force, kept within 50..1000).

        Raises:
            TypeError: command is not a GripperCommand.
            TarselSdkError: DDS refused the message: "DDS error: Failed to publish message: Fast DDS refused
                the sample on topic 'rt/gripper_control'".
        """
        ...
    def publish_gripper(self, hand: Hand, mode: GripperMode, motion_param: int, speed: int | None) -> None:
        """Sends a one-way gripper command from its parts; the robot sends no answer and no status.

        The same message as publish_gripper_command(GripperCommand(hand, mode, motion_param, speed)).
        Returns once the message is handed to DDS; the first command of a client waits up to 3 s for the
        robot's reader. The start-up wait does not apply.

        Args:
            hand: LEFT or RIGHT gripper.
            mode: POSITION: motion_param is a target position; FORCE: it is a force.
            motion_param: 0..65535, sent as is (GripperCommand.open uses 0 and close 1000); units are the
                robot's.
            speed: 0..65535, sent as is, or None for 500; it has no default and must be passed.

        Raises:
            TypeError: an argument has the wrong type or is missing, e.g. "publish_gripper() missing required
                argument 'speed' (pos 4)".
            OverflowError: motion_param or speed is outside 0..65535.
            TarselSdkError: DDS refused the message: "DDS error: Failed to publish message: Fast DDS refused
                the sample on topic 'rt/gripper_control'".
        """
        ...

@final
class TtsConfig:
    def __init__(self, voice_type: str, ignore_bracket_text: Sequence[int]) -> None: ...
    @property
    def voice_type(self) -> str: ...
    @property
    def ignore_bracket_text(self) -> list[int]: ...

@final
class LlmConfig:
    def __init__(self, system_prompt: str, welcome_msg: str, prompt_name: str) -> None: ...
    @property
    def system_prompt(self) -> str: ...
    @property
    def welcome_msg(self) -> str: ...
    @property
    def prompt_name(self) -> str: ...

@final
class AsrConfig:
    def __init__(self, interrupt_speech_duration: int, interrupt_keywords: Sequence[str]) -> None: ...
    @property
    def interrupt_speech_duration(self) -> int: ...
    @property
    def interrupt_keywords(self) -> list[str]: ...

@final
class StartAiChatParameter:
    def __init__(
        self,
        interrupt_mode: bool,
        asr_config: AsrConfig,
        llm_config: LlmConfig,
        tts_config: TtsConfig,
        enable_face_tracking: bool,
    ) -> None: ...
    @property
    def interrupt_mode(self) -> bool: ...
    @property
    def asr_config(self) -> AsrConfig: ...
    @property
    def llm_config(self) -> LlmConfig: ...
    @property
    def tts_config(self) -> TtsConfig: ...
    @property
    def enable_face_tracking(self) -> bool: ...

@final
class SpeakParameter:
    def __init__(self, msg: str) -> None: ...
    @property
    def msg(self) -> str: ...

@final
class AiClient:
    def __init__(self, startup_wait_sec: float | None = None) -> None: ...
    def start_ai_chat(self, param: StartAiChatParameter) -> None: ...
    def stop_ai_chat(self) -> None: ...
    def speak(self, param: SpeakParameter) -> None: ...
    def start_face_tracking(self) -> None: ...
    def stop_face_tracking(self) -> None: ...

@final
class LuiTtsConfig:
    def __init__(self, voice_type: str) -> None: ...
    @property
    def voice_type(self) -> str: ...

@final
class LuiTtsParameter:
    def __init__(self, text: str) -> None: ...
    @property
    def text(self) -> str: ...

@final
class LuiClient:
    def __init__(self, startup_wait_sec: float | None = None) -> None: ...
    def start_asr(self) -> None: ...
    def stop_asr(self) -> None: ...
    def start_tts(self, config: LuiTtsConfig) -> None: ...
    def stop_tts(self) -> None: ...
    def send_tts_text(self, param: LuiTtsParameter) -> None: ...

@final
class LightControlClient:
    def __init__(self, startup_wait_sec: float | None = None) -> None: ...
    def set_led_light_color(self, r: int, g: int, b: int) -> None: ...
    def stop_led_light_control(self) -> None: ...

@final
class DetectResults:
    def __init__(
        self,
        xmin: int,
        ymin: int,
        xmax: int,
        ymax: int,
        position: Sequence[float],
        tag: str,
        conf: float,
        rgb_mean: Sequence[int],
    ) -> None: ...
    @property
    def xmin(self) -> int: ...
    @property
    def ymin(self) -> int: ...
    @property
    def xmax(self) -> int: ...
    @property
    def ymax(self) -> int: ...
    @property
    def position(self) -> list[float]: ...
    @property
    def tag(self) -> str: ...
    @property
    def conf(self) -> float: ...
    @property
    def rgb_mean(self) -> list[int]: ...

@final
class VisionClient:
    def __init__(self, startup_wait_sec: float | None = None) -> None: ...
    def start_vision_service(self, enable_position: bool, enable_color: bool, enable_face_detection: bool) -> None: ...
    def stop_vision_service(self) -> None: ...
    def get_detection_object_with_ratio(self, focus_ratio: float) -> list[DetectResults]: ...
    def get_detection_object(self) -> list[DetectResults]: ...

@final
class CameraSetMode:
    CAMERA_MODE_NORMAL: ClassVar[CameraSetMode]
    CAMERA_MODE_HIGH_RESOLUTION: ClassVar[CameraSetMode]
    CAMERA_MODE_NORMAL_ENABLE: ClassVar[CameraSetMode]
    CAMERA_MODE_HIGH_RESOLUTION_ENABLE: ClassVar[CameraSetMode]
    def __int__(self) -> int: ...
    def __eq__(self, other: object) -> bool: ...
    def __ne__(self, other: object) -> bool: ...
    __hash__: ClassVar[None]  # type: ignore[assignment]

@final
class CameraControlStatus:
    CAMERA_STATUS_NORMAL: ClassVar[CameraControlStatus]
    CAMERA_STATUS_HIGH_RESOLUTION: ClassVar[CameraControlStatus]
    CAMERA_STATUS_ERROR: ClassVar[CameraControlStatus]
    CAMERA_STATUS_NULL: ClassVar[CameraControlStatus]
    def __int__(self) -> int: ...
    def __eq__(self, other: object) -> bool: ...
    def __ne__(self, other: object) -> bool: ...
    __hash__: ClassVar[None]  # type: ignore[assignment]

@final
class Z2CameraGetStatusResponse:
    def __init__(self, status: int) -> None: ...
    @property
    def status(self) -> int: ...
    def status_enum(self) -> CameraControlStatus | None: ...

@final
class Z2CameraClient:
    def __init__(self, startup_wait_sec: float | None = None) -> None: ...
    def change_mode(self, mode: CameraSetMode) -> None: ...
    def get_status(self) -> Z2CameraGetStatusResponse: ...
