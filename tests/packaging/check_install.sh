#!/bin/sh
# Installs the SDK the two ways a user does and runs programs against the installed copies only:
#  - the Python module: `pip install` of this source tree into a fresh virtual environment, then
#    examples/tour.py with that environment's interpreter and tarsel-sim, then its tarsel-doctor,
#    and the user suite examples/pytest with the fixtures pytest finds installed;
#  - the C++ SDK: `meson install` of BUILD_DIR into a staging directory, then
#    examples/cpp/get_status.cpp compiled with the staged headers and tarsel_sdk.pc and run
#    against the staged tarsel-sim, then the staged tarsel-doctor.
# Run from `make test`; exits non-zero on the first failure and removes what it made.
#
#     tests/packaging/check_install.sh BUILD_DIR
set -eu

src=$(cd "$(dirname "$0")/../.." && pwd)
build=$(cd "${1:?usage: $0 BUILD_DIR}" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
trap 'exit 1' INT TERM
# Nothing may come from the build tree, and nothing is resolved relative to the source tree.
unset PYTHONPATH
cd "$work"

started=$(date +%s)
timed() {
    label=$1
    shift
    begin=$(date +%s)
    "$@"
    echo "ok   $label ($(($(date +%s) - begin)) s)"
}

# A private loopback network keeps the simulator away from other DDS programs on this host;
# where namespaces are not allowed (no root, no user namespaces) the host's loopback is used.
in_private_network() {
    if unshare -n true 2>/dev/null; then
        unshare -n sh -c 'ip link set lo up && exec "$@"' sh "$@"
    else
        echo "note: no network namespace, running on the host's loopback" >&2
        "$@"
    fi
}

# pip's output is only worth reading when it fails.
pip_install() {
    /usr/bin/python3 -m venv --system-site-packages "$work/venv"
    if ! "$work/venv/bin/pip" install --no-build-isolation --no-index --no-cache-dir \
            "$src" >"$work/pip.log" 2>&1; then
        cat "$work/pip.log"
        return 1
    fi
}

# What `make install` installs.
stage_cpp_sdk() {
    meson install -C "$build" --no-rebuild --quiet --tags devel,runtime --destdir "$work/stage"
}

# The staged tarsel_sdk.pc names the final prefix; the sysroot puts the staging directory
# in front of its paths.
staged_pkg_config() {
    pc=$(find "$work/stage" -name tarsel_sdk.pc)
    PKG_CONFIG_PATH=$(dirname "$pc") PKG_CONFIG_SYSROOT_DIR="$work/stage" pkg-config "$@" tarsel_sdk
}

# All installed headers in one file: one that includes a header left out of the install fails.
compile_installed_headers() {
    find "$work/stage" -path '*/include/tarsel_sdk/*.h' | sort \
        | sed 's|.*/include/tarsel_sdk/\(.*\)|#include "\1"|' >"$work/headers.cpp"
    # shellcheck disable=SC2046
    c++ -std=c++23 -fsyntax-only "$work/headers.cpp" $(staged_pkg_config --cflags)
}

compile_cpp_example() {
    cp "$src/examples/cpp/get_status.cpp" "$work/"
    # shellcheck disable=SC2046
    c++ -std=c++23 -o "$work/get_status" "$work/get_status.cpp" $(staged_pkg_config --cflags --libs)
}

# One namespace for all: each program gets a simulator of its own, one after the other; each
# install's doctor must find its simulator's six services.
run_against_installed_sims() {
    in_private_network sh -c 'set -e; for program in "$3" "$5"; do "$1" "$2" "$4" "$program"; done
        for program in "$6" "$8"; do "$1" "$2" "$7" "$program"; done' sh \
        "$work/venv/bin/python" "$src/examples/run_with_sim.py" \
        "$src/examples/tour.py" "$work/venv/bin/tarsel-sim" "$work/venv/bin/tarsel-doctor" \
        "$work/get_status" "$(find "$work/stage" -name tarsel-sim -type f)" "$(find "$work/stage" -name tarsel-doctor -type f)"
}

# A user's pytest suite with pip's install alone: pytest finds the fixtures through their entry
# point, and they find tarsel-sim beside the interpreter.
run_user_pytest_suite() {
    in_private_network env -u TARSEL_SIM -u PYTHONPATH \
        "$work/venv/bin/python" -m pytest -q -p no:cacheprovider "$src/examples/pytest"
}

timed "pip install into a virtual environment" pip_install
"$work/venv/bin/python" "$src/tests/packaging/inspect_venv.py" "$src/tarsel_sdk_py/tarsel_sdk_bindings.pyi"
timed "a user's pytest suite with the installed fixtures" run_user_pytest_suite
timed "meson install of the C++ SDK into a staging directory" stage_cpp_sdk
timed "installed headers compile" compile_installed_headers
timed "C++ example compiled against the staged SDK" compile_cpp_example
timed "tour and doctor (pip-installed), C++ example and doctor (staged SDK), each against its simulator" \
    run_against_installed_sims
echo "packaging check passed in $(($(date +%s) - started)) s"
