"""Every Python snippet of the README, of the site's pages and of the reference's examples runs
against the simulator, so none of them can drift from the module."""
import ast
import os
import re
import subprocess
import sys
from pathlib import Path

import pytest

ROOT = Path(__file__).resolve().parents[2]
STUB = ROOT / "tarsel_sdk_py" / "tarsel_sdk_bindings.pyi"


def markdown_snippets(path):
    text = path.read_text()
    for found in re.finditer(r"^```python\n(.*?)^```", text, re.S | re.M):
        yield f"{path.name}:{text.count(chr(10), 0, found.start()) + 1}", found.group(1)


def dedented(lines):
    """Lines as one block of code, their common indentation removed."""
    indent = min(len(line) - len(line.lstrip()) for line in lines if line.strip())
    return "\n".join(line[indent:] for line in lines).strip() + "\n"


def indented_block(lines, start):
    """The lines indented under lines[start - 1], up to the first line indented less."""
    body = []
    for line in lines[start:]:
        if line.strip() and not line.startswith("   "):
            break
        body.append(line)
    return dedented(body)


def rst_snippets(path):
    lines = path.read_text().splitlines()
    for number, line in enumerate(lines):
        if line.strip() == ".. code-block:: python":
            yield f"{path.relative_to(ROOT)}:{number + 1}", indented_block(lines, number + 1)


def stub_examples():
    """The literal blocks under "Example:" in the stub's docstrings, with the module's names."""
    for node in ast.walk(ast.parse(STUB.read_text())):
        if isinstance(node, ast.ClassDef) and (doc := ast.get_docstring(node)) and "Example:" in doc:
            lines = doc.split("Example:", 1)[1].splitlines()
            start = next(number for number, line in enumerate(lines) if line.strip() == "::") + 1
            yield f"{STUB.name}:{node.name}", "from tarsel_sdk_bindings import *\n" + dedented(lines[start:])


def all_snippets():
    yield from markdown_snippets(ROOT / "README.md")
    for page in sorted((ROOT / "docs").glob("*.rst")):
        yield from rst_snippets(page)
    yield from stub_examples()


SNIPPETS = list(all_snippets())


@pytest.mark.parametrize("code", [code for _, code in SNIPPETS], ids=[where for where, _ in SNIPPETS])
def test_the_snippet_runs_against_the_simulator(code, tarsel_robot):
    if "def test_" in code:
        # A test suite shown whole: it is a file of examples/, which its own test runs.
        suites = [path.read_text() for path in (ROOT / "examples").rglob("test_*.py")]
        assert code in suites, "the suite shown is not the one in examples/"
        return
    ran = subprocess.run([sys.executable, "-c", code], capture_output=True, text=True, timeout=120,
                         env=dict(os.environ))
    assert ran.returncode == 0, ran.stdout + ran.stderr


def test_snippets_are_found_in_each_kind_of_source():
    kinds = {where.split(":")[0].rsplit(".", 1)[-1] for where, _ in SNIPPETS}
    assert {"md", "rst", "pyi"} <= kinds, kinds
