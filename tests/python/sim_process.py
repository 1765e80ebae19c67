"""A tarsel-sim process for the test modules: started, matched with one client per service,
stopped at the end."""
import os
import queue
import signal
import subprocess
import threading
import time
from types import SimpleNamespace

import tarsel_sdk_bindings as t

SIM = os.environ["TARSEL_SIM"]
TOPICS = {"rt/LocoApiTopic", "rt/AiApiTopic", "rt/LuiApiTopic", "rt/VisionApiTopic",
          "rt/LightControlApiTopic", "rt/Z2CameraControl"}


class SimOutput:
    """The simulator's standard output, read in the background. Lines not yet waited for are
    kept, so a line printed early (a client that matched before "ready", say) is still found."""

    def __init__(self, stream):
        self._lines = queue.Queue()
        self._kept = []
        threading.Thread(target=lambda: [self._lines.put(line.strip()) for line in stream],
                         daemon=True).start()

    def wait_for(self, prefix, timeout=10.0):
        for line in self._kept:
            if line.startswith(prefix):
                self._kept.remove(line)
                return line
        deadline = time.monotonic() + timeout
        while True:
            try:
                line = self._lines.get(timeout=max(0.0, deadline - time.monotonic()))
            except queue.Empty:
                raise AssertionError(f"the simulator did not print {prefix!r}") from None
            if line.startswith(prefix):
                return line
            self._kept.append(line)


def start_sim(args, log):
    """A simulator logging its requests to log, and its output; returns once it is ready."""
    process = subprocess.Popen([SIM, "--log", str(log)] + args, stdout=subprocess.PIPE, text=True)
    output = SimOutput(process.stdout)
    try:
        output.wait_for("ready")
    except AssertionError:
        process.kill()
        process.wait(timeout=10)
        raise
    return process, output


def stop_sim(process):
    """Stops a simulator the way a user does; it must exit cleanly."""
    process.send_signal(signal.SIGINT)
    assert process.wait(timeout=10) == 0


def running_sim(args, log):
    """For a module fixture: yields the clients and the log path, then stops the simulator."""
    process, output = start_sim(args, log)
    try:
        clients = SimpleNamespace(
            loco=t.TarselClient(startup_wait_sec=0.5), ai=t.AiClient(startup_wait_sec=0.5),
            lui=t.LuiClient(startup_wait_sec=0.5), vision=t.VisionClient(startup_wait_sec=0.5),
            light=t.LightControlClient(startup_wait_sec=0.5),
            camera=t.Z2CameraClient(startup_wait_sec=0.5))
        matched = {output.wait_for("client matched on ").removeprefix("client matched on ")
                   for _ in TOPICS}
        assert matched == TOPICS
        yield SimpleNamespace(clients=clients, log=log, output=output)
    finally:
        stop_sim(process)
