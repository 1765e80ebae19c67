"""A scripted service process (tests/cpp/scripted_peer.cpp) on one topic, driven by a test."""
import json
import os
import queue
import subprocess
import threading
import time
from contextlib import contextmanager

PEER = os.environ["TARSEL_SCRIPTED_PEER"]
# How long a new client or service may take to match its other side: a few milliseconds, or
# until the other's next participant announcement (every 1 s) when the first exchange falls
# short. A request written before its writer has matched is lost.
DISCOVERY_WAIT = 1.5


class Peer:
    """The running peer: output lines queued by kind, its script changed on stdin."""

    KINDS = ("ready", "matched", "scripted", "error", "request", "gripper")

    def __init__(self, topic, script, directory):
        """Serves topic answering as script ({api id or "default": answer}) says."""
        self.script = script
        path = directory / (topic.replace("/", "_") + ".json")
        path.write_text(json.dumps(script))
        self.process = subprocess.Popen([PEER, topic, str(path)], stdin=subprocess.PIPE,
                                        stdout=subprocess.PIPE, text=True)
        self.lines = {kind: queue.Queue() for kind in self.KINDS}
        threading.Thread(target=self._read, daemon=True).start()

    def _read(self):
        for line in self.process.stdout:
            message = json.loads(line)
            self.lines[message.pop("kind")].put(message)

    def wait_for(self, kind, timeout=10.0):
        try:
            return self.lines[kind].get(timeout=timeout)
        except queue.Empty:
            raise AssertionError(f"the peer reported no {kind} within {timeout} s") from None

    def next_request(self):
        return self.wait_for("request", timeout=5.0)

    def drain(self):
        for lines in self.lines.values():
            while not lines.empty():
                lines.get_nowait()

    def assert_nothing_sent(self, within=0.3, kinds=("request", "gripper")):
        time.sleep(within)
        got = [line for kind in kinds for line in list(self.lines[kind].queue)]
        assert got == []

    def _rescript(self, update):
        self.process.stdin.write(json.dumps(update) + "\n")
        self.process.stdin.flush()
        self.wait_for("scripted", timeout=5.0)

    @contextmanager
    def answering(self, api_id, **answer):
        """Answers api_id this way inside the block, as the starting script says after it."""
        key = str(api_id)
        self._rescript({key: answer})
        try:
            yield
        finally:
            self._rescript({key: self.script.get(key)})

    def stop(self):
        self.process.stdin.close()
        return self.process.wait(timeout=10)

    def finish(self):
        """Stops the peer, which must exit cleanly and have reported no error."""
        if self.process.poll() is None:
            assert self.stop() == 0
        errors = list(self.lines["error"].queue)
        assert errors == []
