"""The simulator's standard output, read in the background for the test fixtures."""
import queue
import threading
import time


class SimOutput:
    """Lines not yet waited for are kept, so a line printed early (a client that matched before
    "ready", say) is still found by a later wait."""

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
