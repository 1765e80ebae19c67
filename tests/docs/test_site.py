"""The documentation site: it builds with no warning, and headless Chromium shows its index and
the TarselClient reference with the class's title and a method's docstring."""
import ast
import os
import shutil
import subprocess
import sys
from pathlib import Path

import pytest

ROOT = Path(__file__).resolve().parents[2]
sys.path.insert(0, str(ROOT / "tests" / "browser"))
from devtools import WITHOUT_PRELOAD, Browser  # noqa: E402

STUB = ROOT / "tarsel_sdk_py" / "tarsel_sdk_bindings.pyi"
ARTIFACTS = Path(os.environ.get("TARSEL_ARTIFACTS", "artifacts"))


@pytest.fixture(scope="module")
def site(tmp_path_factory):
    out = tmp_path_factory.mktemp("site")
    built = subprocess.run(["sphinx-build", "-W", "--keep-going", "-q", "-b", "html", str(ROOT / "docs"), str(out)],
                           capture_output=True, text=True, timeout=300, env=WITHOUT_PRELOAD)
    assert built.returncode == 0, built.stdout + built.stderr
    return out


def chromium_path():
    browser = shutil.which("chromium")
    if browser is None:
        pytest.fail("chromium not found: `make test` installs it (apt-get install chromium)")
    return browser


def chromium(*args):
    return subprocess.run([chromium_path(), "--headless=new", "--no-sandbox", "--disable-gpu", *args],
                          capture_output=True, text=True, timeout=120, env=WITHOUT_PRELOAD)


def screenshot(url, path):
    """The page as shown once loaded: --screenshot alone can catch a long page before it is drawn."""
    browser = Browser(chromium_path())
    try:
        page = browser.open(url, 1280, 1000)
        # about:blank, which the tab shows first, is complete at once.
        loaded = "location.protocol === 'file:' && document.readyState === 'complete'"
        page.wait_until(lambda: page.evaluate(loaded), "the loaded page")
        page.evaluate("location.hash && document.getElementById(location.hash.slice(1)).scrollIntoView()")
        path.write_bytes(page.screenshot())
    finally:
        browser.close()


def first_line_of_docstring(class_name, method_name):
    for node in ast.parse(STUB.read_text()).body:
        if isinstance(node, ast.ClassDef) and node.name == class_name:
            for item in node.body:
                if isinstance(item, ast.FunctionDef) and item.name == method_name:
                    return ast.get_docstring(item).splitlines()[0]
    raise AssertionError(f"{class_name}.{method_name} has no docstring in the stub")


def test_the_index_reaches_every_page(site):
    dom = chromium("--dump-dom", (site / "index.html").as_uri()).stdout
    for page in ("getting_started.html", "concepts.html", "simulator.html", "cpp.html",
                 "autoapi/tarsel_sdk_bindings/index.html", "figures.html"):
        assert f'href="{page}"' in dom, page


def test_the_reference_shows_tarsel_client_and_its_methods(site):
    page = (site / "autoapi" / "tarsel_sdk_bindings" / "index.html").as_uri() + "#tarsel_sdk_bindings.TarselClient"
    dom = chromium("--dump-dom", page).stdout
    assert 'id="tarsel_sdk_bindings.TarselClient"' in dom
    assert 'id="tarsel_sdk_bindings.TarselClient.get_mode"' in dom
    # The docstring as rendered: HTML escapes quotes and the like, so compare its words.
    words = first_line_of_docstring("TarselClient", "get_mode").split()
    assert " ".join(words[:6]) in " ".join(dom.split()), words
    ARTIFACTS.mkdir(parents=True, exist_ok=True)
    screenshot(page, ARTIFACTS / "docs_tarsel_client.png")


def test_every_name_is_in_the_reference_in_the_modules_order(site):
    tree = ast.parse(STUB.read_text())
    names = next(ast.literal_eval(node.value) for node in tree.body
                 if isinstance(node, ast.Assign) and node.targets[0].id == "__all__")
    html = (site / "autoapi" / "tarsel_sdk_bindings" / "index.html").read_text()
    positions = [html.find(f'id="tarsel_sdk_bindings.{name}"') for name in names]
    assert -1 not in positions, [name for name, at in zip(names, positions) if at == -1]
    assert positions == sorted(positions)
