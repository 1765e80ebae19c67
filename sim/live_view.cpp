/*
 * Holds the one HTML page the control server sends for GET /: a dashboard that opens an
 * EventSource on /events and, for each server-sent event, redraws the robot state and adds the new
 * request lines. The state fields it reads (mode, odometry, trail, grippers, detections and the
 * rest) and the request fields (seq, time, topic, status, fault) follow the JSON that the control
 * server's events carry. It is plain text in a raw string literal, with no server-side templating.
 */
#include "live_view.h"

namespace tarsel::sim {

// The odometry plot rounds its reach up: reach 1.7 m gives ceil(1.7 × 1.2 × 4) / 4 = 2.25 m either
// side, with 1 m grid lines since that is over 2; the grid is redrawn only when the extent
// changes. Points are drawn at (−y, −x) so x points up. Request rows go in newest first and only
// the latest 200 stay; status 0 shows as ok, −1 as pending, 4xx as refused, anything else as
// failed, and a line without a status is shown as a gripper command.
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
@media (min-width: 1000px) { #requests { grid-column: span 2; max-height: 26em; } }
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
<section><h2>Odometry (top view, grid <span id="grid_step"></span>)</h2>
<svg id="odometry" viewBox="-1 -1 2 2"><g id="grid"></g>
<polyline id="trail" fill="none" stroke="#3366cc" stroke-linejoin="round"/>
<g id="robot"><polygon points="0.6,0 -0.4,0.36 -0.4,-0.36" fill="#b00020"/></g></svg>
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
const $ = (id) => document.getElementById(id);
const text = (id, value) => { $(id).textContent = value; };
const onOff = (on) => on ? "on" : "off";
// Adding 0 turns a -0 from rounding into 0, so a robot back at the start shows 0.00, not -0.00.
const fixed = (n) => (Math.round(Number(n) * 100) / 100 + 0).toFixed(2);

function svgElement(name, attributes) {
  const element = document.createElementNS(SVG, name);
  for (const [key, value] of Object.entries(attributes)) element.setAttribute(key, value);
  return element;
}

// The plot fits the walk: at least 1 m either side of the start, with a grid line per 0.25 m,
// 1 m or 10 m so that there are a few across.
function drawGrid(extent) {
  const step = extent <= 2 ? 0.25 : extent <= 10 ? 1 : 10;
  const grid = $("grid");
  grid.replaceChildren();
  for (let i = -Math.floor(extent / step); i <= extent / step; ++i) {
    const at = i * step, width = extent / (i === 0 ? 150 : 500);
    grid.append(svgElement("line", {x1: at, y1: -extent, x2: at, y2: extent, stroke: "#ccc", "stroke-width": width}));
    grid.append(svgElement("line", {x1: -extent, y1: at, x2: extent, y2: at, stroke: "#ccc", "stroke-width": width}));
  }
  text("grid_step", `${step} m`);
}

// Odometry x points up the page and y to the left, as seen from above.
let plotted = 0;  // the extent the grid is drawn for
function showOdometry(odometry, walked) {
  const [x, y, yaw] = [odometry.x, odometry.y, odometry.yaw];
  const trail = walked.concat([[x, y]]);
  const reach = Math.max(...trail.map(([a, b]) => Math.max(Math.abs(a), Math.abs(b))));
  const extent = Math.max(1, Math.ceil((reach * 1.2) * 4) / 4);
  if (extent !== plotted) {
    plotted = extent;
    $("odometry").setAttribute("viewBox", `${-extent} ${-extent} ${2 * extent} ${2 * extent}`);
    drawGrid(extent);
  }
  $("trail").setAttribute("stroke-width", extent / 100);
  $("trail").setAttribute("points", trail.map(([a, b]) => `${-b},${-a}`).join(" "));
  const degrees = -90 - yaw * 180 / Math.PI;
  $("robot").setAttribute("transform", `translate(${-y} ${-x}) rotate(${degrees}) scale(${extent / 10})`);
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
  showOdometry(s.odometry, s.trail);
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
    const operation = r.api ?? `api_id ${r.api_id}`;
    const what = "status" in r ? `${operation} → ${r.status}` : `hand ${r.hand} position ${r.position}`;
    const cells = [r.seq, time, r.topic, what];
    for (const value of cells) row.append(Object.assign(document.createElement("td"), {textContent: value}));
    if ("status" in r) row.className = statusClass(r.status);
    if (r.fault) row.lastChild.append(" ", Object.assign(document.createElement("span"),
                                                          {className: "fault", textContent: "fault"}));
    rows.prepend(row);
  }
  while (rows.children.length > 200) rows.lastChild.remove();
}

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
