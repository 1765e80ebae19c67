#include "live_view.h"

namespace tarsel::sim {

const std::string_view live_page = R"page(<!DOCTYPE html>
<html lang="en">
<head>
<meta charset="utf-8">
<title>tarsel-sim</title>
<style>
body { font: 14px system-ui, sans-serif; margin: 1em; background: #f6f6f4; color: #222; }
h1 { font-size: 1.2em; margin: 0 0 .6em; }
main { display: grid; grid-template-columns: repeat(auto-fill, minmax(320px, 1fr)); gap: 1em; }
section { background: #fff; border: 1px solid #ddd; border-radius: 6px; padding: .6em .8em; }
h2 { font-size: 1em; margin: 0 0 .4em; }
table { border-collapse: collapse; width: 100%; }
td { padding: 1px 4px; vertical-align: top; }
td:first-child { color: #666; white-space: nowrap; }
svg { width: 100%; background: #fafafa; border: 1px solid #eee; }
#swatch { display: inline-block; width: 3em; height: 1.2em; border: 1px solid #888; vertical-align: middle; }
#requests { grid-column: 1 / -1; max-height: 22em; overflow-y: auto; }
.ok { color: #176b2c; } .pending { color: #777; } .refused { color: #a85d00; } .failed { color: #b00020; }
.fault { background: #b00020; color: #fff; border-radius: 3px; padding: 0 4px; font-size: .85em; }
#link.down { color: #b00020; }
</style>
</head>
<body>
<h1>tarsel-sim <span id="link">connecting…</span></h1>
<main>
<section><h2>Motion</h2><table>
<tr><td>mode</td><td id="mode"></td></tr>
<tr><td>body control</td><td id="body_control"></td></tr>
<tr><td>actions</td><td id="actions"></td></tr>
<tr><td>velocity</td><td id="velocity"></td></tr>
<tr><td>head</td><td id="head"></td></tr>
<tr><td>trajectory</td><td id="trajectory"></td></tr>
</table></section>
<section><h2>Odometry (top view, 1 grid = 1 m)</h2>
<svg id="odometry" viewBox="-5 -5 10 10"><g id="grid"></g>
<polyline id="trail" fill="none" stroke="#3366cc" stroke-width="0.05"/>
<g id="robot"><polygon points="0.3,0 -0.2,0.18 -0.2,-0.18" fill="#b00020"/></g></svg>
<div id="pose"></div></section>
<section><h2>Devices and services</h2><table>
<tr><td>LED</td><td><span id="swatch"></span> <span id="led"></span></td></tr>
<tr><td>grippers</td><td id="grippers"></td></tr>
<tr><td>camera mode</td><td id="camera_mode"></td></tr>
<tr><td>AI chat</td><td id="ai_chat"></td></tr>
<tr><td>face tracking</td><td id="face_tracking"></td></tr>
<tr><td>ASR</td><td id="asr"></td></tr>
<tr><td>TTS</td><td id="tts"></td></tr>
<tr><td>vision</td><td id="vision"></td></tr>
</table></section>
<section><h2>Detections</h2><svg id="detections" viewBox="0 0 640 480"></svg></section>
<section id="requests"><h2>Requests</h2><table><tbody id="request_rows"></tbody></table></section>
</main>
<script>
"use strict";
const SVG = "http://www.w3.org/2000/svg";
const trail = [];
const $ = (id) => document.getElementById(id);
const text = (id, value) => { $(id).textContent = value; };
const onOff = (on) => on ? "on" : "off";
const fixed = (n) => Number(n).toFixed(2);

function svgElement(name, attributes) {
  const element = document.createElementNS(SVG, name);
  for (const [key, value] of Object.entries(attributes)) element.setAttribute(key, value);
  return element;
}

function drawGrid() {
  for (let i = -5; i <= 5; ++i) {
    const width = i === 0 ? 0.03 : 0.01;
    $("grid").append(svgElement("line", {x1: i, y1: -5, x2: i, y2: 5, stroke: "#ccc", "stroke-width": width}));
    $("grid").append(svgElement("line", {x1: -5, y1: i, x2: 5, y2: i, stroke: "#ccc", "stroke-width": width}));
  }
}

// Odometry x points up the page and y to the left, as seen from above.
function showOdometry(odometry) {
  const [x, y, yaw] = [odometry.x, odometry.y, odometry.yaw];
  if (x === 0 && y === 0 && yaw === 0) trail.length = 0;
  const last = trail[trail.length - 1];
  if (!last || Math.hypot(last[0] - x, last[1] - y) > 0.01) trail.push([x, y]);
  if (trail.length > 5000) trail.shift();
  const extent = Math.max(5, ...trail.map(([a, b]) => Math.max(Math.abs(a), Math.abs(b)) + 1));
  $("odometry").setAttribute("viewBox", `${-extent} ${-extent} ${2 * extent} ${2 * extent}`);
  $("trail").setAttribute("points", trail.map(([a, b]) => `${-b},${-a}`).join(" "));
  const degrees = -90 - yaw * 180 / Math.PI;
  $("robot").setAttribute("transform", `translate(${-y} ${-x}) rotate(${degrees})`);
  text("pose", `x ${fixed(x)} m, y ${fixed(y)} m, yaw ${fixed(yaw)} rad`);
}

function showDetections(vision, detections) {
  const picture = $("detections");
  picture.replaceChildren();
  if (!vision) picture.append(svgElement("text", {x: 10, y: 30, fill: "#999"}));
  if (!vision) picture.lastChild.textContent = "vision service stopped; it would report:";
  for (const d of detections) {
    const colour = Array.isArray(d.rgb_mean) ? `rgb(${d.rgb_mean.join(",")})` : "#3366cc";
    picture.append(svgElement("rect", {x: d.xmin, y: d.ymin, width: d.xmax - d.xmin, height: d.ymax - d.ymin,
                                       fill: "none", stroke: colour, "stroke-width": 3}));
    const label = svgElement("text", {x: d.xmin + 3, y: d.ymin + 20, fill: colour, "font-size": 18});
    label.textContent = `${d.tag} ${Math.round((d.conf || 0) * 100)}%`;
    picture.append(label);
  }
}

function showState(s) {
  text("mode", s.mode);
  text("body_control", s.body_control);
  text("actions", s.actions.length ? s.actions.join(", ") : "none");
  text("velocity", `vx ${fixed(s.velocity.vx)}, vy ${fixed(s.velocity.vy)}, vyaw ${fixed(s.velocity.vyaw)}`);
  text("head", `pitch ${fixed(s.head.pitch)} rad, yaw ${fixed(s.head.yaw)} rad`);
  text("trajectory", s.active_trajectory === null ? "none" : s.active_trajectory);
  $("swatch").style.background = s.led ? `rgb(${s.led.join(",")})` : "transparent";
  text("led", s.led ? `rgb(${s.led.join(", ")})` : "off");
  const hands = Object.entries(s.grippers).map(([hand, g]) =>
    `${hand}: position ${g.position}, force ${g.force}, speed ${g.speed}`);
  text("grippers", `${hands.length ? hands.join("; ") : "no command"} (${s.gripper_commands} in all)`);
  text("camera_mode", s.camera_mode);
  for (const key of ["ai_chat", "face_tracking", "asr", "tts", "vision"]) text(key, onOff(s[key]));
  showOdometry(s.odometry);
  showDetections(s.vision, s.detections);
}

function statusClass(status) {
  if (status === 0) return "ok";
  if (status === -1) return "pending";
  return status >= 400 && status < 500 ? "refused" : "failed";
}

function addRequests(requests) {
  const rows = $("request_rows");
  for (const r of requests) {
    const row = document.createElement("tr");
    const time = new Date(r.time * 1000).toLocaleTimeString();
    const what = "status" in r ? `api_id ${r.api_id} → ${r.status}` : `hand ${r.hand} position ${r.position}`;
    const cells = [r.seq, time, r.topic, what];
    for (const value of cells) row.append(Object.assign(document.createElement("td"), {textContent: value}));
    if ("status" in r) row.className = statusClass(r.status);
    if (r.fault) row.lastChild.append(" ", Object.assign(document.createElement("span"),
                                                          {className: "fault", textContent: "fault"}));
    rows.prepend(row);
  }
  while (rows.children.length > 200) rows.lastChild.remove();
}

drawGrid();
const events = new EventSource("/events");
events.onopen = () => { text("link", "live"); $("link").className = ""; };
events.onerror = () => { text("link", "disconnected"); $("link").className = "down"; };
events.onmessage = (message) => {
  const update = JSON.parse(message.data);
  showState(update.state);
  addRequests(update.requests);
};
</script>
</body>
</html>
)page";

}  // namespace tarsel::sim
