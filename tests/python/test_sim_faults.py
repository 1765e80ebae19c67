"""Faults injected into the simulator (--scenario, --fault) as the module's clients see them.
Like test_sim.py, the simulator runs only while this module's tests do."""
import json
import os
import re
import subprocess
import sys
import time

import pytest

import tarsel_sdk_bindings as t
from sim_process import SIM, running_sim

LOCO, LIGHT, CAMERA = "rt/LocoApiTopic", "rt/LightControlApiTopic", "rt/Z2CameraControl"
RATE_LIMIT = 3
SCENARIO = {"faults": [
    # Replaced by the --fault below, which must win.
    {"service": LOCO, "api_id": 2017, "status": 500, "body": "from the scenario"},
    {"service": LOCO, "api_id": 2018, "malformed_body": True},
    {"service": LOCO, "api_id": 2022, "rate_limit": RATE_LIMIT},
    {"service": LOCO, "api_id": 2031, "intermediate": 3},
    {"service": LIGHT, "api_id": 2001, "silent": True},
    {"service": CAMERA, "api_id": 5001, "wrong_uuid_first": True},
    {"service": CAMERA, "api_id": 5002, "delay_ms": 300},
]}
FAULT = 'rt/LocoApiTopic:2017:{"status":503,"body":"busy"}'


@pytest.fixture(scope="module")
def sim(tmp_path_factory):
    directory = tmp_path_factory.mktemp("sim_faults")
    scenario = directory / "scenario.json"
    scenario.write_text(json.dumps(SCENARIO))
    log = directory / "requests.jsonl"
    yield from running_sim(["--scenario", str(scenario), "--fault", FAULT], log)


def failure(call):
    with pytest.raises(t.TarselSdkError) as failed:
        call()
    return str(failed.value)


def test_status_and_body_replace_the_answer(sim):
    assert failure(sim.clients.loco.get_mode) == "RPC error: Request failed with status 503: busy"


def test_malformed_body_fails_to_deserialize(sim):
    assert failure(sim.clients.loco.get_status).startswith(
        "RPC error: Request failed with status 0: Failed to deserialize response body: ")


def test_calls_above_the_rate_limit_are_rejected(sim):
    accepted = 0
    while accepted < 20:
        try:
            sim.clients.loco.get_robot_info()
        except t.TarselSdkError as rejected:
            assert str(rejected) == ("RPC error: Request rejected because it is too frequent: "
                                     f"rate limit exceeded: {RATE_LIMIT} per second")
            break
        accepted += 1
    # More than the limit only when the calls themselves took over a second.
    assert RATE_LIMIT <= accepted < 20


def test_silent_api_times_out_while_its_service_still_answers(sim):
    started = time.monotonic()
    assert failure(sim.clients.light.stop_led_light_control) == "RPC error: RPC request timed out after 5s"
    assert time.monotonic() - started >= 5.0
    sim.clients.light.set_led_light_color(1, 2, 3)


def test_delayed_answer_still_succeeds(sim):
    sim.clients.camera.change_mode(t.CameraSetMode.CAMERA_MODE_HIGH_RESOLUTION)
    started = time.monotonic()
    assert sim.clients.camera.get_status().status == 1
    assert time.monotonic() - started >= 0.3


# A fresh client process with the rpc events on, so the ignored answers show on its stderr.
# Both clients exist while the first call waits for discovery: a request sent before it is lost.
PROBE = """
import tarsel_sdk_bindings as t
camera = t.Z2CameraClient(startup_wait_sec=0.01)
t.TarselClient(startup_wait_sec=5.0).reset_odometry()
camera.change_mode(t.CameraSetMode.CAMERA_MODE_NORMAL_ENABLE)
"""


def test_extra_answers_are_ignored_before_the_final_one(sim):
    env = {k: v for k, v in os.environ.items() if k not in ("SPDLOG_LEVEL", "NO_COLOR")}
    env.update({"TARSEL_RPC_DEBUG": "1", "NO_COLOR": "1"})
    result = subprocess.run([sys.executable, "-c", PROBE], env=env, capture_output=True, text=True,
                            timeout=30)
    assert result.returncode == 0, result.stderr
    sent = dict(re.findall(r'send rpc request service_topic="[^"]+" api_id=(\d+) request_uuid="([^"]+)"',
                           result.stderr))
    # Answers to earlier requests may also arrive; only these requests' counts matter.
    for ignored, count in [
            ('ignoring intermediate status=-1 service_topic="rt/LocoApiTopic" api_id=2031 '
             'request_uuid="{loco}"', 3),
            ('ignoring response for a different request uuid service_topic="rt/Z2CameraControl" '
             'api_id=5001 request_uuid="{camera}" response_uuid="not-{camera}"', 1)]:
        assert result.stderr.count(ignored.format(loco=sent["2031"], camera=sent["5001"])) == count, result.stderr


@pytest.mark.parametrize("args, message", [
    (["--fault", "rt/LocoApiTopic:2017:{not json"],
     "--fault 'rt/LocoApiTopic:2017:{not json': the fault is not valid JSON"),
    (["--fault", 'rt/NoSuchTopic:1:{"silent":true}'], "unknown service topic 'rt/NoSuchTopic'"),
    (["--fault", 'rt/LocoApiTopic:2017:{"delay_ms":-5}'],
     "fault \"delay_ms\" must be a non-negative integer, got -5"),
])
def test_invalid_fault_exits_2_with_a_message(args, message):
    result = subprocess.run([SIM] + args, capture_output=True, text=True, timeout=10)
    assert result.returncode == 2
    assert message in result.stderr
    assert result.stdout == ""


def test_invalid_scenario_exits_2_with_a_message(tmp_path):
    scenario = tmp_path / "scenario.json"
    scenario.write_text(json.dumps({"faults": [{"service": LOCO, "api_id": 2017, "silent": "yes"}]}))
    result = subprocess.run([SIM, "--scenario", str(scenario)], capture_output=True, text=True, timeout=10)
    assert result.returncode == 2
    assert f"scenario file {scenario}: fault \"silent\" must be true or false" in result.stderr
