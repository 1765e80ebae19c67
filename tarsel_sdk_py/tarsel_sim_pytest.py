"""pytest fixtures for a suite that drives tarsel-sim, the simulated robot.

Installed with the module and loaded by pytest on its own (a `pytest11` entry point), so a
suite needs no conftest:

- `tarsel_sim` (one per session): a simulator started with its control API on a free port of
  127.0.0.1, stopped when the session ends. Its methods read and steer it: `state()`,
  `requests(since)`, `add_faults(...)`, `clear_faults()`, `reset()`, `set_detections(...)`.
- `tarsel_robot` (one per test): the same simulator, reset to its start state before the test
  and after it; `faults(...)` sets faults for this test only, `requests()` gives the requests
  this test sent, `state()` the robot model.

The simulator is `--tarsel-sim PATH`, else $TARSEL_SIM, else `tarsel-sim` on PATH or beside
the interpreter (as pip installs it into a virtual environment).
"""
import json
import os
import shutil
import signal
import subprocess
import sys
import threading
import urllib.error
import urllib.request
from pathlib import Path

import pytest

READY_WITHIN = 10.0
STOP_WITHIN = 10.0


class SimulatorError(Exception):
    """The control API refused a request: its status and the simulator's reason."""


class Simulator:
    """A running tarsel-sim and its control API."""

    def __init__(self, process, url):
        self.process = process
        self.url = url

    def _call(self, method, path, body=None):
        data = None if body is None else json.dumps(body).encode()
        request = urllib.request.Request(self.url + path, data=data, method=method,
                                         headers={"Content-Type": "application/json"})
        try:
            with urllib.request.urlopen(request, timeout=10) as response:
                return json.loads(response.read() or b"{}")
        except urllib.error.HTTPError as refused:
            reason = json.loads(refused.read() or b"{}").get("error", refused.reason)
            raise SimulatorError(f"{method} {path}: {refused.code} {reason}") from None

    def state(self):
        """The robot model: mode, odometry, head, LED, grippers, services' states, ..."""
        return self._call("GET", "/state")

    def requests(self, since=0):
        """The requests numbered above `since` (each has a `seq`), oldest first."""
        return self._call("GET", f"/requests?since={since}")["requests"]

    def last_seq(self):
        return self._call("GET", "/requests?since=0")["last_seq"]

    def add_faults(self, *faults):
        """Faults in the scenario format: {"service": TOPIC, "api_id": N, ...} each."""
        self._call("POST", "/faults", {"faults": list(faults)})

    def clear_faults(self):
        self._call("DELETE", "/faults")

    def reset(self):
        """The robot model, detections and faults as at start-up."""
        self._call("POST", "/reset")

    def set_detections(self, detections):
        self._call("POST", "/detections", detections)


class RobotUnderTest:
    """The simulator as one test sees it: what this test sent, faults for this test only."""

    def __init__(self, sim):
        self.sim = sim
        self._first_seq = sim.last_seq()

    def faults(self, *faults):
        self.sim.add_faults(*faults)

    def requests(self):
        return self.sim.requests(since=self._first_seq)

    def state(self):
        return self.sim.state()


def pytest_addoption(parser):
    parser.addoption("--tarsel-sim", metavar="PATH", help="the tarsel-sim executable the fixtures start")


def simulator_path(config):
    named = config.getoption("--tarsel-sim") or os.environ.get("TARSEL_SIM")
    if named:
        return named
    beside_python = Path(sys.executable).parent / "tarsel-sim"
    found = shutil.which("tarsel-sim") or (str(beside_python) if beside_python.is_file() else None)
    if not found:
        raise pytest.UsageError("tarsel-sim not found: give --tarsel-sim PATH or set TARSEL_SIM")
    return found


def read_address(process):
    """The control API's address, from the lines the simulator prints before "ready"."""
    timer = threading.Timer(READY_WITHIN, process.kill)
    timer.start()
    try:
        url = None
        for line in process.stdout:
            line = line.strip()
            if line.startswith("http://127.0.0.1:"):
                url = line.rstrip("/")
            elif line == "ready" and url:
                return url
    finally:
        timer.cancel()
    raise RuntimeError(f"tarsel-sim exited with status {process.wait()} before it was ready")


@pytest.fixture(scope="session")
def tarsel_sim(pytestconfig):
    process = subprocess.Popen([simulator_path(pytestconfig), "--http", "0"], stdout=subprocess.PIPE, text=True)
    try:
        url = read_address(process)
        # It prints a line per request: read them so that its pipe never fills.
        threading.Thread(target=lambda: [None for _ in process.stdout], daemon=True).start()
        yield Simulator(process, url)
    finally:
        process.send_signal(signal.SIGINT)
        try:
            process.wait(timeout=STOP_WITHIN)
        except subprocess.TimeoutExpired:
            process.kill()
            process.wait()


@pytest.fixture
def tarsel_robot(tarsel_sim):
    tarsel_sim.reset()
    yield RobotUnderTest(tarsel_sim)
    tarsel_sim.reset()
