"""The pytest fixtures that come with the module, run as a user's suite runs them: pytest in a
process of its own, on examples/pytest, with nothing but the plugin and the simulator."""
import os
import subprocess
import sys
from pathlib import Path

SOURCE = Path(__file__).resolve().parents[2]
PLUGIN_DIR = SOURCE / "tarsel_sdk_py"
USER_SUITE = SOURCE / "examples" / "pytest"


def run_user_suite(**env):
    # The build tree has no installed entry point, so the plugin is named; pip's install is
    # checked by tests/packaging.
    path = os.pathsep.join([os.environ["PYTHONPATH"], str(PLUGIN_DIR)])
    return subprocess.run([sys.executable, "-m", "pytest", "-q", "-p", "no:cacheprovider", "-p", "tarsel_sim_pytest",
                           str(USER_SUITE)], capture_output=True, text=True, timeout=120,
                          env=dict(os.environ, PYTHONPATH=path, **env), cwd=USER_SUITE)


def test_the_example_suite_passes_with_one_simulator_reset_between_tests():
    ran = run_user_suite()
    assert ran.returncode == 0, ran.stdout + ran.stderr
    assert ran.stdout.splitlines()[-1].startswith("3 passed")


def test_without_a_simulator_the_suite_says_how_to_name_one():
    ran = run_user_suite(TARSEL_SIM="", PATH="/nonexistent")
    assert ran.returncode != 0
    assert "tarsel-sim not found: give --tarsel-sim PATH or set TARSEL_SIM" in ran.stdout
