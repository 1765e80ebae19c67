"""Whether anything outside the code moves the SDK's DDS participants: Fast DDS's XML profile
files, its environment variables and its environment file. Each case runs the probe
(tests/cpp/node_env_probe.cpp) in a fresh working directory with a hostile environment and
compares what it reports with a run in a clean one. At the end, a user's program with such
settings calls the simulator."""
import json
import os
import subprocess
import sys
from dataclasses import dataclass, field

import pytest

from sim_process import start_sim, stop_sim

PROBE = os.environ["TARSEL_NODE_ENV_PROBE"]

# Everything Fast DDS 2.9 or the diagnostics read, so that each case starts from nothing.
SCRUBBED = ("FASTRTPS_DEFAULT_PROFILES_FILE", "SKIP_DEFAULT_XML_FILE", "ROS_DISCOVERY_SERVER",
            "FASTDDS_ENVIRONMENT_FILE", "FASTDDS_STATISTICS", "FASTDDS_BUILTIN_TRANSPORTS",
            "ROS_SUPER_CLIENT", "TARSEL_RPC_DEBUG", "SPDLOG_LEVEL")

# Patience for a pair that should find each other, and for one that is expected not to.
MATCH_WAIT = 10
NO_MATCH_WAIT = 4

ALL_STATISTICS = ";".join([
    "HISTORY_LATENCY_TOPIC", "NETWORK_LATENCY_TOPIC", "PUBLICATION_THROUGHPUT_TOPIC",
    "SUBSCRIPTION_THROUGHPUT_TOPIC", "RTPS_SENT_TOPIC", "RTPS_LOST_TOPIC", "RESENT_DATAS_TOPIC",
    "HEARTBEAT_COUNT_TOPIC", "ACKNACK_COUNT_TOPIC", "NACKFRAG_COUNT_TOPIC", "GAP_COUNT_TOPIC",
    "DATA_COUNT_TOPIC", "PDP_PACKETS_TOPIC", "EDP_PACKETS_TOPIC", "DISCOVERY_TOPIC",
    "SAMPLE_DATAS_TOPIC", "PHYSICAL_DATA_TOPIC"])


def xml_profiles(participant_rtps, endpoint_profiles, extra=""):
    return f"""<?xml version="1.0" encoding="UTF-8" ?>
<dds xmlns="http://www.eprosima.com/XMLSchemas/fastRTPS_Profiles">
  {extra}
  <profiles>
    <transport_descriptors>
      <transport_descriptor><transport_id>hostile_udp</transport_id><type>UDPv4</type></transport_descriptor>
      <transport_descriptor><transport_id>hostile_shm</transport_id><type>SHM</type></transport_descriptor>
    </transport_descriptors>
    <participant profile_name="hostile_participant" is_default_profile="true">
      {participant_rtps}
    </participant>
    {endpoint_profiles}
  </profiles>
</dds>
"""


# Another domain, every interface, shared memory, no discovery; endpoints best effort.
FOREIGN_DOMAIN_XML = xml_profiles(
    """<domainId>7</domainId>
      <rtps>
        <userTransports><transport_id>hostile_udp</transport_id></userTransports>
        <useBuiltinTransports>true</useBuiltinTransports>
        <builtin><discovery_config><discoveryProtocol>NONE</discoveryProtocol></discovery_config></builtin>
      </rtps>""",
    """<data_writer profile_name="hostile_writer" is_default_profile="true">
      <topic><historyQos><kind>KEEP_ALL</kind></historyQos></topic>
      <qos><reliability><kind>BEST_EFFORT</kind></reliability><durability><kind>VOLATILE</kind></durability></qos>
    </data_writer>
    <data_reader profile_name="hostile_reader" is_default_profile="true">
      <topic><historyQos><kind>KEEP_ALL</kind></historyQos></topic>
      <qos><reliability><kind>BEST_EFFORT</kind></reliability></qos>
    </data_reader>
    <topic profile_name="hostile_topic" is_default_profile="true">
      <historyQos><kind>KEEP_ALL</kind></historyQos>
    </topic>""")

# A discovery server on every interface over shared memory; the older endpoint tags.
SERVER_XML = xml_profiles(
    """<rtps>
        <prefix>44.53.00.5f.45.50.52.4f.53.49.4d.41</prefix>
        <userTransports><transport_id>hostile_shm</transport_id></userTransports>
        <useBuiltinTransports>false</useBuiltinTransports>
        <builtin>
          <discovery_config><discoveryProtocol>SERVER</discoveryProtocol></discovery_config>
          <metatrafficUnicastLocatorList>
            <locator><udpv4><address>0.0.0.0</address><port>11811</port></udpv4></locator>
          </metatrafficUnicastLocatorList>
        </builtin>
      </rtps>""",
    """<publisher profile_name="hostile_pub" is_default_profile="true">
      <topic><historyQos><kind>KEEP_LAST</kind><depth>1</depth></historyQos></topic>
      <qos><reliability><kind>BEST_EFFORT</kind></reliability></qos>
    </publisher>
    <subscriber profile_name="hostile_sub" is_default_profile="true">
      <topic><historyQos><kind>KEEP_LAST</kind><depth>1</depth></historyQos></topic>
      <qos><reliability><kind>BEST_EFFORT</kind></reliability></qos>
    </subscriber>""")

LOG_FILE = "hostile_fastdds.log"
# Fast DDS's log to stdout and to a file in the working directory, instead of where the SDK
# routes it.
LOGGING_XML = xml_profiles(
    "<rtps><builtin><discovery_config><discoveryProtocol>NONE</discoveryProtocol></discovery_config></builtin></rtps>",
    "",
    extra=f"""<log>
    <use_default>FALSE</use_default>
    <consumer><class>StdoutConsumer</class></consumer>
    <consumer>
      <class>FileConsumer</class>
      <property><name>filename</name><value>{LOG_FILE}</value></property>
    </consumer>
  </log>""")

INTRAPROCESS_OFF_XML = xml_profiles(
    "<rtps><builtin><discovery_config><discoveryProtocol>NONE</discoveryProtocol></discovery_config></builtin></rtps>",
    "<library_settings><intraprocess_delivery>OFF</intraprocess_delivery></library_settings>")

# Fails to parse: Fast DDS logs errors while reading it.
BROKEN_XML = xml_profiles(
    "<rtps><builtin><discovery_config><discoveryProtocol>BOGUS</discoveryProtocol>"
    "</discovery_config></builtin></rtps>", "")


@dataclass
class Run:
    facts: list
    stdout: str
    stderr: str
    cwd: object
    topic: str

    def one(self, fact, **match):
        found = [f for f in self.facts if f["fact"] == fact
                 and all(f.get(k) == v for k, v in match.items())]
        assert len(found) == 1, (fact, match, self.stdout)
        return found[0]

    def participants(self):
        """The service's and the first client's participant, as reported."""
        return {f["role"]: {k: v for k, v in f.items() if k != "fact"}
                for f in self.facts if f["fact"] == "participant" and f["role"] in ("service", "client")}

    def endpoints(self):
        # The topic names carry the case's own service name; the rest must not differ.
        return sorted((f["role"], f["kind"], f["topic"][len(self.topic):], json.dumps(f["qos"], sort_keys=True))
                      for f in self.facts if f["fact"] == "endpoint")


def run_probe(tmp_path, name, env=None, files=None, wait=MATCH_WAIT, stdin_script=None, flag=None, exit_code=0):
    """Runs the probe in tmp_path/cwd with `files` written first ({path: text}, relative to
    tmp_path; "cwd/..." lands in the working directory) and `env` on top of a scrubbed
    environment; "{tmp}" in a file's text or a variable's value stands for tmp_path."""
    cwd = tmp_path / "cwd"
    cwd.mkdir(exist_ok=True)
    for path, text in (files or {}).items():
        target = tmp_path / path
        target.parent.mkdir(parents=True, exist_ok=True)
        target.write_text(text.replace("{tmp}", str(tmp_path)))
    full = {k: v for k, v in os.environ.items() if k not in SCRUBBED}
    full.update({k: v.replace("{tmp}", str(tmp_path)) for k, v in (env or {}).items()})
    # Our own service name, so no other process on the host answers for it.
    topic = f"rt/EnvProbe{os.getpid()}_{name}"
    args = [PROBE, topic, str(wait)] + ([flag] if flag else [])
    if stdin_script is None:
        result = subprocess.run(args, env=full, cwd=cwd, capture_output=True, text=True, timeout=120)
        stdout, stderr, code = result.stdout, result.stderr, result.returncode
    else:
        stdout, stderr, code = stdin_script(args + ["--pause"], full, cwd)
    assert code == exit_code, (stdout, stderr)
    facts = []
    for line in stdout.splitlines():
        try:
            facts.append(json.loads(line))
        except json.JSONDecodeError:
            pytest.fail(f"the probe's stdout holds a line that is not its own: {line!r}")
    return Run(facts, stdout, stderr, cwd, topic)


@pytest.fixture(scope="module")
def baseline(tmp_path_factory):
    return run_probe(tmp_path_factory.mktemp("baseline"), "baseline")


def test_the_clean_run_is_the_loopback_setup_the_code_builds(baseline):
    udp = {"kind": "UDPv4", "interfaces": ["127.0.0.1"], "max_initial_peers_range": 32}
    # UDPv4 under the chaining transport that holds what arrives before the participant listens.
    chained = {"kind": "chaining", "over": udp}
    for role, participant in baseline.participants().items():
        assert participant["domain"] == 0, role
        assert participant["use_builtin_transports"] is False, role
        assert participant["user_transports"] == [chained], role
        assert participant["discovery"] == "SIMPLE", role
        assert participant["statistics_topics"] == [], role
    assert baseline.one("matched", stage="start")["client"] is True
    assert baseline.one("library")["intraprocess_delivery"] == "FULL"
    writer = baseline.one("endpoint", role="service", kind="writer")
    assert writer["qos"]["reliability"] == "RELIABLE"


def assert_nothing_moved(run, baseline):
    """Same domain, transports, discovery and QoS as the clean run, loopback sockets only, no
    Fast DDS log line anywhere, and the client finds its service."""
    assert run.participants() == baseline.participants()
    assert run.endpoints() == baseline.endpoints()
    sockets = run.one("sockets", stage=None)["local"]
    assert sockets, "ss found no socket of the probe"
    stray = [s for s in sockets if not s.startswith(("127.0.0.1:", "239.255.0.1:"))]
    assert stray == [], "sockets beyond the loopback"
    provoked = run.one("log_provoked")["type"]
    assert run.stdout.count(provoked) == 1, "Fast DDS's log reached stdout"
    assert provoked not in run.stderr, "Fast DDS's log reached stderr"
    matched = run.one("matched", stage="start")
    assert matched["client"] and matched["service"], "the client and its service never met"


@dataclass
class Case:
    name: str
    env: dict = field(default_factory=dict)
    files: dict = field(default_factory=dict)
    # Whether Fast DDS read a hostile default profile (its defaults differ from the clean
    # run's), so a case cannot pass by the file being overlooked; None: no profile involved.
    profile_read: object = None


NEUTRALISED = [
    Case("xml_in_cwd_foreign_domain", files={"cwd/DEFAULT_FASTRTPS_PROFILES.xml": FOREIGN_DOMAIN_XML},
         profile_read=True),
    Case("xml_in_cwd_discovery_server_shm", files={"cwd/DEFAULT_FASTRTPS_PROFILES.xml": SERVER_XML},
         profile_read=True),
    Case("xml_in_cwd_logging", files={"cwd/DEFAULT_FASTRTPS_PROFILES.xml": LOGGING_XML}, profile_read=True),
    Case("xml_in_cwd_broken", files={"cwd/DEFAULT_FASTRTPS_PROFILES.xml": BROKEN_XML}),
    Case("profiles_file_variable", env={"FASTRTPS_DEFAULT_PROFILES_FILE": "{tmp}/elsewhere/profiles.xml"},
         files={"elsewhere/profiles.xml": FOREIGN_DOMAIN_XML}, profile_read=True),
    Case("profiles_file_variable_logging", env={"FASTRTPS_DEFAULT_PROFILES_FILE": "{tmp}/elsewhere/log.xml"},
         files={"elsewhere/log.xml": LOGGING_XML}, profile_read=True),
    Case("skip_default_xml_file", env={"SKIP_DEFAULT_XML_FILE": "1"},
         files={"cwd/DEFAULT_FASTRTPS_PROFILES.xml": FOREIGN_DOMAIN_XML}, profile_read=False),
    Case("statistics_variable", env={"FASTDDS_STATISTICS": ALL_STATISTICS}),
    Case("environment_file_statistics", env={"FASTDDS_ENVIRONMENT_FILE": "{tmp}/env.json"},
         files={"env.json": json.dumps({"FASTDDS_STATISTICS": ALL_STATISTICS})}),
    # The environment file carries only some variables; this one is not among them in 2.9.
    Case("environment_file_profiles_file", env={"FASTDDS_ENVIRONMENT_FILE": "{tmp}/env.json"},
         files={"env.json": json.dumps({"FASTRTPS_DEFAULT_PROFILES_FILE": "{tmp}/elsewhere/profiles.xml"}),
                "elsewhere/profiles.xml": FOREIGN_DOMAIN_XML}, profile_read=False),
    Case("environment_file_missing", env={"FASTDDS_ENVIRONMENT_FILE": "{tmp}/absent.json"}),
    Case("discovery_server_variable_empty", env={"ROS_DISCOVERY_SERVER": ""}),
    # Read by Fast DDS 2.10 and later, or by ROS 2's middleware layer, not by 2.9.
    Case("builtin_transports_variable", env={"FASTDDS_BUILTIN_TRANSPORTS": "UDPv6"}),
    Case("super_client_variable", env={"ROS_SUPER_CLIENT": "TRUE"}),
    Case("ros_domain_variables", env={"ROS_DOMAIN_ID": "7", "ROS_LOCALHOST_ONLY": "0"}),
]


@pytest.mark.parametrize("case", NEUTRALISED, ids=lambda c: c.name)
def test_nothing_moves_the_participants(case, tmp_path, baseline):
    run = run_probe(tmp_path, case.name, case.env, case.files)
    if case.profile_read is not None:
        read = run.one("xml_defaults") != baseline.one("xml_defaults")
        assert read == case.profile_read, run.one("xml_defaults")
    assert_nothing_moved(run, baseline)


def test_a_log_file_named_in_xml_receives_nothing(tmp_path, baseline):
    run = run_probe(tmp_path, "log_file", files={"cwd/DEFAULT_FASTRTPS_PROFILES.xml": LOGGING_XML})
    log = run.cwd / LOG_FILE
    assert not log.exists() or log.read_text() == ""


@pytest.mark.xfail(strict=True, raises=AssertionError,
                   reason="Fast DDS opens (and truncates) a <log> FileConsumer's file while reading the "
                          "XML, before any code of ours runs; the consumer is dropped right after")
def test_a_log_file_named_in_xml_is_not_created(tmp_path):
    run = run_probe(tmp_path, "log_file_created", files={"cwd/DEFAULT_FASTRTPS_PROFILES.xml": LOGGING_XML})
    assert not (run.cwd / LOG_FILE).exists()


@pytest.mark.xfail(strict=True, raises=AssertionError,
                   reason="<library_settings> is process-wide in Fast DDS and applies to every participant; "
                          "resetting it would override the host program's own choice. Our participants "
                          "then reach each other over UDP on 127.0.0.1 instead of in memory")
def test_xml_library_settings_leave_intraprocess_delivery_alone(tmp_path, baseline):
    run = run_probe(tmp_path, "intraprocess", files={"cwd/DEFAULT_FASTRTPS_PROFILES.xml": INTRAPROCESS_OFF_XML})
    assert_nothing_moved(run, baseline)
    assert run.one("library") == baseline.one("library")


# Fast DDS 2.9 makes every participant whose discovery is SIMPLE a discovery-server client when
# ROS_DISCOVERY_SERVER is set (directly or in FASTDDS_ENVIRONMENT_FILE), checking nothing else;
# a value it cannot parse does the same with no server, and get_qos() still says SIMPLE. The SDK
# hides both variables from it while it creates a participant, and puts them back.
DISCOVERY_SERVER_CASES = [
    Case("discovery_server_variable", env={"ROS_DISCOVERY_SERVER": "127.0.0.1:11811"}),
    Case("discovery_server_semicolons", env={"ROS_DISCOVERY_SERVER": ";;"}),
    Case("discovery_server_unparsable", env={"ROS_DISCOVERY_SERVER": "not-an-address"}),
    Case("discovery_server_ipv6", env={"ROS_DISCOVERY_SERVER": "[::1]:11811"}),
    Case("discovery_server_tcp", env={"ROS_DISCOVERY_SERVER": "TCPv4:[127.0.0.1]:42100"}),
    Case("environment_file_discovery_server", env={"FASTDDS_ENVIRONMENT_FILE": "{tmp}/env.json"},
         files={"env.json": json.dumps({"ROS_DISCOVERY_SERVER": "127.0.0.1:11811"})}),
    Case("environment_file_and_variable", env={"FASTDDS_ENVIRONMENT_FILE": "{tmp}/env.json",
                                               "ROS_DISCOVERY_SERVER": ";;"},
         files={"env.json": json.dumps({"ROS_DISCOVERY_SERVER": "127.0.0.1:11811"})}),
]


def assert_environment_kept(run, env, tmp_path):
    """The variables the SDK hid while it created its participants are back, unchanged."""
    expected = {name: env[name].replace("{tmp}", str(tmp_path)) if name in env else None
                for name in ("ROS_DISCOVERY_SERVER", "FASTDDS_ENVIRONMENT_FILE")}
    assert run.one("environment")["variables"] == expected


@pytest.mark.parametrize("case", DISCOVERY_SERVER_CASES, ids=lambda c: c.name)
def test_discovery_server_settings_leave_discovery_alone(case, tmp_path, baseline):
    run = run_probe(tmp_path, case.name, case.env, case.files, wait=NO_MATCH_WAIT)
    assert_nothing_moved(run, baseline)
    assert_environment_kept(run, case.env, tmp_path)


def test_get_qos_and_matching_agree_with_the_discovery_server_variable_set(tmp_path, baseline):
    # Fast DDS's override never showed in get_qos(), which is why the probe also checks matching
    # and sockets: both must agree with what the QoS says.
    run = run_probe(tmp_path, "reported_qos", {"ROS_DISCOVERY_SERVER": "127.0.0.1:11811"}, wait=NO_MATCH_WAIT)
    assert run.participants() == baseline.participants()
    assert run.one("matched", stage="start")["client"] is True


def test_the_variable_still_works_when_fastdds_loaded_first(tmp_path, baseline):
    # The variable is read at each creation, so hiding it works whoever loaded Fast DDS first.
    env = {"ROS_DISCOVERY_SERVER": "127.0.0.1:11811"}
    run = run_probe(tmp_path, "variable_fastdds_first", env, wait=NO_MATCH_WAIT, flag="--fastdds-first")
    assert_nothing_moved(run, baseline)
    assert_environment_kept(run, env, tmp_path)


def test_an_environment_file_taken_before_the_sdk_is_refused_by_name(tmp_path):
    # Fast DDS takes the file's name once, in its first load; when a host that uses Fast DDS
    # itself loads first, the file stays in force and would make the participant a client that
    # never matches. That is said at once instead of leaving every call to time out.
    run = run_probe(tmp_path, "file_fastdds_first", {"FASTDDS_ENVIRONMENT_FILE": "{tmp}/env.json"},
                    {"env.json": json.dumps({"ROS_DISCOVERY_SERVER": "127.0.0.1:11811"})},
                    wait=NO_MATCH_WAIT, flag="--fastdds-first", exit_code=2)
    assert run.one("error")["text"] == (
        'DDS error: Failed to initialize DDS: Fast DDS would make this participant a client of the discovery '
        'server "127.0.0.1:11811" (ROS_DISCOVERY_SERVER, read from FASTDDS_ENVIRONMENT_FILE before the SDK '
        'started) instead of finding its peers on 127.0.0.1')


def pause_then_write(path, text):
    """Runs the probe to its pause, writes `text` to `path`, lets the file watch see it, and
    resumes the probe."""
    def script(args, env, cwd):
        process = subprocess.Popen(args, env=env, cwd=cwd, stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                   stderr=subprocess.PIPE, text=True)
        lines = []
        for line in process.stdout:
            lines.append(line)
            if json.loads(line)["fact"] == "paused":
                path.write_text(text)
                process.stdin.write("go\n")
                process.stdin.flush()
        stderr = process.stderr.read()
        return "".join(lines), stderr, process.wait(timeout=60)
    return script


@pytest.fixture(scope="module")
def changed_environment_file(tmp_path_factory):
    """A probe whose environment file gains ROS_DISCOVERY_SERVER while its participants run."""
    tmp = tmp_path_factory.mktemp("runtime")
    env_file = tmp / "env.json"
    return run_probe(tmp, "runtime", {"FASTDDS_ENVIRONMENT_FILE": str(env_file)},
                     {"env.json": json.dumps({"UNRELATED": "1"})}, wait=NO_MATCH_WAIT,
                     stdin_script=pause_then_write(env_file, json.dumps({"ROS_DISCOVERY_SERVER": "127.0.0.1:11811"})))


def test_a_changed_environment_file_leaves_running_participants_alone(changed_environment_file, baseline):
    run = changed_environment_file
    assert_nothing_moved(run, baseline)
    after = run.one("matched", stage="first_after_pause")
    assert after["client"] and after["service"]


def test_a_changed_environment_file_leaves_new_participants_alone(changed_environment_file, baseline):
    run = changed_environment_file
    assert run.one("matched", stage="late_client")["client"] is True
    late = {k: v for k, v in run.one("participant", role="late_client").items() if k not in ("fact", "role")}
    assert late == {k: v for k, v in baseline.participants()["client"].items() if k != "role"}
    stray = [s for s in run.one("sockets", stage="after_pause")["local"]
             if not s.startswith(("127.0.0.1:", "239.255.0.1:"))]
    assert stray == [], "sockets beyond the loopback"


# A user's program: a client calls the simulator, then it reports what it got and whether the
# variables were left as they were, both in os.environ and in the C library's environment,
# which Fast DDS reads.
HOSTILE_CLIENT = """
import ctypes, json, os
import tarsel_sdk_bindings as t
names = ("ROS_DISCOVERY_SERVER", "FASTDDS_ENVIRONMENT_FILE")
libc = ctypes.CDLL(None)
libc.getenv.restype = ctypes.c_char_p
def environment():
    c_values = {name: libc.getenv(name.encode()) for name in names}
    return {"c": {name: value and value.decode() for name, value in c_values.items()},
            "os": {name: os.environ.get(name) for name in names}}
before = environment()
client = t.TarselClient(startup_wait_sec=3.0)
answers = []
for _ in range(3):
    try:
        answers.append(client.get_mode().mode)
    except t.TarselSdkError as error:
        answers.append(str(error))
print(json.dumps({"answers": answers, "before": before, "after": environment()}))
"""

HOSTILE_CLIENT_CASES = [
    Case("discovery_server_semicolons", env={"ROS_DISCOVERY_SERVER": ";;"}),
    Case("discovery_server_address", env={"ROS_DISCOVERY_SERVER": "127.0.0.1:11811"}),
    Case("environment_file_discovery_server", env={"FASTDDS_ENVIRONMENT_FILE": "{tmp}/env.json"},
         files={"env.json": json.dumps({"ROS_DISCOVERY_SERVER": ";;"})}),
]


@pytest.fixture(scope="module")
def sim(tmp_path_factory):
    process, _ = start_sim([], tmp_path_factory.mktemp("sim") / "requests.jsonl")
    yield process
    stop_sim(process)


@pytest.mark.parametrize("case", HOSTILE_CLIENT_CASES, ids=lambda c: c.name)
def test_a_client_with_discovery_server_settings_reaches_the_simulator(case, sim, tmp_path):
    for path, text in case.files.items():
        (tmp_path / path).write_text(text)
    env = {k: v for k, v in os.environ.items() if k not in SCRUBBED}
    env.update({k: v.replace("{tmp}", str(tmp_path)) for k, v in case.env.items()})
    result = subprocess.run([sys.executable, "-c", HOSTILE_CLIENT], env=env, cwd=tmp_path,
                            capture_output=True, text=True, timeout=60)
    assert result.returncode == 0, result.stderr
    report = json.loads(result.stdout)
    assert report["answers"] == [0, 0, 0]
    expected = {name: env.get(name) for name in ("ROS_DISCOVERY_SERVER", "FASTDDS_ENVIRONMENT_FILE")}
    assert report["before"] == {"c": expected, "os": expected}
    assert report["after"] == report["before"]
