"""Python interface to the Tarsel robot's services.

A program builds client objects and calls their blocking methods: `TarselClient` for the
robot's body (modes, walking, head, hands, grippers, dances, trajectories, status),
`AiClient` for AI conversation, `LuiClient` for speech recognition and speech output,
`VisionClient` for object detection, `LightControlClient` for the LED light and
`Z2CameraClient` for the camera's mode. Each call is one request to a service running on the
robot's own computer, carried over DDS (domain 0, loopback 127.0.0.1 only), and returns when
the service has answered, or raises after 5 s without an answer. A client's first call first
waits out its start-up wait (`startup_wait_sec`, 3 s unless given). Gripper commands
(`publish_gripper_command`, `publish_gripper`) are sent one way and get no answer.

The value classes (`Position`, `Posture`, `GripperCommand`, ...) and enumerations
(`RobotMode`, `Hand`, ...) are plain data: they never talk to the robot. Every value is copied
when it crosses into or out of the module. Ranges and units are the robot's to judge: the
module checks only that each argument converts to its type (and that `startup_wait_sec` is
finite and not negative).

Errors: every failure of a robot call raises `TarselSdkError`, whose message says what went
wrong (see there). An argument that cannot be converted raises TypeError, ValueError or
OverflowError before anything is sent.

Without a robot, the simulator `tarsel-sim` answers every service on the same computer; start
it, then run the program unchanged. Importing the module opens no socket and starts no thread.
"""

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

class TarselSdkError(Exception):
    """A robot call failed; the message says how.

    Raised by client methods and constructors for every failure after the arguments were
    converted. The message is the whole information, in families by its prefix:

    - "RPC error: RPC request timed out after 5s": no answer within the call's 5 s (no
      service is running, or it did not answer in time), e.g. exactly that text.
    - "RPC error: Request conflicts with current robot state: ...": the robot refused the
      request in its current state (status 409), e.g. "RPC error: Request conflicts with
      current robot state: move_robot needs WALKING mode, the robot is in DAMPING mode".
    - "RPC error: Bad request: ...": the robot could not accept the request (status 400),
      e.g. "RPC error: Bad request: 'src' UNKNOWN is not a frame of the robot", or the
      request could not be written ("RPC error: Bad request: Failed to send request: ...").
    - "RPC error: Request failed with status N: ...": any other refusal with its status and
      text, e.g. "RPC error: Request failed with status 503: busy". With status 0 the robot
      answered but the answer could not be read, e.g. "RPC error: Request failed with status
      0: Failed to deserialize response body: parse error at line 1, column 3: ...".
    - Other "RPC error: " texts name the robot's remaining refusals: "Internal server
      error: ..." (500), "Server refused request: ..." (501), "State transition failed: ..."
      (502), "Request rejected because it is too frequent: ..." (429), and "RPC request
      timed out after 0ns" when the robot itself reports a time-out (status 100).
    - "DDS error: ...": the DDS layer failed, e.g. when a client is made: "DDS error: Failed
      to initialize DDS: Fast DDS would make this participant a client of the discovery
      server ...".
    - "Serialization error: ...": a JSON text could not be written or read, e.g. an
      unreadable answer to `VisionClient.get_detection_object`: "Serialization error:
      missing field `xmin`".

    Subclass of Exception; it carries the message as its only argument.
    """

TARSEL_ROBOT_USER_ID: str
"""The robot user id, the str "TarselRobot"; exported for programs, the module itself never uses it."""

# Enumerations: members are class attributes; instances cannot be created. int() gives a
# member's value; == and != compare members of one enumeration; members are not hashable.

@final
class RobotMode:
    """The robot's overall control mode.

    Set with `TarselClient.change_mode` (or `get_up_with_mode`), read back with
    `TarselClient.get_mode` and `GetModeResponse.mode_enum`, or in `GetStatusResponse`. Which
    commands each mode allows is the robot's decision. The simulator requires WALKING for
    `move_robot`; PREPARE or WALKING for head, hand, end-effector, dance and whole-body-dance
    commands; SOCCER or WALKING for `shoot`; in another mode it refuses them with status 409.

    Members are class attributes; calling the class raises TypeError. int() gives the
    member's number as on the wire; == and != compare members of this enumeration only; members
    are not hashable.
    """
    UNKNOWN: ClassVar[RobotMode]
    """Mode not known (-1).

    Only a reading: the simulator refuses it as a target with status 400 ("'mode' UNKNOWN cannot be
    entered").
    """
    DAMPING: ClassVar[RobotMode]
    """Damping mode (0).

    The simulator starts in it and `lie_down` leaves it there; walking, head, hand and dance commands
    are refused in it.
    """
    PREPARE: ClassVar[RobotMode]
    """Prepare mode (1): standing, not walking.

    `get_up` enters it in the simulator; head, hand and dance commands are accepted, `move_robot` is
    not.
    """
    WALKING: ClassVar[RobotMode]
    """Walking mode (2): `move_robot` velocities are followed.

    Body control HUMANLIKE_GAIT, or WBC_GAIT after `enter_wbc_gait`.
    """
    CUSTOM: ClassVar[RobotMode]
    """Custom mode (3): body control CUSTOM. What the robot runs in it is the robot's."""
    SOCCER: ClassVar[RobotMode]
    """Soccer mode (4): body control SOCCER_GAIT; `shoot` is accepted in it."""
    def __int__(self) -> int:
        """The member's number as it travels between module and robot: int(RobotMode.WALKING) is 2."""
        ...
    def __eq__(self, other: object) -> bool:
        """True for a `RobotMode` member with the same number; False for an int or any other object."""
        ...
    def __ne__(self, other: object) -> bool:
        """The negation of ==: True for anything but a `RobotMode` member with the same number."""
        ...
    __hash__: ClassVar[None]  # type: ignore[assignment]

@final
class Hand:
    """Which of the robot's two hands a command addresses.

    Used by grippers, dexterous hands and end-effector moves.

    Members are class attributes; calling the class raises TypeError. int() gives the
    member's number as on the wire; == and != compare members of this enumeration only; members
    are not hashable.
    """
    LEFT: ClassVar[Hand]
    """The robot's left hand (0)."""
    RIGHT: ClassVar[Hand]
    """The robot's right hand (1)."""
    def __int__(self) -> int:
        """The member's number as it travels between module and robot: int(Hand.RIGHT) is 1."""
        ...
    def __eq__(self, other: object) -> bool:
        """True for a `Hand` member with the same number; False for an int or any other object."""
        ...
    def __ne__(self, other: object) -> bool:
        """The negation of ==: True for anything but a `Hand` member with the same number."""
        ...
    __hash__: ClassVar[None]  # type: ignore[assignment]

@final
class GripperMode:
    """How a one-way `GripperCommand` reads its `motion_param`.

    The gripper message gets `motion_param` as its position field (force 0) in POSITION mode,
    or as its force field (position 0) in FORCE mode. Not interchangeable with
    `GripperControlMode`, which `TarselClient.control_gripper` takes.

    Members are class attributes; calling the class raises TypeError. int() gives the
    member's number as on the wire; == and != compare members of this enumeration only; members
    are not hashable.
    """
    POSITION: ClassVar[GripperMode]
    """Position mode (0): `motion_param` is the target position; `GripperCommand.open` sends 0, `close`
    1000.
    """
    FORCE: ClassVar[GripperMode]
    """Force mode (1): `motion_param` is the grip force, as `GripperCommand.grasp` sends it."""
    def __int__(self) -> int:
        """The member's number as it travels between module and robot: int(GripperMode.FORCE) is 1."""
        ...
    def __eq__(self, other: object) -> bool:
        """True for a `GripperMode` member with the same number; False for an int or any other object."""
        ...
    def __ne__(self, other: object) -> bool:
        """The negation of ==: True for anything but a `GripperMode` member with the same number."""
        ...
    __hash__: ClassVar[None]  # type: ignore[assignment]

@final
class HandAction:
    """The opening or closing step of a hand gesture.

    Argument of `TarselClient.wave_hand` (always sent for the right hand) and
    `TarselClient.handshake`. What each step looks like on the robot is the robot's.

    Members are class attributes; calling the class raises TypeError. int() gives the
    member's number as on the wire; == and != compare members of this enumeration only; members
    are not hashable.
    """
    OPEN: ClassVar[HandAction]
    """The opening step of the gesture: the hand opens (0)."""
    CLOSE: ClassVar[HandAction]
    """The closing step of the gesture: the hand closes (1)."""
    def __int__(self) -> int:
        """The member's number as it travels between module and robot: int(HandAction.CLOSE) is 1."""
        ...
    def __eq__(self, other: object) -> bool:
        """True for a `HandAction` member with the same number; False for an int or any other object."""
        ...
    def __ne__(self, other: object) -> bool:
        """The negation of ==: True for anything but a `HandAction` member with the same number."""
        ...
    __hash__: ClassVar[None]  # type: ignore[assignment]

@final
class Frame:
    """A coordinate frame of the robot, for `TarselClient.get_frame_transform`.

    In the simulator x points forward, y to the left and z up; the feet stay where odometry
    started, so walking shows between a foot and the body. On the robot, axes and origins are
    the robot's.

    Members are class attributes; calling the class raises TypeError. int() gives the
    member's number as on the wire; == and != compare members of this enumeration only; members
    are not hashable.
    """
    UNKNOWN: ClassVar[Frame]
    """No frame (-1).

    The simulator refuses it with status 400 ("'src' UNKNOWN is not a frame of the robot").
    """
    BODY: ClassVar[Frame]
    """The body frame (0); 0.9 m above the feet in the simulator."""
    HEAD: ClassVar[Frame]
    """The head frame (1); turns with `rotate_head`."""
    LEFT_HAND: ClassVar[Frame]
    """The left hand's frame (2)."""
    RIGHT_HAND: ClassVar[Frame]
    """The right hand's frame (3)."""
    LEFT_FOOT: ClassVar[Frame]
    """The left foot's frame (4)."""
    RIGHT_FOOT: ClassVar[Frame]
    """The right foot's frame (5)."""
    def __int__(self) -> int:
        """The member's number as it travels between module and robot: int(Frame.HEAD) is 1."""
        ...
    def __eq__(self, other: object) -> bool:
        """True for a `Frame` member with the same number; False for an int or any other object."""
        ...
    def __ne__(self, other: object) -> bool:
        """The negation of ==: True for anything but a `Frame` member with the same number."""
        ...
    __hash__: ClassVar[None]  # type: ignore[assignment]

@final
class GripperControlMode:
    """How `TarselClient.control_gripper` reads its `GripperMotionParameter`.

    Not interchangeable with `GripperMode`, which one-way `GripperCommand` objects take.

    Members are class attributes; calling the class raises TypeError. int() gives the
    member's number as on the wire; == and != compare members of this enumeration only; members
    are not hashable.
    """
    POSITION: ClassVar[GripperControlMode]
    """Position mode (0): the parameter is read as a target `position`."""
    FORCE: ClassVar[GripperControlMode]
    """Force mode (1): the parameter is read as a grip `force`."""
    def __int__(self) -> int:
        """The member's number as it travels between module and robot: int(GripperControlMode.FORCE) is 1."""
        ...
    def __eq__(self, other: object) -> bool:
        """True for a `GripperControlMode` member with the same number; False for an int or any other
        object.
        """
        ...
    def __ne__(self, other: object) -> bool:
        """The negation of ==: True for anything but a `GripperControlMode` member with the same number."""
        ...
    __hash__: ClassVar[None]  # type: ignore[assignment]

@final
class TarselHandType:
    """The kind of dexterous hand fitted, named after the hand makers' products.

    Argument of `TarselClient.control_dexterous_hand`; `control_dexterous_hand_default` sends
    INSPIRE_HAND. The value 1 names no member.

    Members are class attributes; calling the class raises TypeError. int() gives the
    member's number as on the wire; == and != compare members of this enumeration only; members
    are not hashable.
    """
    INSPIRE_HAND: ClassVar[TarselHandType]
    """An Inspire dexterous hand (0); the default hand type."""
    INSPIRE_TOUCH_HAND: ClassVar[TarselHandType]
    """An Inspire hand with touch sensing (2)."""
    REVO_HAND: ClassVar[TarselHandType]
    """A Revo dexterous hand (3)."""
    UNKNOWN: ClassVar[TarselHandType]
    """Hand type not known (-1); sent as -1, the robot decides what it does with it."""
    def __int__(self) -> int:
        """The member's number as it travels between module and robot: int(TarselHandType.REVO_HAND) is 3."""
        ...
    def __eq__(self, other: object) -> bool:
        """True for a `TarselHandType` member with the same number; False for an int or any other object."""
        ...
    def __ne__(self, other: object) -> bool:
        """The negation of ==: True for anything but a `TarselHandType` member with the same number."""
        ...
    __hash__: ClassVar[None]  # type: ignore[assignment]

@final
class DanceId:
    """An upper-body dance or gesture for `TarselClient.dance`.

    The simulator accepts dances in PREPARE or WALKING mode, shows the running one as an
    `Action` in `get_status` for 3 s, and replaces it with a new dance.

    Members are class attributes; calling the class raises TypeError. int() gives the
    member's number as on the wire; == and != compare members of this enumeration only; members
    are not hashable.
    """
    NEW_YEAR: ClassVar[DanceId]
    """The New Year dance (0); shows as `Action.DANCE_NEW_YEAR`."""
    NEZHA: ClassVar[DanceId]
    """The Nezha dance (1); shows as `Action.DANCE_NEZHA`."""
    TOWARDS_FUTURE: ClassVar[DanceId]
    """The Towards Future dance (2); shows as `Action.DANCE_TOWARDS_FUTURE`."""
    DABBING_GESTURE: ClassVar[DanceId]
    """The dabbing gesture (3); shows as `Action.GESTURE_DABBING`."""
    ULTRAMAN_GESTURE: ClassVar[DanceId]
    """The Ultraman gesture (4); shows as `Action.GESTURE_ULTRAMAN`."""
    RESPECT_GESTURE: ClassVar[DanceId]
    """The respect gesture (5); shows as `Action.GESTURE_RESPECT`."""
    CHEERING_GESTURE: ClassVar[DanceId]
    """The cheering gesture (6); shows as `Action.GESTURE_CHEER`."""
    LUCKY_CAT_GESTURE: ClassVar[DanceId]
    """The lucky-cat gesture (7); shows as `Action.GESTURE_LUCKY_CAT`."""
    STOP: ClassVar[DanceId]
    """Stop the dance or gesture under way (1000, not 8)."""
    def __int__(self) -> int:
        """The member's number as it travels between module and robot: int(DanceId.STOP) is 1000."""
        ...
    def __eq__(self, other: object) -> bool:
        """True for a `DanceId` member with the same number; False for an int or any other object."""
        ...
    def __ne__(self, other: object) -> bool:
        """The negation of ==: True for anything but a `DanceId` member with the same number."""
        ...
    __hash__: ClassVar[None]  # type: ignore[assignment]

@final
class WholeBodyDanceId:
    """A whole-body dance or kick for `TarselClient.whole_body_dance`.

    While one runs, the simulator reports body control WHOLE_BODY_DANCE for 3 s; it requires
    PREPARE or WALKING mode.

    Members are class attributes; calling the class raises TypeError. int() gives the
    member's number as on the wire; == and != compare members of this enumeration only; members
    are not hashable.
    """
    ARBIC_DANCE: ClassVar[WholeBodyDanceId]
    """The Arabic dance (0)."""
    SOLEN_DANCE_1: ClassVar[WholeBodyDanceId]
    """Solen dance number 1 (1)."""
    SOLEN_DANCE_2: ClassVar[WholeBodyDanceId]
    """Solen dance number 2 (2)."""
    SOLEN_DANCE_3: ClassVar[WholeBodyDanceId]
    """Solen dance number 3 (3)."""
    MOON_WALK: ClassVar[WholeBodyDanceId]
    """The moonwalk (4)."""
    BOXING_STYLE_KICK: ClassVar[WholeBodyDanceId]
    """A boxing-style kick (5)."""
    ROUNDHOUSE_KICK: ClassVar[WholeBodyDanceId]
    """A roundhouse kick (6)."""
    def __int__(self) -> int:
        """The member's number as it travels between module and robot: int(WholeBodyDanceId.MOON_WALK) is
        4.
        """
        ...
    def __eq__(self, other: object) -> bool:
        """True for a `WholeBodyDanceId` member with the same number; False for an int or any other object."""
        ...
    def __ne__(self, other: object) -> bool:
        """The negation of ==: True for anything but a `WholeBodyDanceId` member with the same number."""
        ...
    __hash__: ClassVar[None]  # type: ignore[assignment]

@final
class JointOrder:
    """The joint order a custom model's parameter lists follow, named after the simulators whose
    order it is.

    Field of `CustomModel`; sent as its number in `load_custom_trained_traj`.

    Members are class attributes; calling the class raises TypeError. int() gives the
    member's number as on the wire; == and != compare members of this enumeration only; members
    are not hashable.
    """
    MUJOCO: ClassVar[JointOrder]
    """Joints in MuJoCo's order (0)."""
    ISAAC_LAB: ClassVar[JointOrder]
    """Joints in Isaac Lab's order (1)."""
    def __int__(self) -> int:
        """The member's number as it travels between module and robot: int(JointOrder.ISAAC_LAB) is 1."""
        ...
    def __eq__(self, other: object) -> bool:
        """True for a `JointOrder` member with the same number; False for an int or any other object."""
        ...
    def __ne__(self, other: object) -> bool:
        """The negation of ==: True for anything but a `JointOrder` member with the same number."""
        ...
    __hash__: ClassVar[None]  # type: ignore[assignment]

@final
class BodyControl:
    """Which body controller is active, as `GetStatusResponse.current_body_control_enum` gives it.

    The simulator derives it from the mode (DAMPING, PREPARE, HUMANLIKE_GAIT or WBC_GAIT in
    WALKING, CUSTOM, SOCCER_GAIT) and shows GET_UP, PRONE_BODY, WHOLE_BODY_DANCE or SHOOT for
    3 s after the command that starts them.

    Members are class attributes; calling the class raises TypeError. int() gives the
    member's number as on the wire; == and != compare members of this enumeration only; members
    are not hashable.
    """
    UNKNOWN: ClassVar[BodyControl]
    """Controller not known (0)."""
    DAMPING: ClassVar[BodyControl]
    """The damping controller (1), in DAMPING mode."""
    PREPARE: ClassVar[BodyControl]
    """The prepare (standing) controller (2), in PREPARE mode."""
    HUMANLIKE_GAIT: ClassVar[BodyControl]
    """The humanlike walking gait (3), in WALKING mode."""
    PRONE_BODY: ClassVar[BodyControl]
    """Lying down (4), after `lie_down`."""
    SOCCER_GAIT: ClassVar[BodyControl]
    """The soccer gait (5), in SOCCER mode."""
    CUSTOM: ClassVar[BodyControl]
    """A custom controller (6), in CUSTOM mode."""
    GET_UP: ClassVar[BodyControl]
    """Getting up (7), after `get_up` or `get_up_with_mode`."""
    WHOLE_BODY_DANCE: ClassVar[BodyControl]
    """A whole-body dance (8), after `whole_body_dance`."""
    SHOOT: ClassVar[BodyControl]
    """Shooting a ball (9), after `shoot`."""
    INSIDE_FOOT: ClassVar[BodyControl]
    """An inside-foot kick (10). The simulator never reports it."""
    GOALIE: ClassVar[BodyControl]
    """The goalkeeper controller (11). The simulator never reports it."""
    WBC_GAIT: ClassVar[BodyControl]
    """The whole-body-control gait (12), in WALKING mode after `enter_wbc_gait`."""
    def __int__(self) -> int:
        """The member's number as it travels between module and robot: int(BodyControl.WBC_GAIT) is 12."""
        ...
    def __eq__(self, other: object) -> bool:
        """True for a `BodyControl` member with the same number; False for an int or any other object."""
        ...
    def __ne__(self, other: object) -> bool:
        """The negation of ==: True for anything but a `BodyControl` member with the same number."""
        ...
    __hash__: ClassVar[None]  # type: ignore[assignment]

@final
class Action:
    """An action the robot is performing, as `GetStatusResponse.current_actions_enum` lists them.

    The list can hold several at once. The simulator lists gestures and dances for 3 s after their
    command, and ZERO_TORQUE_DRAG and RECORD_TRAJ for as long as they are switched on.

    Members are class attributes; calling the class raises TypeError. int() gives the
    member's number as on the wire; == and != compare members of this enumeration only; members
    are not hashable.
    """
    UNKNOWN: ClassVar[Action]
    """Action not known (0)."""
    HAND_SHAKE: ClassVar[Action]
    """A handshake (1), after `handshake`."""
    HAND_WAVE: ClassVar[Action]
    """A hand wave (2), after `wave_hand`."""
    HAND_CONTROL: ClassVar[Action]
    """An end-effector move (3), after the `move_hand_end_effector` forms or `move_dual_hand_end_effector`."""
    DANCE_NEW_YEAR: ClassVar[Action]
    """The New Year dance (4), `DanceId.NEW_YEAR`."""
    DANCE_NEZHA: ClassVar[Action]
    """The Nezha dance (5), `DanceId.NEZHA`."""
    DANCE_TOWARDS_FUTURE: ClassVar[Action]
    """The Towards Future dance (6), `DanceId.TOWARDS_FUTURE`."""
    GESTURE_DABBING: ClassVar[Action]
    """The dabbing gesture (7), `DanceId.DABBING_GESTURE`."""
    GESTURE_ULTRAMAN: ClassVar[Action]
    """The Ultraman gesture (8), `DanceId.ULTRAMAN_GESTURE`."""
    GESTURE_RESPECT: ClassVar[Action]
    """The respect gesture (9), `DanceId.RESPECT_GESTURE`."""
    GESTURE_CHEER: ClassVar[Action]
    """The cheering gesture (10), `DanceId.CHEERING_GESTURE`."""
    GESTURE_LUCKY_CAT: ClassVar[Action]
    """The lucky-cat gesture (11), `DanceId.LUCKY_CAT_GESTURE`."""
    GESTURE_BOXING: ClassVar[Action]
    """A boxing gesture (12). No `DanceId` starts it; the simulator never reports it."""
    ZERO_TORQUE_DRAG: ClassVar[Action]
    """Zero-torque drag (13): on while `zero_torque_drag(True)` is in force."""
    RECORD_TRAJ: ClassVar[Action]
    """Recording a trajectory (14): on while `record_trajectory(True)` is in force."""
    RUN_RECORDED_TRAJ: ClassVar[Action]
    """Replaying a recorded trajectory (15), after `replay_trajectory`."""
    def __int__(self) -> int:
        """The member's number as it travels between module and robot: int(Action.HAND_WAVE) is 2."""
        ...
    def __eq__(self, other: object) -> bool:
        """True for a `Action` member with the same number; False for an int or any other object."""
        ...
    def __ne__(self, other: object) -> bool:
        """The negation of ==: True for anything but a `Action` member with the same number."""
        ...
    __hash__: ClassVar[None]  # type: ignore[assignment]

# Value classes: each holds a copy of its fields; properties return new objects.

@final
class GripperCommand:
    """A one-way gripper command, sent with `TarselClient.publish_gripper_command`.

    Published on "rt/gripper_control" without an answer: the robot neither confirms nor
    refuses it. In POSITION mode `motion_param` is sent as the target position (force 0), in
    FORCE mode as the force (position 0). Ranges and units of position, force and speed are
    the gripper's: `open` uses position 0, `close` position 1000, `grasp` a force of 50 to
    1000, all with speed 500. Read-only.
    """
    def __init__(self, hand: Hand, mode: GripperMode, motion_param: int, speed: int | None) -> None:
        """Builds a command from its fields; nothing is sent.

        Args:
            hand: Which gripper, `Hand.LEFT` or `Hand.RIGHT`.
            mode: Whether `motion_param` is a position or a force (`GripperMode`).
            motion_param: Target position or force, by `mode`; 0 to 65535, sent as is.
            speed: Motion speed, 0 to 65535, sent as is; None means 500.

        Raises:
            TypeError: An argument of the wrong type, e.g. an int for `hand` ("argument 'hand':
                'int' object cannot be converted to 'Hand'") or a `GripperControlMode` for `mode`.
            OverflowError: `motion_param` or `speed` outside 0 to 65535 ("out of range integral
                type conversion attempted").
        """
        ...
    @property
    def hand(self) -> Hand:
        """Which gripper the command is for."""
        ...
    @property
    def mode(self) -> GripperMode:
        """Whether `motion_param` is a position or a force."""
        ...
    @property
    def motion_param(self) -> int:
        """Target position or force, by `mode` (0 to 65535; unit the gripper's)."""
        ...
    @property
    def speed(self) -> int:
        """Motion speed (0 to 65535; unit the gripper's); 500 when built with None."""
        ...
    @staticmethod
    def open(hand: Hand) -> GripperCommand:
        """A command that opens the gripper: POSITION mode, position 0, speed 500.

        Args:
            hand: Which gripper.

        Returns:
            A new command; nothing is sent until `publish_gripper_command`.

        Raises:
            TypeError: `hand` is not a `Hand` member.
        """
        ...
    @staticmethod
    def close(hand: Hand) -> GripperCommand:
        """A command that closes the gripper: POSITION mode, position 1000, speed 500.

        Args:
            hand: Which gripper.

        Returns:
            A new command; nothing is sent until `publish_gripper_command`.

        Raises:
            TypeError: `hand` is not a `Hand` member.
        """
        ...
    @staticmethod
    def grasp(hand: Hand, force: int) -> GripperCommand:
        """A command that grips with a force: FORCE mode, speed 500.

        Args:
            hand: Which gripper.
            force: Grip force, clamped to 50 to 1000 (10 becomes 50, 5000 becomes 1000); unit
                the gripper's.

        Returns:
            A new command; nothing is sent until `publish_gripper_command`.

        Raises:
            TypeError: `hand` is not a `Hand` member or `force` is not an int.
            OverflowError: `force` outside 0 to 65535, e.g. -1, before clamping.
        """
        ...

@final
class Position:
    """A point or offset: x, y, z.

    Used in `Posture` (end-effector targets) and in `Transform` (answer of
    `get_frame_transform`). Each coordinate is a 32-bit float; units and axes are the robot's.
    The simulator answers in metres, x forward, y left, z up. Fields can be assigned.
    """
    def __init__(self, x: float, y: float, z: float) -> None:
        """Builds a position; nothing is checked beyond the conversion.

        Args:
            x: First coordinate (metres in the simulator).
            y: Second coordinate (metres in the simulator).
            z: Third coordinate (metres in the simulator).

        Each is any real number (int, float, bool), rounded to the nearest 32-bit float;
        magnitudes beyond the 32-bit range become infinities.

        Raises:
            TypeError: A coordinate that is not a real number ("argument 'x': must be real
                number, not str").
        """
        ...
    @property
    def x(self) -> float:
        """The x coordinate (forward in the simulator; metres there).

        Stored as a 32-bit float, so 0.1 reads back as 0.10000000149011612.
        """
        ...
    @x.setter
    def x(self, value: float) -> None: ...
    @property
    def y(self) -> float:
        """The y coordinate (left in the simulator; metres there).

        Stored as a 32-bit float, so 0.1 reads back as 0.10000000149011612.
        """
        ...
    @y.setter
    def y(self, value: float) -> None: ...
    @property
    def z(self) -> float:
        """The z coordinate (up in the simulator; metres there).

        Stored as a 32-bit float, so 0.1 reads back as 0.10000000149011612.
        """
        ...
    @z.setter
    def z(self, value: float) -> None: ...

@final
class Orientation:
    """An orientation as roll, pitch and yaw angles.

    Used in `Posture`, the target of end-effector moves. Each angle is a 32-bit float, sent
    as is; the unit and rotation order are the robot's (the simulator accepts any number and
    does not interpret postures). Fields can be assigned.
    """
    def __init__(self, roll: float, pitch: float, yaw: float) -> None:
        """Builds an orientation; nothing is checked beyond the conversion.

        Args:
            roll: Rotation about the forward axis; unit the robot's.
            pitch: Rotation about the sideways axis; unit the robot's.
            yaw: Rotation about the vertical axis; unit the robot's.

        Each is any real number, rounded to the nearest 32-bit float.

        Raises:
            TypeError: An angle that is not a real number ("argument 'roll': must be real
                number, not str").
        """
        ...
    @property
    def roll(self) -> float:
        """Rotation about the forward axis; unit the robot's.

        Stored as a 32-bit float, so 0.1 reads back as 0.10000000149011612.
        """
        ...
    @roll.setter
    def roll(self, value: float) -> None: ...
    @property
    def pitch(self) -> float:
        """Rotation about the sideways axis; unit the robot's.

        Stored as a 32-bit float, so 0.1 reads back as 0.10000000149011612.
        """
        ...
    @pitch.setter
    def pitch(self, value: float) -> None: ...
    @property
    def yaw(self) -> float:
        """Rotation about the vertical axis; unit the robot's.

        Stored as a 32-bit float, so 0.1 reads back as 0.10000000149011612.
        """
        ...
    @yaw.setter
    def yaw(self, value: float) -> None: ...

@final
class Posture:
    """A hand target: a `Position` and an `Orientation`.

    Argument of the `move_hand_end_effector` forms and `move_dual_hand_end_effector`. The
    posture holds copies: reading `position` gives a new `Position` each time, so changing
    it does not change the posture; assign a whole `Position` or `Orientation` instead.
    """
    def __init__(self, position: Position, orientation: Orientation) -> None:
        """Builds a posture from copies of its parts.

        Args:
            position: Where the hand should be.
            orientation: How the hand should be turned.

        Raises:
            TypeError: An argument of another class ("argument 'position': 'Orientation' object
                cannot be converted to 'Position'").
        """
        ...
    @property
    def position(self) -> Position:
        """A copy of the target position; assign a `Position` to change it."""
        ...
    @position.setter
    def position(self, value: Position) -> None: ...
    @property
    def orientation(self) -> Orientation:
        """A copy of the target orientation; assign an `Orientation` to change it."""
        ...
    @orientation.setter
    def orientation(self, value: Orientation) -> None: ...

@final
class Quaternion:
    """A rotation as a quaternion: the vector components x, y, z, then the scalar w.

    Used in `Transform`. Each component is a 32-bit float; the identity is (0, 0, 0, 1).
    Read-only.
    """
    def __init__(self, x: float, y: float, z: float, w: float) -> None:
        """Builds a quaternion; it is not normalised or checked.

        Args:
            x: The vector's x component.
            y: The vector's y component.
            z: The vector's z component.
            w: The scalar component.

        Each is any real number, rounded to the nearest 32-bit float.

        Raises:
            TypeError: A component that is not a real number.
        """
        ...
    @property
    def x(self) -> float:
        """The vector's x component. A 32-bit float."""
        ...
    @property
    def y(self) -> float:
        """The vector's y component. A 32-bit float."""
        ...
    @property
    def z(self) -> float:
        """The vector's z component. A 32-bit float."""
        ...
    @property
    def w(self) -> float:
        """The scalar component; 1 for no rotation. A 32-bit float."""
        ...

@final
class Transform:
    """Where one frame is relative to another: a `Position` and a `Quaternion`.

    What `TarselClient.get_frame_transform(src, dst)` returns. In the simulator it is the pose
    of `dst` in `src`'s frame, in metres: `get_frame_transform(Frame.BODY, Frame.HEAD)` gives
    position (0, 0, 0.45) with the identity rotation. Read-only.
    """
    def __init__(self, position: Position, orientation: Quaternion) -> None:
        """Builds a transform from copies of its parts.

        Args:
            position: The translation.
            orientation: The rotation.

        Raises:
            TypeError: An argument of another class ("argument 'orientation': 'Orientation'
                object cannot be converted to 'Quaternion'").
        """
        ...
    @property
    def position(self) -> Position:
        """A copy of the translation (metres in the simulator)."""
        ...
    @property
    def orientation(self) -> Quaternion:
        """A copy of the rotation."""
        ...

@final
class GripperMotionParameter:
    """Target of `TarselClient.control_gripper`: position, force and speed.

    Which of position and force counts is chosen by the `GripperControlMode` passed with it.
    The numbers are sent as is; their ranges and units are the gripper's. Read-only.
    """
    def __init__(self, position: int, force: int, speed: int) -> None:
        """Builds the parameter; nothing is checked beyond the conversion.

        Args:
            position: Target position; unit the gripper's.
            force: Grip force; unit the gripper's.
            speed: Motion speed; unit the gripper's.

        Each is an int from -2147483648 to 2147483647.

        Raises:
            TypeError: A value that is not an int, e.g. a float ("argument 'position': 'float'
                object cannot be interpreted as an integer").
            OverflowError: A value outside 32 bits ("out of range integral type conversion
                attempted").
        """
        ...
    @property
    def position(self) -> int:
        """Target position (signed 32-bit; unit the gripper's)."""
        ...
    @property
    def force(self) -> int:
        """Grip force (signed 32-bit; unit the gripper's)."""
        ...
    @property
    def speed(self) -> int:
        """Motion speed (signed 32-bit; unit the gripper's)."""
        ...

@final
class DexterousFingerParameter:
    """One finger's target for `TarselClient.control_dexterous_hand`.

    A list of these, one per finger, is sent as is; which `seq` names which finger, and the
    ranges and units of angle, force and speed, are the hand's (`TarselHandType`). Read-only.
    """
    def __init__(self, seq: int, angle: int, force: int, speed: int) -> None:
        """Builds the parameter; nothing is checked beyond the conversion.

        Args:
            seq: The finger's number; numbering the hand's.
            angle: Target angle; unit the hand's.
            force: Force; unit the hand's.
            speed: Speed; unit the hand's.

        Each is an int from -2147483648 to 2147483647.

        Raises:
            TypeError: A value that is not an int.
            OverflowError: A value outside 32 bits ("out of range integral type conversion
                attempted").
        """
        ...
    @property
    def seq(self) -> int:
        """The finger's number (signed 32-bit); numbering the hand's."""
        ...
    @property
    def angle(self) -> int:
        """Target angle (signed 32-bit); unit the hand's."""
        ...
    @property
    def force(self) -> int:
        """Force (signed 32-bit); unit the hand's."""
        ...
    @property
    def speed(self) -> int:
        """Speed (signed 32-bit); unit the hand's."""
        ...

@final
class CustomModelParams:
    """Control parameters of a custom model: action scales and joint gains.

    Used in `CustomModel`. Lists of 64-bit floats, one entry per joint in the model's
    `JointOrder`; their lengths are not checked here, the robot judges them. Read-only.
    """
    def __init__(self, action_scale: Sequence[float], kp: Sequence[float], kd: Sequence[float]) -> None:
        """Builds the parameters from copies of the sequences.

        Args:
            action_scale: Action scale of each joint.
            kp: Proportional gain of each joint.
            kd: Derivative gain of each joint.

        Each is a list or tuple (not a str) of real numbers; ints become floats.

        Raises:
            TypeError: A str or a non-sequence ("argument 'kp': a str is not accepted as a
                sequence"), or an element that is not a real number.
        """
        ...
    @property
    def action_scale(self) -> list[float]:
        """A new list of the action scales, one per joint; unit the robot's."""
        ...
    @property
    def kp(self) -> list[float]:
        """A new list of the proportional gains, one per joint; unit the robot's."""
        ...
    @property
    def kd(self) -> list[float]:
        """A new list of the derivative gains, one per joint; unit the robot's."""
        ...

@final
class CustomModel:
    """A trained model on the robot: its file, control parameters and joint order.

    Used in `CustomTrainedTraj`. The file path names a file on the robot's computer; the
    module does not read or check it. Read-only.
    """
    def __init__(self, file_path: str, params: Sequence[CustomModelParams], joint_order: JointOrder) -> None:
        """Builds the model description from copies of its parts.

        Args:
            file_path: Path of the model file on the robot's computer.
            params: Control parameters, a list or tuple of `CustomModelParams`.
            joint_order: The joint order the parameters follow.

        Raises:
            TypeError: An argument of the wrong type, e.g. an int in `params` ("argument
                'params': 'int' object cannot be converted to 'CustomModelParams'").
        """
        ...
    @property
    def file_path(self) -> str:
        """Path of the model file on the robot's computer."""
        ...
    @property
    def params(self) -> list[CustomModelParams]:
        """A new list of copies of the control parameters."""
        ...
    @property
    def joint_order(self) -> JointOrder:
        """The joint order the parameter lists follow."""
        ...

@final
class CustomTrainedTraj:
    """A trained trajectory with the model that plays it.

    Argument of `TarselClient.load_custom_trained_traj`, which answers with the trajectory's
    id. Both paths name files on the robot's computer; the simulator refuses a trajectory path
    longer than 4096 bytes with status 400. Read-only.
    """
    def __init__(self, traj_file_path: str, model: CustomModel) -> None:
        """Builds the trajectory description from a copy of the model.

        Args:
            traj_file_path: Path of the trajectory file on the robot's computer.
            model: The model that plays it.

        Raises:
            TypeError: An argument of the wrong type ("argument 'model': 'int' object cannot be
                converted to 'CustomModel'").
        """
        ...
    @property
    def traj_file_path(self) -> str:
        """Path of the trajectory file on the robot's computer."""
        ...
    @property
    def model(self) -> CustomModel:
        """A copy of the model that plays the trajectory."""
        ...

@final
class GetModeResponse:
    """The robot's answer to `TarselClient.get_mode`.

    Holds the mode number as received, even one that names no `RobotMode`; `mode_enum`
    converts it. Read-only.
    """
    def __init__(self, mode: int) -> None:
        """Builds an answer, e.g. for tests; the robot's answers come from `get_mode`.

        Args:
            mode: The mode number, a signed 32-bit int (not a `RobotMode` member); any value is
                kept.

        Raises:
            TypeError: `mode` is not an int, e.g. a `RobotMode` member ("argument 'mode':
                'tarsel_sdk_bindings.RobotMode' object cannot be interpreted as an integer").
            OverflowError: `mode` outside 32 bits ("out of range integral type conversion
                attempted").
        """
        ...
    @property
    def mode(self) -> int:
        """The mode number as the robot sent it (`RobotMode` values are -1 to 4)."""
        ...
    def mode_enum(self) -> RobotMode | None:
        """The mode as a `RobotMode` member.

        Returns:
            The member whose number is `mode`, or None when `mode` is outside -1 to 4.
        """
        ...

@final
class GetStatusResponse:
    """The robot's answer to `TarselClient.get_status`: mode, body controller and actions.

    Holds the numbers as received, unknown ones included; the `*_enum` methods convert them.
    Read-only.
    """
    def __init__(self, current_mode: int, current_body_control: int, current_actions: Sequence[int]) -> None:
        """Builds an answer, e.g. for tests; the robot's answers come from `get_status`.

        Args:
            current_mode: The `RobotMode` number, a signed 32-bit int; any value is kept.
            current_body_control: The `BodyControl` number, a signed 32-bit int.
            current_actions: `Action` numbers, a list or tuple of signed 32-bit ints.

        Raises:
            TypeError: A value that is not an int (enumeration members included) or a
                `current_actions` that is a str or not a sequence.
            OverflowError: A number outside 32 bits.
        """
        ...
    @property
    def current_mode(self) -> int:
        """The mode number as the robot sent it (`RobotMode` values are -1 to 4)."""
        ...
    @property
    def current_body_control(self) -> int:
        """The body-controller number as sent (`BodyControl` values are 0 to 12)."""
        ...
    @property
    def current_actions(self) -> list[int]:
        """A new list of the action numbers as sent, in order (`Action` values are 0 to 15)."""
        ...
    def current_mode_enum(self) -> RobotMode | None:
        """The mode as a `RobotMode` member.

        Returns:
            The member whose number is `current_mode`, or None when it is outside -1 to 4.
        """
        ...
    def current_body_control_enum(self) -> BodyControl | None:
        """The body controller as a `BodyControl` member.

        Returns:
            The member whose number is `current_body_control`, or None when it is outside 0 to
            12.
        """
        ...
    def current_actions_enum(self) -> list[Action]:
        """The actions as `Action` members.

        Returns:
            A new list with one member per value of `current_actions` from 0 to 15, in order;
            other values are left out: [2, -1, 16, 15, 2] gives [HAND_WAVE, RUN_RECORDED_TRAJ,
            HAND_WAVE].
        """
        ...

@final
class GetRobotInfoResponse:
    """The robot's answer to `TarselClient.get_robot_info`: who the robot is.

    All fields are the robot's own text, kept as received; the simulator answers name
    "tarsel-sim", version "sim-0.1.0", serial number "SIM-0001". Read-only.
    """
    def __init__(self, name: str, nickname: str, version: str, model: str, serial_number: str) -> None:
        """Builds an answer, e.g. for tests; the robot's answers come from `get_robot_info`.

        Args:
            name: The robot's name.
            nickname: The robot's nickname.
            version: The robot's version text.
            model: The robot's model.
            serial_number: The robot's serial number.

        Raises:
            TypeError: A value that is not a str.
        """
        ...
    @property
    def name(self) -> str:
        """The robot's name, e.g. "tarsel-sim" from the simulator."""
        ...
    @property
    def nickname(self) -> str:
        """The robot's nickname, e.g. "simulated robot" from the simulator."""
        ...
    @property
    def version(self) -> str:
        """The robot's version text, e.g. "sim-0.1.0" from the simulator."""
        ...
    @property
    def model(self) -> str:
        """The robot's model name, e.g. "TARSEL-SIM" from the simulator."""
        ...
    @property
    def serial_number(self) -> str:
        """The robot's serial number, e.g. "SIM-0001" from the simulator."""
        ...

@final
class LoadCustomTrainedTrajResponse:
    """The robot's answer to `TarselClient.load_custom_trained_traj`.

    Its `tid` is what `activate_custom_trained_traj` and `unload_custom_trained_traj` take.
    Read-only.
    """
    def __init__(self, tid: str) -> None:
        """Builds an answer, e.g. for tests; the robot's answers come from `load_custom_trained_traj`.

        Args:
            tid: The trajectory id.

        Raises:
            TypeError: `tid` is not a str ("argument 'tid': 'int' object cannot be converted to
                'str'").
        """
        ...
    @property
    def tid(self) -> str:
        """The id the robot gave the loaded trajectory, e.g. "traj-1" from the simulator."""
        ...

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
    """Speech-synthesis settings of an AI chat, one part of a StartAiChatParameter.

    Immutable; every property read returns a copy. The values travel to the conversation
    service unchanged: which voices exist and what the ignore_bracket_text entries select are
    the robot's to decide (the simulator accepts any values).
    """

    def __init__(self, voice_type: str, ignore_bracket_text: Sequence[int]) -> None:
        """Build the settings; nothing is sent until AiClient.start_ai_chat.

        Args:
            voice_type: Name of the voice the chat speaks with; sent as is, an empty str too.
            ignore_bracket_text: Integers from -128 to 127, a list or tuple (not a str), may
                be empty; passed to the speech synthesis as given.

        Raises:
            TypeError: voice_type is not a str, or ignore_bracket_text is not a sequence of
                ints, e.g. "argument 'voice_type': 'int' object cannot be converted to 'str'".
            OverflowError: An ignore_bracket_text entry is outside -128 to 127 ("out of range
                integral type conversion attempted").
            ValueError: voice_type holds a lone surrogate (UnicodeEncodeError).
        """
        ...
    @property
    def voice_type(self) -> str:
        """Name of the voice the chat speaks with, as given to the constructor."""
        ...
    @property
    def ignore_bracket_text(self) -> list[int]:
        """The entries passed to the speech synthesis, each -128 to 127; a new list on every read."""
        ...

@final
class LlmConfig:
    """Language-model settings of an AI chat, one part of a StartAiChatParameter.

    Immutable. The three texts travel to the conversation service unchanged; which prompt
    names exist and how the texts are used are the robot's to decide (the simulator accepts
    any text, empty ones included).
    """

    def __init__(self, system_prompt: str, welcome_msg: str, prompt_name: str) -> None:
        """Build the settings; nothing is sent until AiClient.start_ai_chat.

        Args:
            system_prompt: Instructions for the language model, sent as is.
            welcome_msg: Welcome message of the chat, sent as is.
            prompt_name: Name of a prompt known to the robot, sent as is.

        Raises:
            TypeError: An argument is not a str, e.g. "argument 'prompt_name': 'int' object
                cannot be converted to 'str'".
            ValueError: A text holds a lone surrogate (UnicodeEncodeError).
        """
        ...
    @property
    def system_prompt(self) -> str:
        """Instructions for the language model, as given to the constructor."""
        ...
    @property
    def welcome_msg(self) -> str:
        """Welcome message of the chat, as given to the constructor."""
        ...
    @property
    def prompt_name(self) -> str:
        """Name of the robot's prompt to use, as given to the constructor."""
        ...

@final
class AsrConfig:
    """Speech-recognition settings of an AI chat, one part of a StartAiChatParameter.

    Immutable. The values travel to the conversation service unchanged; the unit of
    interrupt_speech_duration and how the keywords are matched are the robot's to decide.
    """

    def __init__(self, interrupt_speech_duration: int, interrupt_keywords: Sequence[str]) -> None:
        """Build the settings; nothing is sent until AiClient.start_ai_chat.

        Args:
            interrupt_speech_duration: Duration setting for interrupting by speech, a signed
                32-bit int (-2**31 to 2**31 - 1), negative values included, sent as is; its
                unit is the robot's to decide.
            interrupt_keywords: Keywords for interrupting, a list or tuple of str (not a
                single str), may be empty; sent in the given order.

        Raises:
            TypeError: interrupt_speech_duration is not an int (a float is refused), or
                interrupt_keywords is not a sequence of str, e.g. "argument
                'interrupt_keywords': a str is not accepted as a sequence".
            OverflowError: interrupt_speech_duration is outside the signed 32-bit range ("out
                of range integral type conversion attempted").
            ValueError: A keyword holds a lone surrogate (UnicodeEncodeError).
        """
        ...
    @property
    def interrupt_speech_duration(self) -> int:
        """Duration setting for interrupting by speech, signed 32-bit; unit as the robot defines it."""
        ...
    @property
    def interrupt_keywords(self) -> list[str]:
        """Keywords for interrupting, in the given order; a new list on every read."""
        ...

@final
class StartAiChatParameter:
    """Everything AiClient.start_ai_chat sends: interruption, recognition, model, voice, face tracking.

    Immutable. It stores copies of the three settings objects; each read of asr_config,
    llm_config or tts_config returns a new copy (two reads compare unequal, equality being
    identity).
    """

    def __init__(
        self,
        interrupt_mode: bool,
        asr_config: AsrConfig,
        llm_config: LlmConfig,
        tts_config: TtsConfig,
        enable_face_tracking: bool,
    ) -> None:
        """Build the chat settings; nothing is sent until AiClient.start_ai_chat.

        Args:
            interrupt_mode: Whether interruption is on during the chat; True or False
                (numpy booleans too). Its effect is the robot's to decide.
            asr_config: Speech-recognition settings, copied.
            llm_config: Language-model settings, copied.
            tts_config: Speech-synthesis settings, copied.
            enable_face_tracking: Whether face tracking is switched on with the chat; in the
                simulator True turns face tracking on, and stop_ai_chat leaves it on.

        Raises:
            TypeError: A flag is not a bool (an int is refused: "argument 'interrupt_mode':
                'int' object cannot be converted to 'bool'"), or a settings argument is of
                the wrong class.
        """
        ...
    @property
    def interrupt_mode(self) -> bool:
        """Whether interruption is on during the chat."""
        ...
    @property
    def asr_config(self) -> AsrConfig:
        """Speech-recognition settings; a new copy on every read."""
        ...
    @property
    def llm_config(self) -> LlmConfig:
        """Language-model settings; a new copy on every read."""
        ...
    @property
    def tts_config(self) -> TtsConfig:
        """Speech-synthesis settings; a new copy on every read."""
        ...
    @property
    def enable_face_tracking(self) -> bool:
        """Whether face tracking is switched on together with the chat."""
        ...

@final
class SpeakParameter:
    """The text AiClient.speak makes the robot say. Immutable."""

    def __init__(self, msg: str) -> None:
        """Build the parameter; nothing is sent until AiClient.speak.

        Args:
            msg: Text for the robot to say, sent as is (an empty str too; the robot decides
                whether it accepts it).

        Raises:
            TypeError: msg is not a str ("argument 'msg': 'int' object cannot be converted to
                'str'").
            ValueError: msg holds a lone surrogate (UnicodeEncodeError).
        """
        ...
    @property
    def msg(self) -> str:
        """Text for the robot to say, as given to the constructor."""
        ...

@final
class AiClient:
    """Client of the robot's conversation service: AI chat, speaking a text, face tracking.

    Each method sends one request on the service topic "rt/AiApiTopic" and blocks until the
    service answers, for at most 5 s after the request is written; the first call of a client
    first waits its start-up wait. The interpreter lock stays held during a call, so other
    Python threads wait. Every method returns None; a failed call leaves the client usable.
    The simulator refuses, with status 409, starting what already runs, stopping what does
    not run, and speak without a running chat.

    Example:
        ::

            ai = AiClient()
            chat = StartAiChatParameter(True, AsrConfig(0, []),
                                        LlmConfig("You are a guide.", "Hello!", ""),
                                        TtsConfig("", []), False)
            ai.start_ai_chat(chat)
            ai.speak(SpeakParameter("Welcome to the hall."))
            ai.stop_ai_chat()
    """

    def __init__(self, startup_wait_sec: float | None = None) -> None:
        """Create the client with a DDS participant of its own; nothing is sent yet.

        Args:
            startup_wait_sec: Seconds (int or float) to wait once, before this client's
                first request; None or omitted means 3 s, 0 means no wait. Must be finite,
                at least 0 and below 2**64.

        Raises:
            TypeError: startup_wait_sec is not a number ("argument 'startup_wait_sec': must be
                real number, not str").
            ValueError: startup_wait_sec is negative ("startup_wait_sec must be >= 0"), not
                finite, or 2**64 or more.
            TarselSdkError: The DDS entities could not be created ("DDS error: ...", e.g.
                "DDS error: Failed to initialize DDS: Fast DDS could not create a participant
                in domain 0 on 127.0.0.1").
        """
        ...
    def start_ai_chat(self, param: StartAiChatParameter) -> None:
        """Start an AI chat: speech recognition, language model and speech output together.

        The robot listens and answers with the given settings until stop_ai_chat; with
        param.enable_face_tracking True it also tracks faces. The call returns when the
        service acknowledges the start.

        Args:
            param: The chat settings, copied when the call starts.

        Raises:
            TypeError: param is not a StartAiChatParameter ("argument 'param': 'SpeakParameter'
                object cannot be converted to 'StartAiChatParameter'").
            TarselSdkError: Refused by the service ("RPC error: " and the refusal, such as
                "Request conflicts with current robot state: ..." or "Request failed with
                status N: ..."), no answer within 5 s ("RPC error: RPC request timed out after
                5s"), or a DDS failure ("DDS error: ..."). Seen from the simulator: "RPC error:
                Request conflicts with current robot state: AI chat is already running".
        """
        ...
    def stop_ai_chat(self) -> None:
        """Stop the running AI chat.

        The robot ends the conversation. In the simulator face tracking switched on by the
        chat stays on.

        Raises:
            TarselSdkError: Refused by the service ("RPC error: ..."), no answer within 5 s
                ("RPC error: RPC request timed out after 5s"), or a DDS failure ("DDS error:
                ..."). Seen from the simulator when no chat runs: "RPC error: Request conflicts
                with current robot state: AI chat is not running".
        """
        ...
    def speak(self, param: SpeakParameter) -> None:
        """Make the robot say a text.

        The call returns when the service acknowledges the request; whether that is before or
        after the speech ends is the robot's to decide. The simulator accepts it only while an
        AI chat runs.

        Args:
            param: The text to say, copied when the call starts.

        Raises:
            TypeError: param is not a SpeakParameter ("argument 'param': 'LuiTtsParameter'
                object cannot be converted to 'SpeakParameter'").
            TarselSdkError: Refused by the service ("RPC error: ..."), no answer within 5 s
                ("RPC error: RPC request timed out after 5s"), or a DDS failure ("DDS error:
                ..."). Seen from the simulator: "RPC error: Request conflicts with current
                robot state: speak needs a running AI chat".
        """
        ...
    def start_face_tracking(self) -> None:
        """Switch face tracking on, until stop_face_tracking.

        How the robot tracks faces is the robot's to decide.

        Raises:
            TarselSdkError: Refused by the service ("RPC error: ..."), no answer within 5 s
                ("RPC error: RPC request timed out after 5s"), or a DDS failure ("DDS error:
                ..."). Seen from the simulator: "RPC error: Request conflicts with current
                robot state: face tracking is already on".
        """
        ...
    def stop_face_tracking(self) -> None:
        """Switch face tracking off; in the simulator also when a chat switched it on.

        Raises:
            TarselSdkError: Refused by the service ("RPC error: ..."), no answer within 5 s
                ("RPC error: RPC request timed out after 5s"), or a DDS failure ("DDS error:
                ..."). Seen from the simulator: "RPC error: Request conflicts with current
                robot state: face tracking is not on".
        """
        ...

@final
class LuiTtsConfig:
    """Speech-output settings for LuiClient.start_tts. Immutable."""

    def __init__(self, voice_type: str) -> None:
        """Build the settings; nothing is sent until LuiClient.start_tts.

        Args:
            voice_type: Name of the voice to speak with, sent as is; which names exist is the
                robot's to decide (the simulator accepts any text).

        Raises:
            TypeError: voice_type is not a str ("argument 'voice_type': 'int' object cannot be
                converted to 'str'").
            ValueError: voice_type holds a lone surrogate (UnicodeEncodeError).
        """
        ...
    @property
    def voice_type(self) -> str:
        """Name of the voice to speak with, as given to the constructor."""
        ...

@final
class LuiTtsParameter:
    """A text for LuiClient.send_tts_text to speak. Immutable."""

    def __init__(self, text: str) -> None:
        """Build the parameter; nothing is sent until LuiClient.send_tts_text.

        Args:
            text: Text to speak, sent as is (an empty str too).

        Raises:
            TypeError: text is not a str ("argument 'text': 'int' object cannot be converted to
                'str'").
            ValueError: text holds a lone surrogate (UnicodeEncodeError).
        """
        ...
    @property
    def text(self) -> str:
        """Text to speak, as given to the constructor."""
        ...

@final
class LuiClient:
    """Client of the robot's speech service: speech recognition and speech output directly.

    Each method sends one request on the service topic "rt/LuiApiTopic" and blocks until the
    service answers, for at most 5 s after the request is written; the first call of a client
    first waits its start-up wait. The interpreter lock stays held during a call. Every method
    returns None; a failed call leaves the client usable. The simulator refuses, with status
    409, starting what already runs, stopping what does not run, and send_tts_text before
    start_tts.

    Example:
        ::

            speech = LuiClient()
            speech.start_tts(LuiTtsConfig(""))
            speech.send_tts_text(LuiTtsParameter("Hello."))
            speech.stop_tts()
    """

    def __init__(self, startup_wait_sec: float | None = None) -> None:
        """Create the client with a DDS participant of its own; nothing is sent yet.

        Args:
            startup_wait_sec: Seconds (int or float) to wait once, before this client's
                first request; None or omitted means 3 s, 0 means no wait. Must be finite,
                at least 0 and below 2**64.

        Raises:
            TypeError: startup_wait_sec is not a number ("argument 'startup_wait_sec': must be
                real number, not str").
            ValueError: startup_wait_sec is negative ("startup_wait_sec must be >= 0"), not
                finite, or 2**64 or more.
            TarselSdkError: The DDS entities could not be created ("DDS error: ...", e.g.
                "DDS error: Failed to initialize DDS: Fast DDS could not create a participant
                in domain 0 on 127.0.0.1").
        """
        ...
    def start_asr(self) -> None:
        """Switch the robot's speech recognition on, until stop_asr.

        Raises:
            TarselSdkError: Refused by the service ("RPC error: ..."), no answer within 5 s
                ("RPC error: RPC request timed out after 5s"), or a DDS failure ("DDS error:
                ..."). Seen from the simulator: "RPC error: Request conflicts with current
                robot state: speech recognition is already running".
        """
        ...
    def stop_asr(self) -> None:
        """Switch the robot's speech recognition off.

        Raises:
            TarselSdkError: Refused by the service ("RPC error: ..."), no answer within 5 s
                ("RPC error: RPC request timed out after 5s"), or a DDS failure ("DDS error:
                ..."). Seen from the simulator: "RPC error: Request conflicts with current
                robot state: speech recognition is not running".
        """
        ...
    def start_tts(self, config: LuiTtsConfig) -> None:
        """Switch speech output on with the given voice, so that send_tts_text can speak.

        Args:
            config: The voice settings, copied when the call starts.

        Raises:
            TypeError: config is not a LuiTtsConfig ("argument 'config': 'LuiTtsParameter'
                object cannot be converted to 'LuiTtsConfig'").
            TarselSdkError: Refused by the service ("RPC error: ..."), no answer within 5 s
                ("RPC error: RPC request timed out after 5s"), or a DDS failure ("DDS error:
                ..."). Seen from the simulator: "RPC error: Request conflicts with current
                robot state: speech synthesis is already running".
        """
        ...
    def stop_tts(self) -> None:
        """Switch speech output off.

        Raises:
            TarselSdkError: Refused by the service ("RPC error: ..."), no answer within 5 s
                ("RPC error: RPC request timed out after 5s"), or a DDS failure ("DDS error:
                ..."). Seen from the simulator: "RPC error: Request conflicts with current
                robot state: speech synthesis is not running".
        """
        ...
    def send_tts_text(self, param: LuiTtsParameter) -> None:
        """Make the robot speak a text with the voice chosen by start_tts.

        The call returns when the service acknowledges the text; whether that is before or
        after the speech ends is the robot's to decide. The simulator accepts it only after
        start_tts.

        Args:
            param: The text to speak, copied when the call starts.

        Raises:
            TypeError: param is not a LuiTtsParameter.
            TarselSdkError: Refused by the service ("RPC error: ..."), no answer within 5 s
                ("RPC error: RPC request timed out after 5s"), or a DDS failure ("DDS error:
                ..."). Seen from the simulator: "RPC error: Request conflicts with current
                robot state: send_tts_text needs speech synthesis started".
        """
        ...

@final
class LightControlClient:
    """Client of the robot's LED light service: set the lights' colour, end the light control.

    Each method sends one request on the service topic "rt/LightControlApiTopic" and blocks
    until the service answers, for at most 5 s after the request is written; the first call of
    a client first waits its start-up wait. The interpreter lock stays held during a call.
    Every method returns None; a failed call leaves the client usable.

    Example:
        ::

            light = LightControlClient()
            light.set_led_light_color(255, 0, 0)
            light.stop_led_light_control()
    """

    def __init__(self, startup_wait_sec: float | None = None) -> None:
        """Create the client with a DDS participant of its own; nothing is sent yet.

        Args:
            startup_wait_sec: Seconds (int or float) to wait once, before this client's
                first request; None or omitted means 3 s, 0 means no wait. Must be finite,
                at least 0 and below 2**64.

        Raises:
            TypeError: startup_wait_sec is not a number ("argument 'startup_wait_sec': must be
                real number, not str").
            ValueError: startup_wait_sec is negative ("startup_wait_sec must be >= 0"), not
                finite, or 2**64 or more.
            TarselSdkError: The DDS entities could not be created ("DDS error: ...", e.g.
                "DDS error: Failed to initialize DDS: Fast DDS could not create a participant
                in domain 0 on 127.0.0.1").
        """
        ...
    def set_led_light_color(self, r: int, g: int, b: int) -> None:
        """Light the robot's LEDs in one colour, given as red, green and blue intensities.

        Args:
            r: Red, an int from 0 to 255.
            g: Green, an int from 0 to 255.
            b: Blue, an int from 0 to 255.

        Raises:
            TypeError: A component is not an int, e.g. "argument 'b': 'float' object cannot be
                interpreted as an integer".
            OverflowError: A component is outside 0 to 255, e.g. 256 or -1 ("out of range
                integral type conversion attempted"); nothing is sent.
            TarselSdkError: Refused by the service ("RPC error: ..."), no answer within 5 s
                ("RPC error: RPC request timed out after 5s"), or a DDS failure ("DDS error:
                ..."). Seen from the simulator with an injected fault: "RPC error: Request
                rejected because it is too frequent: too fast".
        """
        ...
    def stop_led_light_control(self) -> None:
        """End the colour control of set_led_light_color.

        What the lights show afterwards is the robot's to decide. The simulator clears the
        colour and accepts the call also when no colour was set.

        Raises:
            TarselSdkError: Refused by the service ("RPC error: ..."), no answer within 5 s
                ("RPC error: RPC request timed out after 5s"), or a DDS failure ("DDS error:
                ..."). Seen with a silent service: "RPC error: RPC request timed out after 5s".
        """
        ...

@final
class DetectResults:
    """One object the vision service detects: its box, position, label, confidence and colour.

    The values are the service's, read unchanged; their units and ranges are the robot's to
    decide. repr gives the label (unescaped), confidence and box, e.g.
    "DetectResults(tag='cup', conf=0.71, bbox=(420, 300, 470, 370))". Properties return new
    copies; equality is identity.
    """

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
    ) -> None:
        """Build a detection by hand, for tests and replays; VisionClient makes these itself.

        Args:
            xmin: Minimum x of the box, a signed 64-bit int.
            ymin: Minimum y of the box, a signed 64-bit int.
            xmax: Maximum x of the box, a signed 64-bit int.
            ymax: Maximum y of the box, a signed 64-bit int. The four are stored as given; no
                order between them is checked.
            position: Numbers (list or tuple, not str) stored in single precision; values
                beyond it become infinities.
            tag: Label of the object, such as "person".
            conf: Confidence, stored in single precision (0.9 reads back as
                0.8999999761581421).
            rgb_mean: Colour values, a list or tuple of signed 32-bit ints.

        Raises:
            TypeError: An argument has the wrong type, e.g. a float for a box value ("argument
                'xmin': 'float' object cannot be interpreted as an integer").
            OverflowError: A box value is outside the signed 64-bit range ("Python int too
                large to convert to C long"), or an rgb_mean entry outside the signed 32-bit
                range ("out of range integral type conversion attempted").
            ValueError: tag holds a lone surrogate (UnicodeEncodeError).
        """
        ...
    @property
    def xmin(self) -> int:
        """Minimum x of the box around the object, as the service reports it (unit: the robot's)."""
        ...
    @property
    def ymin(self) -> int:
        """Minimum y of the box around the object, as the service reports it (unit: the robot's)."""
        ...
    @property
    def xmax(self) -> int:
        """Maximum x of the box around the object, as the service reports it (unit: the robot's)."""
        ...
    @property
    def ymax(self) -> int:
        """Maximum y of the box around the object, as the service reports it (unit: the robot's)."""
        ...
    @property
    def position(self) -> list[float]:
        """Position of the object as the service reports it (single-precision values widened).

        Its frame and unit are the robot's to decide; the simulator's default detections have
        three values. A new list on every read.
        """
        ...
    @property
    def tag(self) -> str:
        """Label of the object, such as "person" or "cup"."""
        ...
    @property
    def conf(self) -> float:
        """Detection confidence, a single-precision value widened (0.93 reads 0.9300000071525574)."""
        ...
    @property
    def rgb_mean(self) -> list[int]:
        """Mean colour values of the object as the service reports them, e.g. [96, 110, 140].

        Their range is the robot's to decide. A new list on every read.
        """
        ...

@final
class VisionClient:
    """Client of the robot's vision service: start and stop it, read the objects it detects.

    Each method sends one request on the service topic "rt/VisionApiTopic" and blocks until the
    service answers, for at most 5 s after the request is written; the first call of a client
    first waits its start-up wait. The interpreter lock stays held during a call. A failed call
    leaves the client usable. The simulator reports detections only while the service runs
    (an empty list otherwise); on the robot, the robot decides.

    Example:
        ::

            vision = VisionClient()
            vision.start_vision_service(True, True, False)
            for d in vision.get_detection_object():
                print(d.tag, d.conf, (d.xmin, d.ymin, d.xmax, d.ymax))
            vision.stop_vision_service()
    """

    def __init__(self, startup_wait_sec: float | None = None) -> None:
        """Create the client with a DDS participant of its own; nothing is sent yet.

        Args:
            startup_wait_sec: Seconds (int or float) to wait once, before this client's
                first request; None or omitted means 3 s, 0 means no wait. Must be finite,
                at least 0 and below 2**64.

        Raises:
            TypeError: startup_wait_sec is not a number ("argument 'startup_wait_sec': must be
                real number, not str").
            ValueError: startup_wait_sec is negative ("startup_wait_sec must be >= 0"), not
                finite, or 2**64 or more.
            TarselSdkError: The DDS entities could not be created ("DDS error: ...", e.g.
                "DDS error: Failed to initialize DDS: Fast DDS could not create a participant
                in domain 0 on 127.0.0.1").
        """
        ...
    def start_vision_service(self, enable_position: bool, enable_color: bool, enable_face_detection: bool) -> None:
        """Start the vision service with a choice of analyses.

        How each option changes the detections is the robot's to decide. The simulator also
        accepts a start while the service runs.

        Args:
            enable_position: Whether to measure the objects' positions; True or False.
            enable_color: Whether to measure the objects' colours; True or False.
            enable_face_detection: Whether to detect faces; True or False. For all three
                numpy booleans are accepted, ints are not.

        Raises:
            TypeError: An option is not a bool ("argument 'enable_position': 'int' object
                cannot be converted to 'bool'").
            TarselSdkError: Refused by the service ("RPC error: ..."), no answer within 5 s
                ("RPC error: RPC request timed out after 5s"), or a DDS failure ("DDS error:
                ..."). Seen from the simulator with an injected status 501: "RPC error: Server
                refused request: {}".
        """
        ...
    def stop_vision_service(self) -> None:
        """Stop the vision service.

        Raises:
            TarselSdkError: Refused by the service ("RPC error: ..."), no answer within 5 s
                ("RPC error: RPC request timed out after 5s"), or a DDS failure ("DDS error:
                ..."). Seen from the simulator: "RPC error: Request conflicts with current
                robot state: the vision service is not running".
        """
        ...
    def get_detection_object_with_ratio(self, focus_ratio: float) -> list[DetectResults]:
        """Ask the vision service for the objects it currently detects.

        Args:
            focus_ratio: A number sent to the service in single precision, without a range
                check; what it selects is the robot's to decide (the simulator ignores it).
                NaN, and values too large for single precision such as 1e40, are sent as null.

        Returns:
            A new list of new DetectResults in the order the service gave them; an empty list
            when it reports none.

        Raises:
            TypeError: focus_ratio is not a number ("argument 'focus_ratio': must be real
                number, not str").
            TarselSdkError: Refused by the service ("RPC error: ..."), no answer within 5 s
                ("RPC error: RPC request timed out after 5s"), an answer that is not JSON
                ("RPC error: Request failed with status 0: Failed to deserialize response
                body: ..."), a detection that cannot be read ("Serialization error: ..."), or
                a DDS failure ("DDS error: ..."). Seen with an injected answer: "Serialization
                error: missing field `ymin`".
        """
        ...
    def get_detection_object(self) -> list[DetectResults]:
        """Ask the vision service for the objects it currently detects, with focus_ratio 0.33.

        The same as get_detection_object_with_ratio(0.33).

        Returns:
            A new list of new DetectResults in the order the service gave them; an empty list
            when it reports none.

        Raises:
            TarselSdkError: Refused by the service ("RPC error: ..."), no answer within 5 s
                ("RPC error: RPC request timed out after 5s"), an answer that is not JSON
                ("RPC error: Request failed with status 0: Failed to deserialize response
                body: ..."), a detection that cannot be read ("Serialization error: ..."), or
                a DDS failure ("DDS error: ..."). Seen with an injected answer: "Serialization
                error: invalid type: floating point `1.5`, expected i64".
        """
        ...

@final
class CameraSetMode:
    """Camera modes Z2CameraClient.change_mode sends, numbered 0 to 3.

    Members only: calling the class raises TypeError. int() gives the number, == and !=
    compare members of this enumeration, ordering raises TypeError, members are not hashable;
    repr gives e.g. "CameraSetMode.CAMERA_MODE_NORMAL". What each mode does on the camera is
    the robot's to decide.
    """

    CAMERA_MODE_NORMAL: ClassVar[CameraSetMode]
    """Mode 0: the camera's normal mode."""
    CAMERA_MODE_HIGH_RESOLUTION: ClassVar[CameraSetMode]
    """Mode 1: the camera's high-resolution mode."""
    CAMERA_MODE_NORMAL_ENABLE: ClassVar[CameraSetMode]
    """Mode 2: the enabling variant of the normal mode (the simulator: status CAMERA_STATUS_NORMAL)."""
    CAMERA_MODE_HIGH_RESOLUTION_ENABLE: ClassVar[CameraSetMode]
    """Mode 3: the enabling variant of high resolution (the simulator: status HIGH_RESOLUTION)."""
    def __int__(self) -> int:
        """The mode number sent to the camera, 0 to 3."""
        ...
    def __eq__(self, other: object) -> bool:
        """True for a CameraSetMode with the same number; False for ints and other types."""
        ...
    def __ne__(self, other: object) -> bool:
        """False for a CameraSetMode with the same number; True for ints and other types."""
        ...
    __hash__: ClassVar[None]  # type: ignore[assignment]

@final
class CameraControlStatus:
    """Camera statuses, numbered 0 to 3, as Z2CameraGetStatusResponse.status_enum gives them.

    Members only: calling the class raises TypeError. int() gives the number, == and !=
    compare members of this enumeration, ordering raises TypeError, members are not hashable;
    repr gives e.g. "CameraControlStatus.CAMERA_STATUS_ERROR".
    """

    CAMERA_STATUS_NORMAL: ClassVar[CameraControlStatus]
    """Status 0: the camera is in its normal mode."""
    CAMERA_STATUS_HIGH_RESOLUTION: ClassVar[CameraControlStatus]
    """Status 1: the camera is in its high-resolution mode."""
    CAMERA_STATUS_ERROR: ClassVar[CameraControlStatus]
    """Status 2: the camera reports an error; the simulator never reports it."""
    CAMERA_STATUS_NULL: ClassVar[CameraControlStatus]
    """Status 3, named NULL; when the robot reports it is the robot's (the simulator never does)."""
    def __int__(self) -> int:
        """The status number, 0 to 3."""
        ...
    def __eq__(self, other: object) -> bool:
        """True for a CameraControlStatus with the same number; False for ints and other types."""
        ...
    def __ne__(self, other: object) -> bool:
        """False for a CameraControlStatus with the same number; True for ints and other types."""
        ...
    __hash__: ClassVar[None]  # type: ignore[assignment]

@final
class Z2CameraGetStatusResponse:
    """The camera's status as Z2CameraClient.get_status reads it.

    repr gives e.g. "Z2CameraGetStatusResponse(status=1)"; equality is identity.
    """

    def __init__(self, status: int) -> None:
        """Build an answer by hand, for tests; Z2CameraClient.get_status makes these itself.

        Args:
            status: Status number, a signed 32-bit int stored as given (no check against 0 to 3).

        Raises:
            TypeError: status is not an int ("argument 'status': 'float' object cannot be
                interpreted as an integer").
            OverflowError: status is outside the signed 32-bit range ("out of range integral
                type conversion attempted").
        """
        ...
    @property
    def status(self) -> int:
        """Status number as received, signed 32-bit; 0 to 3 name a CameraControlStatus, others none."""
        ...
    def status_enum(self) -> CameraControlStatus | None:
        """The status as an enumeration member.

        Returns:
            A new CameraControlStatus equal to the member of that number for a status from 0
            to 3, or None for any other status.
        """
        ...

@final
class Z2CameraClient:
    """Client of the robot's head camera service: switch the camera's mode, read its status.

    Each method sends one request on the service topic "rt/Z2CameraControl" and blocks until
    the service answers, for at most 5 s after the request is written; the first call of a
    client first waits its start-up wait. The interpreter lock stays held during a call. A
    failed call leaves the client usable.

    Example:
        ::

            camera = Z2CameraClient()
            camera.change_mode(CameraSetMode.CAMERA_MODE_HIGH_RESOLUTION)
            print(camera.get_status().status_enum())
    """

    def __init__(self, startup_wait_sec: float | None = None) -> None:
        """Create the client with a DDS participant of its own; nothing is sent yet.

        Args:
            startup_wait_sec: Seconds (int or float) to wait once, before this client's
                first request; None or omitted means 3 s, 0 means no wait. Must be finite,
                at least 0 and below 2**64.

        Raises:
            TypeError: startup_wait_sec is not a number ("argument 'startup_wait_sec': must be
                real number, not str").
            ValueError: startup_wait_sec is negative ("startup_wait_sec must be >= 0"), not
                finite, or 2**64 or more.
            TarselSdkError: The DDS entities could not be created ("DDS error: ...", e.g.
                "DDS error: Failed to initialize DDS: Fast DDS could not create a participant
                in domain 0 on 127.0.0.1").
        """
        ...
    def change_mode(self, mode: CameraSetMode) -> None:
        """Switch the camera to a mode.

        The simulator accepts all four modes and afterwards reports CAMERA_STATUS_HIGH_RESOLUTION
        for modes 1 and 3 and CAMERA_STATUS_NORMAL for modes 0 and 2.

        Args:
            mode: A CameraSetMode member; its number is sent.

        Raises:
            TypeError: mode is not a CameraSetMode, a plain int included ("argument 'mode':
                'int' object cannot be converted to 'CameraSetMode'").
            TarselSdkError: Refused by the service ("RPC error: ..."), no answer within 5 s
                ("RPC error: RPC request timed out after 5s"), or a DDS failure ("DDS error:
                ..."). Seen from the simulator with an injected status 500: "RPC error:
                Internal server error: camera busy".
        """
        ...
    def get_status(self) -> Z2CameraGetStatusResponse:
        """Read the camera's current status.

        Returns:
            A new Z2CameraGetStatusResponse holding the status number received, which may lie
            outside 0 to 3. The simulator starts at CAMERA_STATUS_NORMAL.

        Raises:
            TarselSdkError: Refused by the service ("RPC error: ..."), no answer within 5 s
                ("RPC error: RPC request timed out after 5s"), an answer without an integer
                "status" ("RPC error: Request failed with status 0: Failed to deserialize
                response body: ..."), or a DDS failure ("DDS error: ..."). Seen with an
                injected answer {}: "RPC error: Request failed with status 0: Failed to
                deserialize response body: missing field `status`".
        """
        ...
