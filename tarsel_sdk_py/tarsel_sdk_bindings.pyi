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
    def __init__(self, startup_wait_sec: float | None = None) -> None: ...
    def change_mode(self, mode: RobotMode) -> None: ...
    def get_mode(self) -> GetModeResponse: ...
    def get_status(self) -> GetStatusResponse: ...
    def get_robot_info(self) -> GetRobotInfoResponse: ...
    def move_robot(self, vx: float, vy: float, vyaw: float) -> None: ...
    def rotate_head(self, pitch: float, yaw: float) -> None: ...
    def wave_hand(self, action: HandAction) -> None: ...
    def rotate_head_with_direction(self, pitch_direction: int, yaw_direction: int) -> None: ...
    def lie_down(self) -> None: ...
    def get_up(self) -> None: ...
    def get_up_with_mode(self, mode: RobotMode) -> None: ...
    def shoot(self) -> None: ...
    def push_up(self) -> None: ...
    def move_hand_end_effector_with_aux(
        self, target_posture: Posture, aux_posture: Posture, time_millis: int, hand_index: Hand
    ) -> None: ...
    def move_hand_end_effector(self, target_posture: Posture, time_millis: int, hand_index: Hand) -> None: ...
    def move_hand_end_effector_v2(self, target_posture: Posture, time_millis: int, hand_index: Hand) -> None: ...
    def stop_hand_end_effector(self) -> None: ...
    def control_gripper(
        self, motion_param: GripperMotionParameter, mode: GripperControlMode, hand_index: Hand
    ) -> None: ...
    def get_frame_transform(self, src: Frame, dst: Frame) -> Transform: ...
    def switch_hand_end_effector_control_mode(self, switch_on: bool) -> None: ...
    def handshake(self, action: HandAction) -> None: ...
    def control_dexterous_hand(
        self, finger_params: Sequence[DexterousFingerParameter], hand_index: Hand, hand_type: TarselHandType
    ) -> None: ...
    def control_dexterous_hand_default(
        self, finger_params: Sequence[DexterousFingerParameter], hand_index: Hand
    ) -> None: ...
    def dance(self, dance_id: DanceId) -> None: ...
    def play_sound(self, sound_file_path: str) -> None: ...
    def stop_sound(self) -> None: ...
    def zero_torque_drag(self, active: bool) -> None: ...
    def record_trajectory(self, active: bool) -> None: ...
    def replay_trajectory(self, traj_file_path: str) -> None: ...
    def whole_body_dance(self, dance_id: WholeBodyDanceId) -> None: ...
    def upper_body_custom_control(self, start: bool) -> None: ...
    def reset_odometry(self) -> None: ...
    def load_custom_trained_traj(self, traj: CustomTrainedTraj) -> LoadCustomTrainedTrajResponse: ...
    def activate_custom_trained_traj(self, tid: str) -> None: ...
    def unload_custom_trained_traj(self, tid: str) -> None: ...
    def enter_wbc_gait(self) -> None: ...
    def exit_wbc_gait(self) -> None: ...
    def move_dual_hand_end_effector(
        self, left_target_posture: Posture, right_target_posture: Posture, time_millis: int
    ) -> None: ...
    def visual_kick(self, start: bool) -> None: ...
    def publish_gripper_command(self, command: GripperCommand) -> None: ...
    def publish_gripper(self, hand: Hand, mode: GripperMode, motion_param: int, speed: int | None) -> None: ...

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
