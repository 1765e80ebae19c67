"""A computer with a network besides the loopback, for test_own_addresses.py; run as root inside
a private network namespace: python3 own_host_network.py SERVICE BUILD.

A veth pair gives the namespace the addresses 10.99.0.1 and 10.99.0.2. A fresh Python program
creates a client with no start-up wait while SERVICE runs on rt/LocoApiTopic with its DDS
library's set-up, not ours, and calls get_mode() twice, while every datagram in the namespace
is captured.
Prints one JSON object: the answers, the client's sockets, where its datagrams went and, for
"cyclone-elsewhere", what reached the other computer. Prints {"skip": REASON} where the kernel
cannot make the network.
"""
import json
import os
import signal
import socket
import struct
import subprocess
import sys
import threading
import time

SERVICE_TOPIC = "rt/LocoApiTopic"
OTHER_COMPUTER = "10.99.1.2"
NEW_ADDRESS = "10.99.0.3"  # given to the computer once the client exists

CLIENT = """
import json, sys, tarsel_sdk_bindings as t
client = t.TarselClient(startup_wait_sec=0)
print("created", flush=True)
sys.stdin.readline()  # the service has started
answers = []
for _ in range(2):
    try:
        answers.append(client.get_mode().mode)
    except t.TarselSdkError as failed:
        answers.append(str(failed))
print(json.dumps(answers), flush=True)
sys.stdin.read()  # alive, sockets open, until told
"""

# Counts the datagrams that reach the other computer's DDS ports.
LISTENER = f"""
import select, socket, sys
sockets = []
for port in (7400, 7410, 7411, 7412, 7413):
    s = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
    s.bind(("{OTHER_COMPUTER}", port))
    sockets.append(s)
print("listening", flush=True)
count = 0
while True:
    readable, _, _ = select.select(sockets + [sys.stdin], [], [])
    if sys.stdin in readable:
        break
    for s in readable:
        s.recv(65536)
        count += 1
print(count, flush=True)
"""


def cyclone_config(interface, external=None, index=0):
    advertised = f"<ExternalNetworkAddress>{external}</ExternalNetworkAddress>" if external else ""
    return (f'<CycloneDDS><Domain id="any"><General><Interfaces><NetworkInterface address="{interface}"/>'
            f"</Interfaces>{advertised}</General><Discovery><ParticipantIndex>{index}</ParticipantIndex></Discovery>"
            "</Domain></CycloneDDS>")


# The system's tools run without the sanitizer runtime `make test-sanitize` preloads for the suite.
TOOL_ENV = {key: value for key, value in os.environ.items() if key != "LD_PRELOAD"}


def ip(*args):
    subprocess.run(["ip", *args], check=True, capture_output=True, env=TOOL_ENV)


def make_network():
    ip("link", "set", "lo", "up")
    try:
        ip("link", "add", "va", "type", "veth", "peer", "name", "vb")
    except subprocess.CalledProcessError as refused:
        print(json.dumps({"skip": f"no veth pair here: {refused.stderr.decode().strip()}"}))
        sys.exit(0)
    ip("addr", "add", "10.99.0.1/24", "dev", "va")
    ip("addr", "add", "10.99.0.2/24", "dev", "vb")
    ip("link", "set", "va", "up")
    ip("link", "set", "vb", "up")


def other_computer():
    """A namespace of its own at 10.99.1.2, linked to this one (10.99.1.1); its listener."""
    holder = subprocess.Popen(["unshare", "-n", "sleep", "600"], env=TOOL_ENV)
    time.sleep(0.2)
    ip("link", "add", "vc", "type", "veth", "peer", "name", "vd", "netns", str(holder.pid))
    ip("addr", "add", "10.99.1.1/24", "dev", "vc")
    ip("link", "set", "vc", "up")
    inside = ["nsenter", "-t", str(holder.pid), "-n"]
    for args in (["lo", "up"], ["vd", "up"]):
        subprocess.run(inside + ["ip", "link", "set", *args], check=True, env=TOOL_ENV)
    subprocess.run(inside + ["ip", "addr", "add", f"{OTHER_COMPUTER}/24", "dev", "vd"], check=True, env=TOOL_ENV)
    listener = subprocess.Popen(inside + [sys.executable, "-c", LISTENER], stdin=subprocess.PIPE,
                                stdout=subprocess.PIPE, text=True, env=TOOL_ENV)
    assert listener.stdout.readline().strip() == "listening"
    return holder, listener


class Capture:
    """Every IPv4 UDP datagram on every interface: (interface, source ip, source port, destination ip)."""

    def __init__(self):
        self.datagrams = []
        self._socket = socket.socket(socket.AF_PACKET, socket.SOCK_RAW, socket.htons(0x0003))  # ETH_P_ALL
        self._socket.setsockopt(socket.SOL_SOCKET, socket.SO_RCVBUF, 8 << 20)
        self._socket.settimeout(0.1)
        self._running = True
        self._thread = threading.Thread(target=self._run, daemon=True)
        self._thread.start()

    def _run(self):
        while self._running:
            try:
                frame, (interface, *_) = self._socket.recvfrom(65536)
            except socket.timeout:
                continue
            # Ethernet header (the loopback has one too), then IPv4 carrying UDP.
            if len(frame) < 42 or frame[12:14] != b"\x08\x00" or frame[23] != 17:
                continue
            header_length = (frame[14] & 0x0F) * 4
            source_port, = struct.unpack("!H", frame[14 + header_length:16 + header_length])
            self.datagrams.append(
                (interface, socket.inet_ntoa(frame[26:30]), source_port, socket.inet_ntoa(frame[30:34])))

    def stop(self):
        self._running = False
        self._thread.join()
        self._socket.close()


def start_service(kind, build):
    if kind == "fastdds-defaults":
        command, env = [os.path.join(build, "bench", "rpc_responder"), "defaults", SERVICE_TOPIC], {}
    else:
        command = [os.path.join(build, "tests", "interop", "interop_peer"), SERVICE_TOPIC, '{"mode":2}']
        config = {"cyclone-interface": cyclone_config("10.99.0.2"),
                  "cyclone-new-address": cyclone_config(NEW_ADDRESS, index=5),  # the client holds index 0
                  "cyclone-elsewhere": cyclone_config("10.99.0.2", external=OTHER_COMPUTER)}[kind]
        env = {"INTEROP_PEER_CONFIG": config}
    service = subprocess.Popen(command, stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True,
                               env=dict(os.environ, **env))
    assert service.stdout.readline().strip() == "ready", f"{kind} did not start"
    return service


def client_sockets(pid):
    """The local addresses of the client's UDP sockets, from ss."""
    listed = subprocess.run(["ss", "-uanpH"], check=True, capture_output=True, text=True, env=TOOL_ENV).stdout
    return sorted(line.split()[3] for line in listed.splitlines() if f"pid={pid}," in line)


def main():
    kind, build = sys.argv[1], sys.argv[2]
    make_network()
    elsewhere = other_computer() if kind == "cyclone-elsewhere" else None
    capture = Capture()
    # As on a robot, the service runs before the program starts, except where the computer gets
    # the service's address after the client has read the computer's addresses.
    late = kind == "cyclone-new-address"
    service = None if late else start_service(kind, build)
    client = subprocess.Popen([sys.executable, "-c", CLIENT], stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True)
    assert client.stdout.readline().strip() == "created"
    if late:
        ip("addr", "add", f"{NEW_ADDRESS}/24", "dev", "vb")
        service = start_service(kind, build)
    client.stdin.write("go\n")
    client.stdin.flush()
    answers = json.loads(client.stdout.readline())
    sockets = client_sockets(client.pid)
    bound = {tuple(address.rsplit(":", 1)) for address in sockets}
    client.stdin.close()
    client.wait(timeout=30)
    capture.stop()
    service.send_signal(signal.SIGTERM)
    service.wait(timeout=10)
    sent = [(interface, destination) for interface, source, port, destination in capture.datagrams
            if (source, str(port)) in bound or ("0.0.0.0", str(port)) in bound]
    report = {"answers": answers, "sockets": sockets, "sent": len(sent),
              "sent_on": sorted({interface for interface, _ in sent}),
              "sent_to": sorted({destination for _, destination in sent})}
    if elsewhere:
        holder, listener = elsewhere
        listener.stdin.close()
        report["other_computer_received"] = int(listener.stdout.readline())
        holder.kill()
    print(json.dumps(report))


if __name__ == "__main__":
    main()
