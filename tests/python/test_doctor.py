"""tarsel-doctor against simulators it must count, in a network namespace of its own so that no
other suite's services are counted, and against settings that move DDS discovery."""
import json
import os
import subprocess
import sys

import pytest

DOCTOR = os.environ["TARSEL_DOCTOR"]
SIM = os.environ["TARSEL_SIM"]
SERVICES = ["motion", "AI", "speech", "light control", "vision", "camera"]
# The simulator announces itself every second: two leave room for one lost reply.
WAIT = ["--wait", "2"]

# Run inside the namespace: starts the simulators, waits for each one's "ready", runs the doctor
# and prints its exit status and output as one JSON line.
IN_NAMESPACE = """
import json, subprocess, sys
sim, sims, doctor = sys.argv[1], int(sys.argv[2]), sys.argv[3:]
started = [subprocess.Popen([sim, "--quiet"], stdout=subprocess.PIPE, text=True) for _ in range(sims)]
for each in started:
    assert each.stdout.readline().strip() == "ready"
ran = subprocess.run(doctor, capture_output=True, text=True, timeout=60)
for each in started:
    each.terminate()
    each.wait(timeout=10)
print(json.dumps({"status": ran.returncode, "stdout": ran.stdout, "stderr": ran.stderr}))
"""


def doctor_in_namespace(sims, *args, loopback_up=True, env=None):
    if subprocess.run(["unshare", "-n", "true"], capture_output=True).returncode != 0:
        pytest.skip("no private network namespace here (needs root or user namespaces)")
    # ip is not ours to check: the sanitizer run preloads its runtime, which reports ip's leaks.
    up = "LD_PRELOAD= ip link set lo up && " if loopback_up else ""
    ran = subprocess.run(["unshare", "-n", "sh", "-c", up + 'exec "$@"', "sh", sys.executable, "-c", IN_NAMESPACE,
                          SIM, str(sims), DOCTOR, *args], capture_output=True, text=True, timeout=90,
                         env=dict(os.environ, **(env or {})))
    assert ran.returncode == 0, ran.stderr
    result = json.loads(ran.stdout)
    assert result["stderr"] == ""
    return result["status"], result["stdout"]


def counts(report):
    return {s["service"]: (s["request_readers"], s["response_writers"]) for s in report["services"]}


def findings(report):
    return {f["subject"]: f for f in report["findings"]}


def test_one_simulator_every_service_once_and_its_getters_answer():
    status, out = doctor_in_namespace(1, "--json", *WAIT)
    report = json.loads(out)
    assert (status, report["ok"], report["findings"]) == (0, True, [])
    assert counts(report) == {service: (1, 1) for service in SERVICES}
    calls = {s["service"]: s["call"] for s in report["services"] if s["call"]}
    assert {service: (call["operation"], call["answered"], call["result"]) for service, call in calls.items()} == {
        "motion": ("get_mode", True, "mode 0 (DAMPING)"),
        "vision": ("get_detection_object", True, "0 detections"),
        "camera": ("get_status", True, "status 0 (CAMERA_STATUS_NORMAL)"),
    }
    assert all(call["round_trip_ms"] > 0 for call in calls.values())


def test_the_table_names_every_service_and_says_when_all_is_well():
    status, out = doctor_in_namespace(1, *WAIT)
    lines = out.splitlines()
    assert status == 0 and lines[-1] == "No problem found: every service is present once."
    assert lines[2].split() == ["service", "topic", "responders", "read-only", "call", "round", "trip"]
    rows = [line for line in lines if line.startswith(tuple(SERVICES))]
    assert [row.startswith(service) for row, service in zip(rows, SERVICES)] == [True] * 6
    assert "get_mode: mode 0 (DAMPING)" in rows[0] and rows[1].split()[1:4] == ["rt/AiApiTopic", "1", "(no"]


@pytest.mark.parametrize("sims, pair, seen", [
    (0, (0, 0), "no service found on 127.0.0.1 within 2.0 s"),
    (2, (2, 2), "2 programs hear the requests and 2 answer them: a call takes whichever answer comes first"),
])
def test_missing_or_doubled_services_fail_with_one_hint_for_all(sims, pair, seen):
    status, out = doctor_in_namespace(sims, "--json", *WAIT)
    report = json.loads(out)
    assert (status, report["ok"]) == (1, False)
    assert counts(report) == {service: pair for service in SERVICES}
    [finding] = report["findings"]
    assert (finding["severity"], finding["subject"], finding["seen"]) == ("problem", ", ".join(SERVICES), seen)
    assert finding["hint"]


def test_a_discovery_server_setting_is_reported_but_the_services_still_count():
    status, out = doctor_in_namespace(1, "--json", *WAIT, env={"ROS_DISCOVERY_SERVER": "127.0.0.1:11811"})
    report = json.loads(out)
    assert status == 0 and counts(report) == {service: (1, 1) for service in SERVICES}
    [finding] = report["findings"]
    assert finding["subject"] == "ROS_DISCOVERY_SERVER" and finding["severity"] == "problem"
    assert '"127.0.0.1:11811"' in finding["seen"] and "unset it" in finding["hint"]


def test_a_loopback_that_is_down_is_named():
    status, out = doctor_in_namespace(0, "--json", "--wait", "0", loopback_up=False)
    loopback = findings(json.loads(out))["loopback"]
    assert status == 1 and loopback["hint"] == "bring it up: ip link set lo up"


ENVIRONMENT_FILE_WITH_SERVER = '{"ROS_DISCOVERY_SERVER": "10.0.0.5:11811"}'


@pytest.mark.parametrize("env, files, subject, severity", [
    ({"ROS_DISCOVERY_SERVER": "localhost:11811"}, {}, "ROS_DISCOVERY_SERVER", "problem"),
    ({"FASTDDS_ENVIRONMENT_FILE": "{tmp}/env.json"}, {"env.json": ENVIRONMENT_FILE_WITH_SERVER},
     "FASTDDS_ENVIRONMENT_FILE", "problem"),
    ({"FASTDDS_ENVIRONMENT_FILE": "{tmp}/env.json"}, {"env.json": '{"OTHER": "x"}'}, None, None),
    ({"FASTDDS_ENVIRONMENT_FILE": "{tmp}/missing.json"}, {}, None, None),
    ({"ROS_DOMAIN_ID": "7"}, {}, "ROS_DOMAIN_ID", "problem"),
    ({"ROS_DOMAIN_ID": "0"}, {}, None, None),
    ({"FASTRTPS_DEFAULT_PROFILES_FILE": "{tmp}/p.xml"}, {}, "FASTRTPS_DEFAULT_PROFILES_FILE", "check"),
    ({}, {"DEFAULT_FASTRTPS_PROFILES.xml": "<dds/>"}, "DEFAULT_FASTRTPS_PROFILES.xml", "check"),
    ({"CYCLONEDDS_URI": "file:///etc/cyclone.xml"}, {}, "CYCLONEDDS_URI", "check"),
    ({"ROS_DISCOVERY_SERVER": ""}, {}, None, None),
])
def test_settings_that_move_discovery(tmp_path, env, files, subject, severity):
    for name, text in files.items():
        (tmp_path / name).write_text(text)
    scrubbed = {k: v for k, v in os.environ.items()
                if k not in ("ROS_DISCOVERY_SERVER", "FASTDDS_ENVIRONMENT_FILE", "ROS_DOMAIN_ID",
                             "FASTRTPS_DEFAULT_PROFILES_FILE", "CYCLONEDDS_URI")}
    scrubbed.update({k: v.replace("{tmp}", str(tmp_path)) for k, v in env.items()})
    ran = subprocess.run([DOCTOR, "--json", "--wait", "0"], capture_output=True, text=True, timeout=30,
                         cwd=tmp_path, env=scrubbed)
    found = {f["subject"]: f["severity"] for f in json.loads(ran.stdout)["findings"]
             if f["subject"] not in ("loopback", ", ".join(SERVICES))}
    assert found == ({subject: severity} if subject else {})


@pytest.mark.parametrize("args", [["--frobnicate"], ["--wait"], ["--wait", "-1"], ["--wait", "61"], ["--wait", "x"]])
def test_bad_arguments_show_the_usage(args):
    ran = subprocess.run([DOCTOR, *args], capture_output=True, text=True, timeout=10)
    assert ran.returncode == 2 and ran.stderr.startswith("usage: tarsel-doctor [--json] [--wait SECONDS]")
