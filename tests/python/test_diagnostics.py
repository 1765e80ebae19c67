"""What the diagnostics switch lets through, read from a probe that imports the module with a
given environment and emits one event of each kind (see tests/cpp/diag_probe.cpp)."""
import os
import re
import subprocess

import pytest

PROBE = os.environ["TARSEL_DIAG_PROBE"]

LINE = re.compile(
    r"^\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{6}Z (TRACE|DEBUG| INFO| WARN|ERROR) ThreadId\(\d+\) "
    r"((?:[a-z_]+:)+ )?([a-z_:]+): (.*)$")

SEND = 'send rpc request service_topic="rt/LocoApiTopic" api_id=2017 body="{\\"x\\":\\"a\\nb\\"}"'
TIMEOUT = "rpc timeout timeout_ms=5000"


def probe(env, mode=None, stdout=None):
    """Runs the probe with plain output and `env` on top; a None value unsets the variable.
    Returns its stderr; `stdout`, a list, receives its stdout."""
    full = {k: v for k, v in os.environ.items()
            if k not in ("TARSEL_RPC_DEBUG", "SPDLOG_LEVEL", "NO_COLOR")}
    full.update({"NO_COLOR": "1", **env})
    full = {k: v for k, v in full.items() if v is not None}
    args = [PROBE] + ([mode] if mode else [])
    result = subprocess.run(args, env=full, capture_output=True, timeout=60)
    assert result.returncode == 0, result.stderr
    if stdout is not None:
        stdout.append(result.stdout.decode())
    return result.stderr.decode()


def parsed(stderr):
    lines = []
    for line in stderr.splitlines():
        match = LINE.match(line)
        assert match, line
        level, spans, target, rest = match.groups()
        lines.append((level.strip(), (spans or "").strip(), target, rest))
    return lines


DEFAULT = [
    ("DEBUG", "", "tarsel_sdk::rpc", SEND),
    ("WARN", "", "tarsel_sdk::rpc", TIMEOUT),
    ("DEBUG", "", "tarsel_sdk::rpc", "inside call"),
]


@pytest.mark.parametrize("switch", ["1", "true", "YES", "On", " 1 ", "\ttrue\n"])
def test_truthy_switch_shows_the_rpc_events_only(switch):
    assert parsed(probe({"TARSEL_RPC_DEBUG": switch})) == DEFAULT


@pytest.mark.parametrize("switch", ["0", "false", "off", "", "2", "y", "yes please"])
def test_other_values_leave_it_off_even_with_a_filter(switch):
    assert probe({"TARSEL_RPC_DEBUG": switch, "SPDLOG_LEVEL": "trace"}) == ""


def test_unset_switch_writes_nothing():
    assert probe({"SPDLOG_LEVEL": "trace"}) == ""


def test_switch_that_is_not_utf8_is_off():
    assert probe({"TARSEL_RPC_DEBUG": b"1\xff"}) == ""


@pytest.mark.parametrize("spec,expected", [
    ("warn", [("WARN", "", "tarsel_sdk::rpc", TIMEOUT)]),
    ("tarsel_sdk::rpc=warn", [("WARN", "", "tarsel_sdk::rpc", TIMEOUT)]),
    ("not a filter[", DEFAULT),
    ("", DEFAULT),
    ("trace", [
        ("DEBUG", "", "tarsel_sdk::rpc", SEND),
        ("WARN", "", "tarsel_sdk::rpc", TIMEOUT),
        ("TRACE", "", "tarsel_sdk::rpc", "rpc trace"),
        ("INFO", "", "tarsel_sdk::dds", "other target"),
        ("DEBUG", "wait_for_future:", "tarsel_sdk::rpc", "inside call"),
    ]),
    ("tarsel_sdk_bindings::runtime=trace,tarsel_sdk::rpc=debug", [
        ("DEBUG", "", "tarsel_sdk::rpc", SEND),
        ("WARN", "", "tarsel_sdk::rpc", TIMEOUT),
        ("DEBUG", "wait_for_future:", "tarsel_sdk::rpc", "inside call"),
    ]),
])
def test_filter_variable_replaces_the_default(spec, expected):
    assert parsed(probe({"TARSEL_RPC_DEBUG": "1", "SPDLOG_LEVEL": spec})) == expected


@pytest.mark.parametrize("no_color,coloured", [("1", False), ("", True), (None, True)])
def test_colours_unless_no_color_is_set(no_color, coloured):
    stderr = probe({"TARSEL_RPC_DEBUG": "1", "NO_COLOR": no_color})
    assert ("\x1b[" in stderr) == coloured
    assert len(stderr.splitlines()) == len(DEFAULT)


def test_setting_the_switch_after_import_has_no_effect():
    assert probe({}, mode="late") == ""


def test_lines_from_many_threads_never_interleave():
    lines = parsed(probe({"TARSEL_RPC_DEBUG": "1"}, mode="threads"))
    assert len(lines) == 8 * 200
    body = re.compile(r"^burst thread=\d i=\d+ padding=\"p{300}\"$")
    assert all(body.match(rest) for _, _, _, rest in lines)


@pytest.mark.parametrize("env,shown", [
    ({"TARSEL_RPC_DEBUG": "1", "SPDLOG_LEVEL": "fastdds=warn"}, True),
    ({"TARSEL_RPC_DEBUG": "1"}, False),
    ({"SPDLOG_LEVEL": "fastdds=warn"}, False),
])
def test_fastdds_records_pass_through_the_same_filter(env, shown):
    stdout = []
    lines = parsed(probe(env, mode="dds", stdout=stdout))
    assert stdout == [""]  # Fast DDS's own console output is gone
    fastdds = [line for line in lines if line[2] == "fastdds"]
    assert bool(fastdds) == shown, lines
    assert all(line[0] in ("WARN", "ERROR") and 'category="' in line[3] for line in fastdds)
    assert len(fastdds) == len(lines)
