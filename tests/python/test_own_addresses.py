"""A service on this computer that announces only its other addresses (Ethernet, Wi-Fi), as DDS
libraries do by default, is reached through the loopback; nothing the client sends leaves it.
Each case runs in a private network namespace with a veth pair (own_host_network.py)."""
import json
import os
import subprocess
import sys
from pathlib import Path

import pytest

DRIVER = Path(__file__).with_name("own_host_network.py")


def run_on_a_networked_computer(service):
    if subprocess.run(["unshare", "-n", "true"], capture_output=True).returncode != 0:
        pytest.skip("no private network namespace here (needs root or user namespaces)")
    ran = subprocess.run(["unshare", "-n", sys.executable, str(DRIVER), service, os.environ["TARSEL_BUILD"]],
                         capture_output=True, text=True, timeout=120)
    assert ran.returncode == 0, ran.stderr
    report = json.loads(ran.stdout.splitlines()[-1])
    if "skip" in report:
        pytest.skip(report["skip"])
    return report


def assert_stays_on_the_loopback(report):
    assert report["sockets"] and all(address.startswith("127.0.0.1:") for address in report["sockets"])
    assert report["sent"] > 0
    assert report["sent_on"] == ["lo"]
    # Unicast to 127.0.0.1 only; the discovery group, when used, on the loopback interface.
    assert set(report["sent_to"]) <= {"127.0.0.1", "239.255.0.1"}, report["sent_to"]


@pytest.mark.parametrize("service", [
    "fastdds-defaults",   # Fast DDS 2.9 with its default participant: announces 10.99.0.1 and 10.99.0.2
    "cyclone-interface",  # Cyclone DDS on interface 10.99.0.2 with participant index 0
    "cyclone-new-address",  # the same on 10.99.0.3, an address the computer got after the client started
])
def test_a_service_announcing_this_computers_other_addresses_answers(service):
    report = run_on_a_networked_computer(service)
    assert report["answers"] == [2, 2]
    assert_stays_on_the_loopback(report)


def test_a_service_announcing_another_computers_address_is_not_reached():
    # Cyclone DDS listening here but announcing 10.99.1.2, the far end of a second veth pair.
    report = run_on_a_networked_computer("cyclone-elsewhere")
    assert report["answers"] == ["RPC error: RPC request timed out after 5s"] * 2
    assert report["other_computer_received"] == 0
    assert_stays_on_the_loopback(report)
