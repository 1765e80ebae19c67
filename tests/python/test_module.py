import json
import os
import subprocess
import sys
import textwrap

import pytest

import tarsel_sdk_bindings as tsb


def run_python(code, env_extra=None):
    env = {k: v for k, v in os.environ.items() if k not in ("TARSEL_RPC_DEBUG", "SPDLOG_LEVEL")}
    env.update(env_extra or {})
    return subprocess.run([sys.executable, "-c", textwrap.dedent(code)], env=env,
                          capture_output=True, text=True, timeout=60)


def test_reimport_returns_the_same_module_object():
    import importlib

    first = importlib.import_module("tarsel_sdk_bindings")
    assert importlib.import_module("tarsel_sdk_bindings") is first
    del sys.modules["tarsel_sdk_bindings"]
    again = importlib.import_module("tarsel_sdk_bindings")
    assert again is first
    assert sys.modules["tarsel_sdk_bindings"] is first


def test_module_basics():
    assert tsb.__name__ == "tarsel_sdk_bindings"
    assert tsb.__doc__ == ""


def test_all_lists_the_attributes_in_the_order_they_were_added():
    assert isinstance(tsb.__all__, list)
    assert tsb.__all__[:2] == ["TarselSdkError", "TARSEL_ROBOT_USER_ID"]
    assert len(set(tsb.__all__)) == len(tsb.__all__)
    public = [name for name in vars(tsb) if not name.startswith("_")]
    assert public == tsb.__all__


def test_tarsel_sdk_error_is_a_plain_exception_subclass():
    err = tsb.TarselSdkError
    assert err.__mro__ == (err, Exception, BaseException, object)
    assert err.__module__ == "tarsel_sdk_bindings"
    assert err.__name__ == "TarselSdkError"
    assert err.__qualname__ == "TarselSdkError"
    assert err.__doc__ is None
    assert set(vars(err)) <= {"__module__", "__doc__", "__weakref__"}
    assert str(err("boom")) == "boom"


def test_robot_user_id_constant():
    assert type(tsb.TARSEL_ROBOT_USER_ID) is str
    assert tsb.TARSEL_ROBOT_USER_ID == "TarselRobot"


def test_internal_fault_class_is_not_exported():
    assert not any("Fault" in name for name in dir(tsb))


def test_a_second_interpreter_cannot_import_the_module():
    import _xxsubinterpreters as interpreters

    interp = interpreters.create()
    try:
        with pytest.raises(interpreters.RunFailedError, match="ImportError.*single interpreter"):
            interpreters.run_string(interp, "import tarsel_sdk_bindings")
        # The main interpreter's module is unaffected.
        assert tsb.TARSEL_ROBOT_USER_ID == "TarselRobot"
    finally:
        interpreters.destroy(interp)


IMPORT_COST = """
    import json
    import os

    def threads():
        return len(os.listdir("/proc/self/task"))

    def sockets():
        count = 0
        for fd in os.listdir("/proc/self/fd"):
            try:
                count += os.readlink(f"/proc/self/fd/{fd}").startswith("socket:")
            except OSError:
                pass
        return count

    before = [threads(), sockets()]
    import tarsel_sdk_bindings
    print(json.dumps({"before": before, "after": [threads(), sockets()]}))
"""


@pytest.mark.parametrize("debug", [None, "1"])
def test_import_starts_no_thread_and_opens_no_socket(debug):
    env = {"TARSEL_RPC_DEBUG": debug, "SPDLOG_LEVEL": "trace"} if debug else {}
    result = run_python(IMPORT_COST, env)
    assert result.returncode == 0, result.stderr
    counts = json.loads(result.stdout)
    assert counts["after"] == counts["before"]


@pytest.mark.parametrize("debug", [None, "0", "false", "off", "", "1"])
def test_import_writes_nothing_to_stderr(debug):
    env = {"SPDLOG_LEVEL": "trace"}
    if debug is not None:
        env["TARSEL_RPC_DEBUG"] = debug
    result = run_python("import tarsel_sdk_bindings", env)
    assert result.returncode == 0
    assert result.stderr == ""
