"""The live page in a real browser: headless Chromium watches examples/walk_and_turn.py walk its
square against the simulator, and must end showing the final mode and the walked trail."""
import os
import re
import shutil
import subprocess
import sys
from pathlib import Path

import pytest

from devtools import Browser

ROOT = Path(__file__).resolve().parents[2]
ARTIFACTS = Path(os.environ.get("TARSEL_ARTIFACTS", "artifacts"))
SIDE_M = 0.4  # examples/walk_and_turn.py's square
NEAR_M = 0.06  # the trail keeps a point every 5 cm or so


@pytest.fixture
def browser():
    chromium = shutil.which("chromium")
    if chromium is None:
        pytest.fail("chromium not found: `make test` installs it (apt-get install chromium)")
    browser = Browser(chromium)
    yield browser
    browser.close()


def trail_on_page(page):
    """The plotted trail as odometry (x, y) pairs; the plot draws x up and y to the left."""
    points = page.evaluate('document.getElementById("trail")?.getAttribute("points")') or ""
    return [(-float(up), -float(left)) for left, up in re.findall(r"(\S+),(\S+)", points)]


def shows_the_square(trail):
    corners = [(0, 0), (SIDE_M, 0), (SIDE_M, SIDE_M), (0, SIDE_M)]
    visited = all(any(abs(x - cx) < NEAR_M and abs(y - cy) < NEAR_M for x, y in trail) for cx, cy in corners)
    inside = all(-NEAR_M < x < SIDE_M + NEAR_M and -NEAR_M < y < SIDE_M + NEAR_M for x, y in trail)
    return visited and inside


def save(name, data):
    ARTIFACTS.mkdir(parents=True, exist_ok=True)
    (ARTIFACTS / name).write_bytes(data)


def test_the_page_watches_walk_and_turn_to_its_end(tarsel_sim, browser):
    page = browser.open(tarsel_sim.url + "/", 1280, 900)
    page.wait_until(lambda: page.text("link") == "live" and page.text("mode") == "DAMPING", "the start state")

    walk = subprocess.run([sys.executable, str(ROOT / "examples/walk_and_turn.py")],
                          capture_output=True, text=True, timeout=120)
    assert walk.returncode == 0, walk.stderr
    assert "side 4 done" in walk.stdout

    page.wait_until(lambda: page.text("mode") == "PREPARE", "the final mode PREPARE")
    page.wait_until(lambda: shows_the_square(trail_on_page(page)), "the walked square")
    x, y = re.match(r"x (\S+) m, y (\S+) m", page.text("pose")).groups()
    assert abs(float(x)) < NEAR_M and abs(float(y)) < NEAR_M, page.text("pose")
    assert page.evaluate('document.querySelectorAll("#request_rows tr.ok").length') >= 20
    save("live_view.html", page.evaluate("document.documentElement.outerHTML").encode())
    save("live_view.png", page.screenshot())

    # The trail is the simulator's, so a page opened after the walk shows it too.
    page.reload()
    page.wait_until(lambda: page.text("mode") == "PREPARE", "the final mode after a reload")
    assert shows_the_square(trail_on_page(page))
