"""The simulator's JSON control API (--http): what it reports and changes while clients of the
module use the simulator, and the requests it refuses."""
import json
import time
import urllib.error
import urllib.request

import pytest

import tarsel_sdk_bindings as t
from sim_process import running_sim

LOCO = "rt/LocoApiTopic"
GET_MODE, GET_STATUS = 2017, 2018
START_FAULT = f'{LOCO}:{GET_STATUS}:{{"status":503,"body":"at start"}}'
BALL = {"xmin": 1, "ymin": 2, "xmax": 30, "ymax": 40, "position": [1.5, 0, 0], "tag": "ball",
        "conf": 0.5, "rgb_mean": [250, 120, 0]}


@pytest.fixture(scope="module")
def sim(tmp_path_factory):
    log = tmp_path_factory.mktemp("sim_control") / "requests.jsonl"
    for running in running_sim(["--http", "0", "--fault", START_FAULT], log):
        running.url = running.output.wait_for("http://127.0.0.1:").rstrip("/")
        running.port = int(running.url.rsplit(":", 1)[1])
        yield running


@pytest.fixture(autouse=True)
def fresh(sim):
    assert call(sim, "POST", "/reset") == (200, {})


def call(sim, method, path, body=None, headers=None):
    """The status and JSON answer of one request; body is sent as JSON unless it is bytes."""
    data = body if body is None or isinstance(body, bytes) else json.dumps(body).encode()
    request = urllib.request.Request(sim.url + path, data=data, method=method, headers=headers or {})
    try:
        with urllib.request.urlopen(request, timeout=10) as response:
            return response.status, json.load(response)
    except urllib.error.HTTPError as refused:
        with refused:
            return refused.code, json.load(refused)


def state(sim):
    status, body = call(sim, "GET", "/state")
    assert status == 200
    return body


def requests_since(sim, seq):
    status, body = call(sim, "GET", f"/requests?since={seq}")
    assert status == 200
    return body


def faults(*entries):
    return {"faults": list(entries)}


@pytest.mark.parametrize("method, path, body, headers, status, error", [
    ("POST", "/faults", b"{", {}, 400, "the request body is not valid JSON"),
    ("POST", "/faults", {"faults": 3}, {}, 400, 'a scenario must be a JSON object with a "faults" array'),
    ("POST", "/faults", faults({"service": "rt/NoSuchTopic", "api_id": 1, "status": 1}), {}, 400,
     "unknown service topic 'rt/NoSuchTopic'"),
    ("POST", "/faults", faults({"service": LOCO, "api_id": "2017"}), {}, 400,
     'each scenario fault needs a "service" string and an integer "api_id", got '
     '{"api_id":"2017","service":"rt/LocoApiTopic"}'),
    ("POST", "/faults", faults({"service": LOCO, "api_id": 1, "delay_ms": "x"}), {}, 400,
     'fault "delay_ms" must be a non-negative integer, got "x"'),
    ("POST", "/detections", {"objects": []}, {}, 400, "detections must be a JSON array"),
    ("POST", "/detections", b"[1,", {}, 400, "the request body is not valid JSON"),
    ("GET", "/requests?since=-1", None, {}, 400, "'since' must be a non-negative integer, got '-1'"),
    ("GET", "/requests?since=1x", None, {}, 400, "'since' must be a non-negative integer, got '1x'"),
    ("GET", "/nowhere", None, {}, 404, "no route for GET /nowhere"),
    ("PUT", "/state", b"{}", {}, 404, "no route for PUT /state"),
])
def test_bad_requests_are_answered_with_the_reason(sim, method, path, body, headers, status, error):
    assert call(sim, method, path, body, headers) == (status, {"error": error})
    assert state(sim)["mode"] == "DAMPING"


@pytest.mark.parametrize("headers", [
    {"Host": "attacker.example:{port}"},
    {"Host": "127.0.0.1:1"},
    {"Host": "localhost"},
    {"Origin": "http://attacker.example"},
    {"Origin": "http://localhost:1"},
    {"Origin": "https://127.0.0.1:{port}"},
    {"Origin": "null"},
])
def test_other_hosts_and_origins_are_refused_before_any_route(sim, headers):
    headers = {name: value.format(port=sim.port) for name, value in headers.items()}
    status, body = call(sim, "POST", "/faults", faults({"service": LOCO, "api_id": GET_MODE, "status": 503}),
                        headers)
    assert status == 403
    assert body["error"].startswith("only http://127.0.0.1:")
    assert sim.clients.loco.get_mode().mode_enum() == t.RobotMode.DAMPING


@pytest.mark.parametrize("host", ["127.0.0.1", "localhost"])
def test_own_host_and_origin_are_served(sim, host):
    own = f"{host}:{sim.port}"
    assert call(sim, "GET", "/state", headers={"Host": own, "Origin": f"http://{own}"})[0] == 200


def test_state_follows_what_clients_do(sim):
    sim.clients.loco.change_mode(t.RobotMode.PREPARE)
    sim.clients.loco.rotate_head(0.25, -0.5)
    sim.clients.light.set_led_light_color(10, 20, 30)
    now = state(sim)
    assert (now["mode"], now["body_control"]) == ("PREPARE", "PREPARE")
    assert now["head"] == {"pitch": 0.25, "yaw": -0.5}
    assert now["led"] == [10, 20, 30]
    assert now["odometry"] == {"x": 0.0, "y": 0.0, "yaw": 0.0}
    assert now["trail"] == []


def test_requests_after_a_number_are_listed_in_order(sim):
    last = requests_since(sim, 0)["last_seq"]
    sim.clients.loco.get_mode()
    sim.clients.light.stop_led_light_control()
    listed = requests_since(sim, last)
    assert [(r["seq"], r["topic"], r["api"], r["status"], r["fault"]) for r in listed["requests"]] == [
        (last + 1, LOCO, "get_mode", 0, False), (last + 2, "rt/LightControlApiTopic", "stop_led_light_control", 0, False)]
    assert listed["requests"][0]["api_id"] == GET_MODE
    assert listed["last_seq"] == last + 2
    assert requests_since(sim, last + 2)["requests"] == []


def test_a_fault_added_at_run_time_is_seen_by_clients_until_cleared(sim):
    added = faults({"service": LOCO, "api_id": GET_MODE, "status": 503, "body": "busy"})
    assert call(sim, "POST", "/faults", added) == (200, {"added": 1})
    last = requests_since(sim, 0)["last_seq"]
    with pytest.raises(t.TarselSdkError, match="^RPC error: Request failed with status 503: busy$"):
        sim.clients.loco.get_mode()
    [seen] = requests_since(sim, last)["requests"]
    assert (seen["api_id"], seen["status"], seen["fault"]) == (GET_MODE, 503, True)
    assert call(sim, "DELETE", "/faults") == (200, {})
    assert sim.clients.loco.get_mode().mode_enum() == t.RobotMode.DAMPING
    # Clearing takes the start-up faults too.
    sim.clients.loco.get_status()


def test_reset_restores_the_start_state_and_faults(sim):
    sim.clients.loco.change_mode(t.RobotMode.WALKING)
    assert call(sim, "DELETE", "/faults") == (200, {})
    call(sim, "POST", "/faults", faults({"service": LOCO, "api_id": GET_MODE, "status": 503}))
    assert call(sim, "POST", "/reset") == (200, {})
    assert state(sim)["mode"] == "DAMPING"
    assert sim.clients.loco.get_mode().mode_enum() == t.RobotMode.DAMPING
    with pytest.raises(t.TarselSdkError, match="^RPC error: Request failed with status 503: at start$"):
        sim.clients.loco.get_status()


def test_detections_are_replaced_until_reset(sim):
    vision = sim.clients.vision
    assert call(sim, "POST", "/detections", [BALL]) == (200, {})
    assert state(sim)["detections"] == [BALL]
    vision.start_vision_service(True, True, False)
    assert [(d.tag, d.xmin, d.rgb_mean) for d in vision.get_detection_object()] == [("ball", 1, [250, 120, 0])]
    assert call(sim, "POST", "/reset") == (200, {})
    now = state(sim)
    assert now["vision"] is False
    assert [d["tag"] for d in now["detections"]] == ["person", "cup"]


def test_the_live_page_is_served_whole_with_no_outside_assets(sim):
    with urllib.request.urlopen(sim.url + "/", timeout=10) as response:
        assert response.headers["Content-Type"] == "text/html; charset=utf-8"
        page = response.read().decode()
    assert page.startswith("<!DOCTYPE html>") and page.rstrip().endswith("</html>")
    assert 'new EventSource("/events")' in page
    # The only address in it is SVG's namespace name, which is never fetched.
    assert [word for word in page.split('"') if "//" in word and " " not in word] == ["http://www.w3.org/2000/svg"]
    assert "src=" not in page and "<link" not in page


def next_event(stream):
    """The JSON of the next server-sent event."""
    line = stream.readline().decode()
    assert line.startswith("data: ") and stream.readline() == b"\n"
    return json.loads(line.removeprefix("data: "))


def test_events_push_the_state_and_new_requests(sim):
    with open_events(sim) as stream:
        assert stream.headers["Content-Type"] == "text/event-stream"
        assert next_event(stream)["state"]["mode"] == "DAMPING"
        sim.clients.loco.change_mode(t.RobotMode.PREPARE)
        deadline = time.monotonic() + 5
        while time.monotonic() < deadline:
            update = next_event(stream)
            if update["requests"]:
                break
        assert update["state"]["mode"] == "PREPARE"
        assert [(r["topic"], r["api_id"], r["status"]) for r in update["requests"]][-1] == (LOCO, 2000, 0)


def open_events(sim):
    """An event stream; a view closed just before may hold its place until its next event."""
    deadline = time.monotonic() + 5
    while True:
        try:
            return urllib.request.urlopen(sim.url + "/events", timeout=10)
        except urllib.error.HTTPError as refused:
            refused.close()
            if refused.code != 503 or time.monotonic() > deadline:
                raise
            time.sleep(0.05)


def test_live_views_are_limited_so_the_api_stays_served(sim):
    streams = [open_events(sim) for _ in range(4)]
    try:
        for stream in streams:
            next_event(stream)
        assert call(sim, "GET", "/events") == (503, {"error": "at most 4 live views at once"})
        assert call(sim, "GET", "/state")[0] == 200
    finally:
        for stream in streams:
            stream.close()
