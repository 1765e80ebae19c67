"""The AI, speech, vision, LED and head camera clients, each against a scripted service process
(tests/cpp/scripted_peer.cpp) on its own topic, and the classes they take and return.
Only this file may use these five topics: a second service there would answer too."""
import operator
import re
from contextlib import ExitStack

import numpy
import pytest

import tarsel_sdk_bindings as tsb
from tarsel_sdk_bindings import (
    AiClient, AsrConfig, CameraControlStatus, CameraSetMode, DetectResults, LightControlClient,
    LlmConfig, LuiClient, LuiTtsConfig, LuiTtsParameter, SpeakParameter, StartAiChatParameter,
    TtsConfig, VisionClient, Z2CameraClient, Z2CameraGetStatusResponse)
from conftest import NAN, call, cases, plain, properties
from peer import Peer

PERSON = ('{"xmin":10,"ymin":20,"xmax":110,"ymax":220,"position":[0.5,-1.25,2],"tag":"person",'
          '"conf":0.9,"rgb_mean":[255,128,0],"extra":{"a":1}}')
CUP = '[-5,0,640,480,[],"cup",1,[]]'
BOTH = f"[{PERSON},{CUP}]"


def detection(xmin, ymin, xmax, ymax, position, tag, conf, rgb_mean):
    return "DetectResults", dict(xmin=xmin, ymin=ymin, xmax=xmax, ymax=ymax, position=position,
                                 tag=tag, conf=conf, rgb_mean=rgb_mean)


PERSON_READ = detection(10, 20, 110, 220, [0.5, -1.25, 2.0], "person", 0.8999999761581421,
                        [255, 128, 0])
CUP_READ = detection(-5, 0, 640, 480, [], "cup", 1.0, [])

# service -> (client class, topic, the peer's answers for the whole module)
SERVICES = {
    "ai": (AiClient, "rt/AiApiTopic", {}),
    "lui": (LuiClient, "rt/LuiApiTopic", {}),
    "vision": (VisionClient, "rt/VisionApiTopic", {"3002": {"body": BOTH}}),
    "light": (LightControlClient, "rt/LightControlApiTopic", {}),
    "camera": (Z2CameraClient, "rt/Z2CameraControl", {"5002": {"body": '{"status":1}'}}),
}


@pytest.fixture(scope="module")
def running(tmp_path_factory):
    directory = tmp_path_factory.mktemp("peers")
    with ExitStack() as stack:
        peers = {}
        for name, (_, topic, script) in SERVICES.items():
            peers[name] = Peer(topic, script, directory)
            stack.callback(peers[name].finish)
        for peer in peers.values():
            peer.wait_for("ready")
        # The first call of each pays the half-second wait; the peer seeing its client makes sure
        # it suffices.
        clients = {name: cls(startup_wait_sec=0.5) for name, (cls, _, _) in SERVICES.items()}
        for peer in peers.values():
            peer.wait_for("matched")
        yield {name: (peers[name], clients[name]) for name in SERVICES}


@pytest.fixture
def services(running):
    """The shared peers and clients with nothing left over from earlier tests."""
    for peer, _ in running.values():
        peer.drain()
    return running


class service_call(call):
    """One call of a service's client method, named after both (and the case, if several)."""

    def __init__(self, service, method, *args, case=None, **kwargs):
        super().__init__(method, *args, case=case, **kwargs)
        self.service = service
        self.id = f"{service}.{self.id}"

    def __call__(self, services):
        peer, client = services[self.service]
        return peer, super().__call__(client)


CHAT = StartAiChatParameter(True, AsrConfig(-5, []), LlmConfig("", "hi", "p"),
                            TtsConfig("v", [-128, 127]), False)
CHAT_JSON = ('{"interrupt_mode":true,"asr_config":{"interrupt_speech_duration":-5,'
             '"interrupt_keywords":[]},"llm_config":{"system_prompt":"","welcome_msg":"hi",'
             '"prompt_name":"p"},"tts_config":{"voice_type":"v","ignore_bracket_text":[-128,127]},'
             '"enable_face_tracking":false}')
ESCAPED_CHAT = StartAiChatParameter(False, AsrConfig(1200, ("stop", "wait")),
                                    LlmConfig('say "hi" \\ bye\n', "w", "n"),
                                    TtsConfig("zh_female", []), True)
ESCAPED_CHAT_JSON = (r'{"interrupt_mode":false,"asr_config":{"interrupt_speech_duration":1200,'
                     r'"interrupt_keywords":["stop","wait"]},"llm_config":{"system_prompt":'
                     r'"say \"hi\" \\ bye\n","welcome_msg":"w","prompt_name":"n"},"tts_config":'
                     r'{"voice_type":"zh_female","ignore_bracket_text":[]},'
                     r'"enable_face_tracking":true}')

# (call, api id, body as sent, the result as data)
OPERATIONS = [
    (service_call("ai", "start_ai_chat", CHAT), 2000, CHAT_JSON, None),
    (service_call("ai", "start_ai_chat", param=ESCAPED_CHAT, case="escaped"), 2000, ESCAPED_CHAT_JSON,
     None),
    (service_call("ai", "stop_ai_chat"), 2001, "", None),
    (service_call("ai", "speak", SpeakParameter('a "b"\t\\ c\nd \u00e9\u673a\x01')), 2002,
     r'{"msg":"a \"b\"\t\\ c\nd ' + '\u00e9\u673a' + r'\u0001"}', None),
    (service_call("ai", "start_face_tracking"), 2003, "", None),
    (service_call("ai", "stop_face_tracking"), 2004, "", None),
    (service_call("lui", "start_asr"), 1000, "", None),
    (service_call("lui", "stop_asr"), 1001, "", None),
    (service_call("lui", "start_tts", LuiTtsConfig("zh_male")), 1050, '{"voice_type":"zh_male"}', None),
    (service_call("lui", "stop_tts"), 1051, "", None),
    (service_call("lui", "send_tts_text", LuiTtsParameter("")), 1052, '{"text":""}', None),
    (service_call("vision", "start_vision_service", True, False, numpy.bool_(True)), 3000,
     '{"enable_position":true,"enable_color":false,"enable_face_detection":true}', None),
    (service_call("vision", "stop_vision_service"), 3001, "{}", None),
    (service_call("vision", "get_detection_object"), 3002, '{"focus_ratio":0.33}', [PERSON_READ, CUP_READ]),
    (service_call("vision", "get_detection_object_with_ratio", 0.1), 3002, '{"focus_ratio":0.1}',
     [PERSON_READ, CUP_READ]),
    (service_call("vision", "get_detection_object_with_ratio", focus_ratio=1, case="int"), 3002,
     '{"focus_ratio":1}', [PERSON_READ, CUP_READ]),
    (service_call("vision", "get_detection_object_with_ratio", NAN, case="nan"), 3002,
     '{"focus_ratio":null}', [PERSON_READ, CUP_READ]),
    (service_call("vision", "get_detection_object_with_ratio", 1e39, case="beyond-float32"), 3002,
     '{"focus_ratio":null}', [PERSON_READ, CUP_READ]),
    (service_call("light", "set_led_light_color", 255, 0, 128), 2000, '{"r":255,"g":0,"b":128}', None),
    (service_call("light", "set_led_light_color", b=0, g=1, r=numpy.uint8(2), case="keywords"), 2000,
     '{"r":2,"g":1,"b":0}', None),
    (service_call("light", "stop_led_light_control"), 2001, "", None),
    (service_call("camera", "change_mode", CameraSetMode.CAMERA_MODE_HIGH_RESOLUTION), 5001, '{"mode":1}',
     None),
    (service_call("camera", "change_mode", mode=CameraSetMode.CAMERA_MODE_NORMAL_ENABLE, case="enable"),
     5001, '{"mode":2}', None),
    (service_call("camera", "get_status"), 5002, "", ("Z2CameraGetStatusResponse", {"status": 1})),
]

# class -> {method: text signature}
METHODS = {
    AiClient: {"start_ai_chat": "($self, param)", "stop_ai_chat": "($self)",
               "speak": "($self, param)", "start_face_tracking": "($self)",
               "stop_face_tracking": "($self)"},
    LuiClient: {"start_asr": "($self)", "stop_asr": "($self)", "start_tts": "($self, config)",
                "stop_tts": "($self)", "send_tts_text": "($self, param)"},
    VisionClient: {"start_vision_service":
                   "($self, enable_position, enable_color, enable_face_detection)",
                   "stop_vision_service": "($self)",
                   "get_detection_object_with_ratio": "($self, focus_ratio)",
                   "get_detection_object": "($self)"},
    LightControlClient: {"set_led_light_color": "($self, r, g, b)",
                         "stop_led_light_control": "($self)"},
    Z2CameraClient: {"change_mode": "($self, mode)", "get_status": "($self)"},
}


@pytest.mark.parametrize("service", SERVICES)
def test_the_table_covers_every_method(service):
    cls = SERVICES[service][0]
    methods = {name: getattr(cls, name).__text_signature__
               for name in dir(cls) if not name.startswith("_")}
    assert methods == METHODS[cls]
    assert {row[0].method for row in OPERATIONS if row[0].service == service} == set(methods)


@pytest.mark.parametrize("operation,api_id,body,expected", cases(OPERATIONS))
def test_method_sends_its_request_and_returns_the_answer(services, operation, api_id, body,
                                                         expected):
    peer, result = operation(services)
    request = peer.next_request()
    assert (request["header"], request["body"]) == (f'{{"api_id":{api_id}}}', body)
    assert request["uuid"]
    assert plain(result) == expected


def test_detections_read_as_python_values(services):
    _, vision = services["vision"]
    person, cup = vision.get_detection_object()
    assert [type(getattr(person, name)) for name in properties(DetectResults)] == [
        int, int, int, int, list, str, float, list]
    assert [type(v) for v in person.position] == [float, float, float]
    assert [type(v) for v in person.rgb_mean] == [int, int, int]
    assert (person.conf, cup.conf) == (0.8999999761581421, 1.0)


@pytest.mark.parametrize("body,expected", [
    pytest.param(" \n", [], id="blank"),
    pytest.param("{}", [], id="empty-object"),
    pytest.param(f"[{CUP}]", [CUP_READ], id="array"),
    pytest.param(f'{{"objects":{BOTH},"x":1}}', [PERSON_READ, CUP_READ], id="objects-member"),
])
def test_detection_answer_shapes(services, body, expected):
    peer, vision = services["vision"]
    with peer.answering(3002, body=body):
        assert plain(vision.get_detection_object()) == expected


EMPTY_FIELDS = '"ymin":0,"xmax":0,"ymax":0,"position":[],"tag":"","conf":0,"rgb_mean":[]'


@pytest.mark.parametrize("body,message", [
    pytest.param('{"objects":null}', "invalid type: null, expected a sequence", id="null-objects"),
    pytest.param(f"[{PERSON},{{{EMPTY_FIELDS}}}]", "missing field `xmin`", id="missing-xmin"),
    pytest.param(f'[{{"xmin":10.5,{EMPTY_FIELDS}}}]',
                 "invalid type: floating point `10.5`, expected i64", id="fractional-xmin"),
])
def test_unreadable_detection_raises(services, body, message):
    peer, vision = services["vision"]
    with peer.answering(3002, body=body):
        with pytest.raises(tsb.TarselSdkError) as raised:
            vision.get_detection_object()
    assert raised.value.args == ("Serialization error: " + message,)


@pytest.mark.parametrize("body,status,member", [
    ('{"status":7}', 7, None),
    ('{"status":2}', 2, CameraControlStatus.CAMERA_STATUS_ERROR),
])
def test_camera_status_answer(services, body, status, member):
    peer, camera = services["camera"]
    with peer.answering(5002, body=body):
        answer = camera.get_status()
    assert type(answer) is Z2CameraGetStatusResponse
    assert answer.status == status
    assert answer.status_enum() == member


def test_blank_camera_status_raises(services):
    peer, camera = services["camera"]
    with peer.answering(5002, body=" "):
        with pytest.raises(tsb.TarselSdkError) as raised:
            camera.get_status()
    assert str(raised.value) == ("RPC error: Request failed with status 0: "
                                 "Failed to deserialize response body: missing field `status`")


# (call, exception, start of its message or None)
REFUSED = [
    (service_call("ai", "speak", LuiTtsParameter("x")), TypeError, "argument 'param': "),
    (service_call("camera", "change_mode", 1), TypeError, "argument 'mode': "),
    (service_call("camera", "change_mode", CameraControlStatus.CAMERA_STATUS_HIGH_RESOLUTION,
          case="other-enum"), TypeError, "argument 'mode': "),
    (service_call("light", "set_led_light_color", 256, 0, 0), OverflowError, None),
    (service_call("light", "set_led_light_color", -1, 0, 0, case="negative"), OverflowError, None),
    (service_call("vision", "start_vision_service", 1, True, True), TypeError,
     "argument 'enable_position': "),
]


@pytest.mark.parametrize("operation,error,start", cases(REFUSED))
def test_refused_argument_sends_nothing(services, operation, error, start):
    with pytest.raises(error) as raised:
        operation(services)
    if start is not None:
        assert str(raised.value).startswith(start)
    # Other processes may publish gripper commands; only requests matter here.
    services[operation.service][0].assert_nothing_sent(kinds=("request",))


CHAT_PARTS = (AsrConfig(3, ["x"]), LlmConfig("a", "b", "c"), TtsConfig("", []))

# name -> (text signature, arguments, fields as read back)
VALUE_CLASSES = {
    "AsrConfig": ("(interrupt_speech_duration, interrupt_keywords)", (-5, ("stop", "\u00e9")),
                  {"interrupt_speech_duration": -5, "interrupt_keywords": ["stop", "\u00e9"]}),
    "LlmConfig": ("(system_prompt, welcome_msg, prompt_name)", ("s", "", "p"),
                  {"system_prompt": "s", "welcome_msg": "", "prompt_name": "p"}),
    "TtsConfig": ("(voice_type, ignore_bracket_text)", ("v", [-128, 127]),
                  {"voice_type": "v", "ignore_bracket_text": [-128, 127]}),
    "StartAiChatParameter": (
        "(interrupt_mode, asr_config, llm_config, tts_config, enable_face_tracking)",
        (True, *CHAT_PARTS, numpy.bool_(False)),
        {"interrupt_mode": True, "asr_config": plain(CHAT_PARTS[0]),
         "llm_config": plain(CHAT_PARTS[1]), "tts_config": plain(CHAT_PARTS[2]),
         "enable_face_tracking": False}),
    "SpeakParameter": ("(msg)", ("hello",), {"msg": "hello"}),
    "LuiTtsConfig": ("(voice_type)", ("zh_male",), {"voice_type": "zh_male"}),
    "LuiTtsParameter": ("(text)", ("",), {"text": ""}),
    "DetectResults": ("(xmin, ymin, xmax, ymax, position, tag, conf, rgb_mean)",
                      (-2 ** 63, 0, 2 ** 63 - 1, 4, (0.1, 2), "cat", 0.9, [-1, 2 ** 31 - 1]),
                      detection(-2 ** 63, 0, 2 ** 63 - 1, 4, [0.10000000149011612, 2.0], "cat",
                                0.8999999761581421, [-1, 2 ** 31 - 1])[1]),
    "Z2CameraGetStatusResponse": ("(status)", (-7,), {"status": -7}),
}
PARAMETER_CLASSES = ["AsrConfig", "LlmConfig", "TtsConfig", "StartAiChatParameter",
                     "SpeakParameter", "LuiTtsConfig", "LuiTtsParameter"]


@pytest.mark.parametrize("name", VALUE_CLASSES)
def test_value_class_reads_back_its_arguments(name):
    signature, args, fields = VALUE_CLASSES[name]
    cls = getattr(tsb, name)
    assert cls.__text_signature__ == signature
    assert properties(cls) == list(fields)
    assert plain(cls(*args)) == (name, fields)
    assert plain(cls(**dict(zip(fields, args)))) == (name, fields)


@pytest.mark.parametrize("name", VALUE_CLASSES)
def test_value_class_is_read_only(name):
    _, args, fields = VALUE_CLASSES[name]
    obj = getattr(tsb, name)(*args)
    for prop in fields:
        with pytest.raises(AttributeError):
            setattr(obj, prop, getattr(obj, prop))
        with pytest.raises(AttributeError, match="^can't delete attribute$"):
            delattr(obj, prop)
    assert plain(obj) == (name, fields)


@pytest.mark.parametrize("name", PARAMETER_CLASSES)
def test_parameter_classes_have_the_default_repr(name):
    obj = getattr(tsb, name)(*VALUE_CLASSES[name][1])
    assert re.fullmatch(rf"<tarsel_sdk_bindings\.{name} object at 0x[0-9a-f]+>", repr(obj))
    assert str(obj) == repr(obj)


@pytest.mark.parametrize("make,error,start", [
    (lambda: AsrConfig(1, "stop"), TypeError, "argument 'interrupt_keywords': "),
    (lambda: AsrConfig(2 ** 31, []), OverflowError, None),
    (lambda: TtsConfig("v", [0, 128]), OverflowError, None),
    (lambda: TtsConfig("v", [-129]), OverflowError, None),
    (lambda: StartAiChatParameter(1, *CHAT_PARTS, False), TypeError, "argument 'interrupt_mode': "),
    (lambda: StartAiChatParameter(True, CHAT_PARTS[1], CHAT_PARTS[1], CHAT_PARTS[2], False),
     TypeError, "argument 'asr_config': "),
    (lambda: DetectResults(2 ** 63, 0, 0, 0, [], "", 0, []), OverflowError, None),
    (lambda: DetectResults(1.0, 0, 0, 0, [], "", 0, []), TypeError, "argument 'xmin': "),
    (lambda: Z2CameraGetStatusResponse(CameraControlStatus.CAMERA_STATUS_ERROR), TypeError,
     "argument 'status': "),
])
def test_value_class_refuses_an_argument(make, error, start):
    with pytest.raises(error) as raised:
        make()
    if start is not None:
        assert str(raised.value).startswith(start)


def test_nested_parameter_reads_are_fresh_copies():
    chat = StartAiChatParameter(True, *CHAT_PARTS, False)
    first, second = chat.asr_config, chat.asr_config
    assert first is not second and first is not CHAT_PARTS[0]
    assert plain(first) == plain(second) == plain(CHAT_PARTS[0])


@pytest.mark.parametrize("obj,text", [
    (DetectResults(1, 2, 3, 4, [0.5], "cat", 0.5, [1, 2, 3]),
     "DetectResults(tag='cat', conf=0.5, bbox=(1, 2, 3, 4))"),
    (DetectResults(-1, 0, 2 ** 40, 4, [], "cup", 1.0, []),
     "DetectResults(tag='cup', conf=1, bbox=(-1, 0, 1099511627776, 4))"),
    (DetectResults(0, 0, 0, 0, [], "it's", 0.25, []),
     "DetectResults(tag='it's', conf=0.25, bbox=(0, 0, 0, 0))"),
    (Z2CameraGetStatusResponse(7), "Z2CameraGetStatusResponse(status=7)"),
])
def test_answer_repr(obj, text):
    assert repr(obj) == str(obj) == text


@pytest.mark.parametrize("status,member", [
    (0, CameraControlStatus.CAMERA_STATUS_NORMAL),
    (2, CameraControlStatus.CAMERA_STATUS_ERROR),
    (3, CameraControlStatus.CAMERA_STATUS_NULL),
    (4, None),
    (7, None),
    (-1, None),
])
def test_status_enum(status, member):
    found = Z2CameraGetStatusResponse(status).status_enum()
    assert found == member
    if member is not None:
        assert type(found) is CameraControlStatus
        assert found is not member


CAMERA_ENUMS = {
    CameraSetMode: ["CAMERA_MODE_NORMAL", "CAMERA_MODE_HIGH_RESOLUTION",
                    "CAMERA_MODE_NORMAL_ENABLE", "CAMERA_MODE_HIGH_RESOLUTION_ENABLE"],
    CameraControlStatus: ["CAMERA_STATUS_NORMAL", "CAMERA_STATUS_HIGH_RESOLUTION",
                          "CAMERA_STATUS_ERROR", "CAMERA_STATUS_NULL"],
}


@pytest.mark.parametrize("cls", CAMERA_ENUMS, ids=lambda cls: cls.__name__)
def test_camera_enum_members(cls):
    names = [name for name in vars(cls) if name.isupper()]
    assert names == CAMERA_ENUMS[cls]
    assert [int(getattr(cls, name)) for name in names] == [0, 1, 2, 3]
    for name in names:
        member = getattr(cls, name)
        assert type(member) is cls
        assert repr(member) == str(member) == f"{cls.__name__}.{name}"
    with pytest.raises(TypeError):
        cls(0)


def test_camera_enum_members_are_not_numbers():
    normal = CameraSetMode.CAMERA_MODE_NORMAL
    assert (normal == 0) is False
    assert int(normal) == 0 and type(int(normal)) is int
    assert normal != CameraControlStatus.CAMERA_STATUS_NORMAL
    assert normal == CameraSetMode.CAMERA_MODE_NORMAL
    with pytest.raises(TypeError):
        hash(normal)
    for compare in (operator.lt, operator.ge):
        with pytest.raises(TypeError):
            compare(normal, CameraSetMode.CAMERA_MODE_HIGH_RESOLUTION)


def test_all_ends_with_the_service_classes():
    assert len(tsb.__all__) == 46
    assert tsb.__all__[30:] == [
        "TtsConfig", "LlmConfig", "AsrConfig", "StartAiChatParameter", "SpeakParameter",
        "AiClient", "LuiTtsConfig", "LuiTtsParameter", "LuiClient", "LightControlClient",
        "DetectResults", "VisionClient", "CameraSetMode", "CameraControlStatus",
        "Z2CameraGetStatusResponse", "Z2CameraClient"]


CLIENTS = [cls for cls, _, _ in SERVICES.values()]


# Last in the file: these clients join the topics only after the peers' clients were matched.
@pytest.mark.parametrize("cls", CLIENTS, ids=lambda cls: cls.__name__)
@pytest.mark.parametrize("wait", [None, 2, 2.5])
def test_client_constructor_takes_a_startup_wait(cls, wait):
    assert cls.__text_signature__ == "(startup_wait_sec=None)"
    assert type(cls(startup_wait_sec=wait)) is cls


@pytest.mark.parametrize("cls", CLIENTS, ids=lambda cls: cls.__name__)
@pytest.mark.parametrize("wait,error,message", [
    ("1", TypeError, "argument 'startup_wait_sec': must be real number, not str"),
    (-1, ValueError, "startup_wait_sec must be >= 0"),
])
def test_client_constructor_refuses_a_bad_startup_wait(cls, wait, error, message):
    with pytest.raises(error) as raised:
        cls(startup_wait_sec=wait)
    assert str(raised.value) == message
