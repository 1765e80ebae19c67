"""Run by a virtual environment's interpreter after `pip install`: the module must come from that
environment, with its type hints, pytest plugin, tarsel-sim and tarsel-doctor beside it, and the
wheel must hold nothing else (no C++ headers, library or pkg-config file).

    venv/bin/python tests/packaging/inspect_venv.py tarsel_sdk_py/tarsel_sdk_bindings.pyi
"""
import importlib.metadata
import pathlib
import sys
import sysconfig

import tarsel_sdk_bindings


def installed_files(venv):
    """What the wheel put into the environment, relative to it, without its own metadata and
    the bytecode pip compiles from it."""
    dist = importlib.metadata.distribution("tarsel-sdk-bindings")
    paths = (pathlib.Path(dist.locate_file(f)).resolve() for f in dist.files)
    return {p.relative_to(venv) for p in paths
            if not p.parent.name.endswith(".dist-info") and p.parent.name != "__pycache__"}


def problems(stub_source):
    venv = pathlib.Path(sys.prefix).resolve()
    platlib = pathlib.Path(sysconfig.get_path("platlib")).resolve()
    module = pathlib.Path(tarsel_sdk_bindings.__file__).resolve()
    stub = platlib / "tarsel_sdk_bindings-stubs" / "__init__.pyi"
    expected = {platlib / module.name, stub, stub.with_name("py.typed"), venv / "bin" / "tarsel-sim",
                venv / "bin" / "tarsel-doctor", platlib / "tarsel_sim_pytest.py"}

    found = []
    if module.parent != platlib:
        found.append(f"tarsel_sdk_bindings imported from {module}, not from {platlib}")
    if stub.is_file() and stub.read_text() != pathlib.Path(stub_source).read_text():
        found.append(f"{stub} differs from {stub_source}")
    plugins = {e.name: e.value for e in importlib.metadata.entry_points(group="pytest11")}
    if plugins.get("tarsel_sim") != "tarsel_sim_pytest":
        found.append(f"pytest is not told of the tarsel_sim_pytest plugin: {plugins}")
    actual = installed_files(venv)
    wanted = {p.relative_to(venv) for p in expected}
    found += [f"the wheel installed {p}" for p in sorted(actual - wanted)]
    found += [f"the wheel lacks {p}" for p in sorted(wanted - actual)]
    return found


def main(argv):
    found = problems(argv[1])
    for problem in found:
        print(f"FAIL {problem}")
    if not found:
        print(f"ok   {tarsel_sdk_bindings.__file__} with its type hints, pytest plugin, tarsel-sim and tarsel-doctor, nothing else")
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
