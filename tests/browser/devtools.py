"""Headless Chromium driven over its DevTools protocol, through --remote-debugging-pipe: JSON
messages ended by a NUL byte, commands on the browser's fd 3 and answers and events on its fd 4.
A pipe needs no debugging port, so nothing else on the host can drive this browser."""
import base64
import json
import os
import select
import subprocess
import time

ANSWER_WITHIN = 30.0
# Chromium (and the other programs that are not ours to check) run without the sanitizer
# runtime that `make test-sanitize` preloads for the suites.
WITHOUT_PRELOAD = {key: value for key, value in os.environ.items() if key != "LD_PRELOAD"}


class DevToolsError(Exception):
    pass


class Browser:
    def __init__(self, chromium):
        commands_read, self._commands = os.pipe()
        self._answers, answers_write = os.pipe()
        # The pipe ends go to the fd numbers Chromium reads and writes (dash takes one digit only).
        self.process = subprocess.Popen(
            ["bash", "-c", 'exec "$@" 3<&"$IN" 4>&"$OUT"', "bash", chromium, "--headless=new", "--no-sandbox",
             "--disable-gpu", "--remote-debugging-pipe", "about:blank"],
            pass_fds=(commands_read, answers_write), stdin=subprocess.DEVNULL,
            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
            env=dict(WITHOUT_PRELOAD, IN=str(commands_read), OUT=str(answers_write)))
        os.close(commands_read)
        os.close(answers_write)
        self._unread = b""
        self._last_id = 0

    def call(self, method, session=None, **params):
        """Sends one command and returns its result; events that come before it are dropped."""
        self._last_id += 1
        message = {"id": self._last_id, "method": method, "params": params}
        if session is not None:
            message["sessionId"] = session
        os.write(self._commands, json.dumps(message).encode() + b"\0")
        deadline = time.monotonic() + ANSWER_WITHIN
        while True:
            answer = self._next_message(deadline)
            if answer.get("id") == self._last_id:
                if "error" in answer:
                    raise DevToolsError(f"{method}: {answer['error']}")
                return answer["result"]

    def open(self, url, width, height):
        """A new tab showing url in a viewport of width x height CSS pixels."""
        target = self.call("Target.createTarget", url="about:blank")["targetId"]
        session = self.call("Target.attachToTarget", targetId=target, flatten=True)["sessionId"]
        self.call("Emulation.setDeviceMetricsOverride", session, width=width, height=height, deviceScaleFactor=1,
                  mobile=False)
        self.call("Page.navigate", session, url=url)
        return Page(self, session)

    def close(self):
        try:
            self.call("Browser.close")
        except (DevToolsError, OSError):
            pass
        finally:
            try:
                self.process.wait(timeout=10)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()
            os.close(self._commands)
            os.close(self._answers)

    def _next_message(self, deadline):
        while b"\0" not in self._unread:
            left = deadline - time.monotonic()
            if left <= 0 or not select.select([self._answers], [], [], left)[0]:
                raise DevToolsError(f"Chromium did not answer within {ANSWER_WITHIN} s")
            chunk = os.read(self._answers, 1 << 16)
            if not chunk:
                raise DevToolsError(f"Chromium closed its pipe (exit status {self.process.poll()})")
            self._unread += chunk
        message, self._unread = self._unread.split(b"\0", 1)
        return json.loads(message)


class Page:
    def __init__(self, browser, session):
        self._browser = browser
        self._session = session

    def evaluate(self, expression):
        result = self._browser.call("Runtime.evaluate", self._session, expression=expression, returnByValue=True)
        if "exceptionDetails" in result:
            raise DevToolsError(f"{expression}: {result['exceptionDetails']['text']}")
        return result["result"].get("value")

    def text(self, element_id):
        """The element's text, or None while the document has no such element (still loading)."""
        return self.evaluate(f"document.getElementById({json.dumps(element_id)})?.textContent ?? null")

    def wait_until(self, condition, what, within=10.0):
        deadline = time.monotonic() + within
        while not condition():
            if time.monotonic() > deadline:
                raise AssertionError(f"the page did not show {what} within {within} s")
            time.sleep(0.1)

    def reload(self):
        self._browser.call("Page.reload", self._session)

    def screenshot(self):
        return base64.b64decode(self._browser.call("Page.captureScreenshot", self._session, format="png")["data"])
