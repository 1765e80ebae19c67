/*
 * Simulates the robot's services behind one mutex. Robot::handle checks the request header and
 * body as JSON, then dispatch routes by topic to a per-service handler. Each handler validates
 * body members through throwing helpers and updates the model; a Refusal becomes a 400 or 409
 * reply, and any other exception becomes 500. Odometry is integrated lazily: velocities are stored
 * with the time they began, pose_at projects from there, and advance_odometry folds that
 * projection into the pose and trail before any velocity or mode change. Gestures and body-control
 * overrides expire by time and are pruned whenever status is read or an action is added.
 */
#include "robot.h"

#include <array>
#include <cmath>
#include <limits>

#include "client/ai.h"
#include "client/light_control.h"
#include "client/loco.h"
#include "client/vision.h"
#include "client/z2_camera.h"

namespace tarsel::sim {

using nlohmann::json;
using namespace std::chrono_literals;

namespace {

// How long a gesture or a transient body control stays visible in get_status.
constexpr auto show_time = 3s;

// Bounds on what one client can make the model keep. Gestures last show_time each, so more
// than 64 on show at once is a flood, not a program; 64 loaded trajectories is far beyond what
// a program juggles; a path longer than PATH_MAX (4096) names no file on Linux.
constexpr std::size_t max_actions_on_show = 64;
constexpr std::size_t max_trajectories = 64;
constexpr std::size_t max_path_bytes = 4096;

// Walking and turning speeds beyond any robot's (m/s, rad/s). Within them odometry grows by at
// most 1000 m a second, so it stays finite however long the simulator runs.
constexpr double max_speed = 1000;

// The walked path kept for watchers: a point every 5 cm or so, the last 2000 (100 m or more of
// walking), so the state a viewer is pushed stays a few tens of kilobytes however long it walks.
constexpr double trail_spacing = 0.05;
constexpr std::size_t max_trail_points = 2000;

// Ends a request with an error status; caught in Robot::handle.
struct Refusal {
  // Either 400, from bad_request, or 409, from conflict. It becomes the reply's status, with the
  // message as its body.
  int status;
  std::string message;
};

// 400 is for a body that is malformed or out of range; 409, from conflict, is for a well-formed
// request that the current state does not allow.
[[noreturn]] void bad_request(std::string message) { throw Refusal{400, std::move(message)}; }
[[noreturn]] void conflict(std::string message) { throw Refusal{409, std::move(message)}; }

// Turns a service's state on (a start) or off (a stop); starting what runs, or stopping what
// does not, is refused.
void switch_state(bool& state, bool on, std::string_view what, std::string_view running = "running") {
  // For example, starting AI chat twice throws 409 "AI chat is already running", and the state is
  // left unchanged.
  if (state == on) conflict(str(what, on ? " is already " : " is not ", running));
  state = on;
}

const json& member(const json& body, std::string_view key) {
  const auto found = body.find(key);
  if (found == body.end()) bad_request(str("body is missing the key '", key, "'"));
  return *found;
}

// Always finite: nlohmann refuses a literal beyond the double range as invalid JSON.
double number(const json& body, std::string_view key) {
  // Integers and floating-point numbers are both accepted and read as double.
  const json& value = member(body, key);
  if (!value.is_number()) bad_request(str("'", key, "' must be a number"));
  return value.get<double>();
}

double speed(const json& body, std::string_view key) {
  const double result = number(body, key);
  // The bound is inclusive: 1000 is accepted, 1000.5 is refused with 400.
  if (std::fabs(result) > max_speed) bad_request(str("'", key, "' is out of range -", max_speed, "..", max_speed));
  return result;
}

// The default range is that of int32. Callers narrow it, as the LED channels do with 0..255.
std::int64_t integer(const json& body, std::string_view key,
                     std::int64_t low = std::numeric_limits<std::int32_t>::min(),
                     std::int64_t high = std::numeric_limits<std::int32_t>::max()) {
  const json& value = member(body, key);
  if (!value.is_number_integer()) bad_request(str("'", key, "' must be an integer"));
  // An unsigned value above INT64_MAX would wrap negative when read as int64. For example,
  // 18446744073709551615 would read as -1 and pass a signed range check, so it is compared
  // unsigned first.
  if (value.is_number_unsigned() && value.get<std::uint64_t>() > static_cast<std::uint64_t>(high)) {
    bad_request(str("'", key, "' is out of range ", low, "..", high));
  }
  const auto result = value.get<std::int64_t>();
  if (result < low || result > high) bad_request(str("'", key, "' is out of range ", low, "..", high));
  return result;
}

bool boolean(const json& body, std::string_view key) {
  const json& value = member(body, key);
  if (!value.is_boolean()) bad_request(str("'", key, "' must be true or false"));
  return value.get<bool>();
}

std::string text(const json& body, std::string_view key) {
  const json& value = member(body, key);
  if (!value.is_string()) bad_request(str("'", key, "' must be a string"));
  return value.get<std::string>();
}

const json& object(const json& body, std::string_view key) {
  const json& value = member(body, key);
  if (!value.is_object()) bad_request(str("'", key, "' must be an object"));
  return value;
}

template <RobotEnum E> E enumerated(const json& body, std::string_view key) {
  // The value must first fit in int32. A number that names no member of E is refused with 400,
  // naming the enum.
  const auto value = integer(body, key);
  const auto member = enum_from<E>(static_cast<std::int32_t>(value));
  if (!member) bad_request(str("'", key, "' value ", value, " is not a ", EnumInfo<E>::name));
  return *member;
}

// The member's name, or the number when it names none.
template <RobotEnum E> json enum_name(std::int32_t value) {
  // Used by state_json so a viewer sees names, while unknown numbers still show as they are.
  const auto member = enum_from<E>(value);
  return member ? json(member_name(*member)) : json(value);
}

// Walking maps to one of two gaits depending on whether the WBC gait was entered. Unknown mode
// maps to unknown body control.
BodyControl body_control_of(RobotMode mode, bool wbc_gait) {
  switch (mode) {
    case RobotMode::damping: return BodyControl::damping;
    case RobotMode::prepare: return BodyControl::prepare;
    case RobotMode::walking: return wbc_gait ? BodyControl::wbc_gait : BodyControl::humanlike_gait;
    case RobotMode::custom: return BodyControl::custom;
    case RobotMode::soccer: return BodyControl::soccer_gait;
    case RobotMode::unknown: break;
  }
  return BodyControl::unknown;
}

// Maps each dance or gesture id to the Action shown in get_status. stop maps to unknown, but
// loco's dance case never shows it.
Action action_of(DanceId dance) {
  switch (dance) {
    case DanceId::new_year: return Action::dance_new_year;
    case DanceId::nezha: return Action::dance_nezha;
    case DanceId::towards_future: return Action::dance_towards_future;
    case DanceId::dabbing_gesture: return Action::gesture_dabbing;
    case DanceId::ultraman_gesture: return Action::gesture_ultraman;
    case DanceId::respect_gesture: return Action::gesture_respect;
    case DanceId::cheering_gesture: return Action::gesture_cheer;
    case DanceId::lucky_cat_gesture: return Action::gesture_lucky_cat;
    case DanceId::stop: break;
  }
  return Action::unknown;
}

// Counts every Action whose underlying value lies from dance_new_year to gesture_boxing inclusive.
// loco's dance case uses it so at most one dance or gesture is on show.
bool is_dance(std::int32_t action) {
  return action >= std::to_underlying(Action::dance_new_year) && action <= std::to_underlying(Action::gesture_boxing);
}

// Rigid transforms in the odometry frame: position and unit quaternion (x, y, z, w).
struct Rigid {
  std::array<double, 3> p{0, 0, 0};
  std::array<double, 4> q{0, 0, 0, 1};
};

// Hamilton product with the components stored as x, y, z, w, so w is the last element.
std::array<double, 4> multiply(const std::array<double, 4>& a, const std::array<double, 4>& b) {
  return {a[3] * b[0] + a[0] * b[3] + a[1] * b[2] - a[2] * b[1], a[3] * b[1] - a[0] * b[2] + a[1] * b[3] + a[2] * b[0],
          a[3] * b[2] + a[0] * b[1] - a[1] * b[0] + a[2] * b[3], a[3] * b[3] - a[0] * b[0] - a[1] * b[1] - a[2] * b[2]};
}

// Computes q·v·q*; the conjugate stands for the inverse because q is unit length.
std::array<double, 3> rotate(const std::array<double, 4>& q, const std::array<double, 3>& v) {
  const auto r = multiply(multiply(q, {v[0], v[1], v[2], 0}), {-q[0], -q[1], -q[2], q[3]});
  return {r[0], r[1], r[2]};
}

// Applies b within a's frame: b's position is rotated by a and offset by a's position, and the
// rotations multiply a then b.
Rigid compose(const Rigid& a, const Rigid& b) {
  const auto moved = rotate(a.q, b.p);
  return {{a.p[0] + moved[0], a.p[1] + moved[1], a.p[2] + moved[2]}, multiply(a.q, b.q)};
}

// For example, a at (1, 0, 0) yawed +90° gives a rotation of -90° and position -(0, -1, 0) = (0,
// 1, 0). Composing the two then gives the identity.
Rigid inverse(const Rigid& a) {
  const std::array<double, 4> q{-a.q[0], -a.q[1], -a.q[2], a.q[3]};
  const auto p = rotate(q, a.p);
  return {{-p[0], -p[1], -p[2]}, q};
}

// Pitch about y is applied first, then yaw about z, so the pitch axis turns with the yaw.
std::array<double, 4> yaw_pitch(double yaw, double pitch) {
  return multiply({0, 0, std::sin(yaw / 2), std::cos(yaw / 2)}, {0, std::sin(pitch / 2), 0, std::cos(pitch / 2)});
}

// A trail coordinate as sent: millimetres are finer than a footstep and keep the state short.
double round_to_mm(double metres) { return std::round(metres * 1000) / 1000; }

}  // namespace

// An error here becomes a 400 in Robot::handle, and in serve it means no fault is looked up. A
// float such as 3.0 is refused as non-integer, and 2147483648 is refused as out of range.
std::expected<std::int32_t, std::string> header_api_id(const std::string& header) {
  // nlohmann stops reading at a NUL, so whatever follows one would pass unseen.
  if (header.find('\0') != std::string::npos)
    return std::unexpected("request header is not a JSON object: it holds a NUL byte");
  const json parsed = json::parse(header, nullptr, false);
  if (parsed.is_discarded() || !parsed.is_object()) return std::unexpected("request header is not a JSON object");
  const auto api_id = parsed.find("api_id");
  if (api_id == parsed.end()) return std::unexpected("request header has no api_id");
  if (!api_id->is_number_integer()) return std::unexpected("api_id in the request header must be an integer");
  // Read as signed 64 bits, an unsigned value above that range would wrap to another api.
  const bool fits = api_id->is_number_unsigned()
                        ? api_id->get<std::uint64_t>() <= std::uint64_t{std::numeric_limits<std::int32_t>::max()}
                        : std::in_range<std::int32_t>(api_id->get<std::int64_t>());
  if (!fits)
    return std::unexpected(str("api_id ", api_id->dump(), " in the request header is out of the 32-bit range"));
  // Reading as int64 is sound here because the checks above proved the value fits in int32.
  return static_cast<std::int32_t>(api_id->get<std::int64_t>());
}

// The detections are kept as given and reported by get_detection_object once vision is started.
Robot::Robot(json detections) : detections_(std::move(detections)) {}

// Two fixed objects, used when no detections file is named.
json Robot::default_detections() {
  return json::array({
      {{"xmin", 212},
       {"ymin", 80},
       {"xmax", 388},
       {"ymax", 460},
       {"position", {1.8, 0.2, 0.0}},
       {"tag", "person"},
       {"conf", 0.93},
       {"rgb_mean", {96, 110, 140}}},
      {{"xmin", 420},
       {"ymin", 300},
       {"xmax", 470},
       {"ymax", 370},
       {"position", {0.9, -0.35, 0.75}},
       {"tag", "cup"},
       {"conf", 0.71},
       {"rgb_mean", {200, 40, 40}}},
  });
}

// The header and body are checked before the lock is taken, so malformed requests never touch the
// model. A body of only whitespace becomes {}, while a body such as "[]" is refused because it is
// not an object.
Reply Robot::handle(std::string_view service_topic, const std::string& header, const std::string& body,
                    Clock::time_point now) {
  try {
    const auto api_id = header_api_id(header);
    if (!api_id) bad_request(api_id.error());
    // A blank body stands for an empty object, as the clients send for operations without arguments.
    json parsed_body = json::object();
    if (body.find('\0') != std::string::npos) bad_request("request body is not valid JSON: it holds a NUL byte");
    if (body.find_first_not_of(" \t\r\n") != std::string::npos) {
      parsed_body = json::parse(body, nullptr, false);
      if (parsed_body.is_discarded()) bad_request("request body is not valid JSON");
      if (!parsed_body.is_object()) bad_request("request body must be a JSON object");
    }
    // Every handler reached from dispatch runs under this lock, so the private helpers below
    // assume it is held.
    std::lock_guard guard(mutex_);
    return dispatch(service_topic, *api_id, parsed_body, now);
  } catch (const Refusal& refusal) {
    return {refusal.status, refusal.message};
  } catch (const std::exception& failure) {
    // Any other library exception, such as a JSON type error in a handler, becomes a 500 instead
    // of ending the service thread.
    return {500, std::string("simulator failure: ") + failure.what()};
  }
}

// Keeps the latest command per hand. The returned count starts at 1 and rises with every command,
// until reset.
std::uint64_t Robot::note_gripper(const dds::GripperControl& command) {
  std::lock_guard guard(mutex_);
  last_gripper_[command.hand] = command;
  return ++gripper_commands_;
}

// The trail is copied before being extended, so a viewer never moves trail_. status_body only
// drops expired actions and overrides, which every reader would drop anyway.
json Robot::state_json(Clock::time_point now) {
  std::lock_guard guard(mutex_);
  // Projected, not advanced: a watcher must not change the steps odometry is integrated in.
  const Pose pose = pose_at(now);
  std::deque<Point> trail = trail_;
  extend_trail(trail, now);
  json trail_points = json::array();
  for (const Point& point : trail) trail_points.push_back({round_to_mm(point.x), round_to_mm(point.y)});
  const json status = status_body(now);
  json actions = json::array();
  // Action numbers that name no Action stay numbers in the list.
  for (const json& action : status["current_actions"]) actions.push_back(enum_name<Action>(action.get<std::int32_t>()));
  json grippers = json::object();
  for (const auto& [hand, command] : last_gripper_) {
    // Hand 0 is shown as left, and any other value as right.
    grippers[hand == 0 ? "left" : "right"] = {
        {"position", command.position}, {"force", command.force}, {"speed", command.speed}};
  }
  return {{"mode", member_name(mode_)},
          {"body_control", enum_name<BodyControl>(status["current_body_control"].get<std::int32_t>())},
          {"actions", actions},
          {"odometry", {{"x", pose.x}, {"y", pose.y}, {"yaw", pose.yaw}}},
          {"trail", trail_points},
          {"velocity", {{"vx", vx_}, {"vy", vy_}, {"vyaw", vyaw_}}},
          {"head", {{"pitch", head_pitch_}, {"yaw", head_yaw_}}},
          {"led", led_ ? json(*led_) : json(nullptr)},
          {"grippers", grippers},
          {"gripper_commands", gripper_commands_},
          {"camera_mode", camera_mode_},
          {"trajectories", trajectories_},
          {"active_trajectory", active_trajectory_ ? json(*active_trajectory_) : json(nullptr)},
          {"ai_chat", ai_chat_},
          {"face_tracking", face_tracking_},
          {"asr", asr_},
          {"tts", tts_},
          {"vision", vision_},
          {"detections", detections_}};
}

// next_tid_ restarts at 1, so trajectory ids repeat from "traj-1" after a reset.
void Robot::reset(json detections) {
  std::lock_guard guard(mutex_);
  // Every member but the lock, as the constructor and the initializers leave them.
  detections_ = std::move(detections);
  mode_ = RobotMode::damping;
  wbc_gait_ = false;
  body_control_override_.reset();
  actions_.clear();
  zero_torque_drag_ = recording_ = false;
  odometry_ = Pose{};
  vx_ = vy_ = vyaw_ = 0;
  odometry_time_ = Clock::time_point{};
  trail_.clear();
  head_pitch_ = head_yaw_ = 0;
  trajectories_.clear();
  active_trajectory_.reset();
  next_tid_ = 1;
  ai_chat_ = face_tracking_ = asr_ = tts_ = vision_ = false;
  led_.reset();
  camera_mode_ = 0;
  gripper_commands_ = 0;
  last_gripper_.clear();
}

// Only the detections change; whether vision is running is kept.
void Robot::replace_detections(json detections) {
  std::lock_guard guard(mutex_);
  detections_ = std::move(detections);
}

// Several operations can share an api_id, so the shortest name is chosen and a tie keeps the first
// listed. An unknown topic or id gives nullopt.
std::optional<std::string_view> operation_name(std::string_view service_topic, std::int32_t api_id) {
  const auto name_in = [api_id](const auto& api) {
    std::optional<std::string_view> shortest;
    for (const auto& operation : api) {
      if (operation.api_id() == api_id && (!shortest || operation.name.size() < shortest->size()))
        shortest = operation.name;
    }
    return shortest;
  };
  if (service_topic == loco_api.topic) return name_in(loco_api);
  if (service_topic == ai_api.topic) return name_in(ai_api);
  if (service_topic == lui_api.topic) return name_in(lui_api);
  if (service_topic == vision_api.topic) return name_in(vision_api);
  if (service_topic == light_control_api.topic) return name_in(light_control_api);
  if (service_topic == z2_camera_api.topic) return name_in(z2_camera_api);
  return std::nullopt;
}

// Called with the lock held. A topic served by none of the six handlers is refused with 400.
Reply Robot::dispatch(std::string_view topic, std::int32_t api_id, const json& body, Clock::time_point now) {
  if (topic == loco_api.topic) return loco(api_id, body, now);
  if (topic == ai_api.topic) return ai(api_id, body);
  if (topic == lui_api.topic) return lui(api_id, body);
  if (topic == vision_api.topic) return vision(api_id, body);
  if (topic == light_control_api.topic) return light(api_id, body);
  if (topic == z2_camera_api.topic) return camera(api_id, body);
  bad_request(str("no service on topic '", topic, "'"));
}

// Used by each handler's default case, so an id outside the service's enum is a 400, not a crash.
[[noreturn]] static void unknown_api(std::int64_t api_id, std::string_view service) {
  bad_request(str("unknown api_id ", api_id, " for the ", service, " service"));
}

// When the mode is not allowed, the message lists the allowed modes, as in "X needs prepare or
// walking mode, the robot is in damping mode".
void Robot::require_mode(std::string_view operation, std::initializer_list<RobotMode> allowed) const {
  for (const RobotMode mode : allowed) {
    if (mode == mode_) return;
  }
  std::string names;
  for (const RobotMode mode : allowed)
    names += std::string(names.empty() ? "" : " or ") + std::string(member_name(mode));
  conflict(str(operation, " needs ", names, " mode, the robot is in ", member_name(mode_), " mode"));
}

// An epoch odometry_time_ means odometry was never advanced, and the stored pose is returned.
// Body-frame velocities are turned by the heading; for example, vx = 1, vy = 0 and vyaw = 0 for 2
// s at yaw 0 adds 2 to x.
Robot::Pose Robot::pose_at(Clock::time_point now) const {
  Pose pose = odometry_;
  if (odometry_time_ != Clock::time_point{}) {
    const double dt = std::chrono::duration<double>(now - odometry_time_).count();
    if (dt > 0) {
      // Midpoint heading keeps turning while walking close to an arc.
      const double heading = pose.yaw + vyaw_ * dt / 2;
      pose.x += (vx_ * std::cos(heading) - vy_ * std::sin(heading)) * dt;
      pose.y += (vx_ * std::sin(heading) + vy_ * std::cos(heading)) * dt;
      pose.yaw += vyaw_ * dt;
    }
  }
  return pose;
}

// Nothing is added before the first advance, for a time not after the last one, or while only
// turning, since speed counts vx and vy alone. At 1 m/s the step is 0.0125 s, and only the last
// 125 s of a longer leg is sampled, because that much already fills the trail.
void Robot::extend_trail(std::deque<Point>& trail, Clock::time_point until) const {
  const double speed = std::hypot(vx_, vy_);
  if (odometry_time_ == Clock::time_point{} || until <= odometry_time_ || speed == 0) return;
  const auto add = [&trail](const Pose& pose) {
    if (trail.empty() || std::hypot(pose.x - trail.back().x, pose.y - trail.back().y) >= trail_spacing)
      trail.push_back({pose.x, pose.y});
  };
  const auto after = [this](double seconds) {
    return pose_at(odometry_time_ +
                   std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds)));
  };
  // Four samples per spacing keep points 5 to 6.25 cm apart at any speed. A leg longer than the
  // trail holds replaces it with the leg's last stretch, so the work stays bounded however long.
  const double dt = std::chrono::duration<double>(until - odometry_time_).count();
  const double step = trail_spacing / 4 / speed;
  double t = std::max(0.0, dt - step * 5 * max_trail_points);
  // A leg long enough to be cut leaves none of the older trail in the kept window, so the older
  // points are discarded.
  if (t > 0) trail.clear();
  for (; t < dt; t += step) add(after(t));
  add(pose_at(until));
  while (trail.size() > max_trail_points) trail.pop_front();
}

// extend_trail must run before odometry_ and odometry_time_ move, because it samples pose_at from
// the old start of the leg. Callers advance before changing velocities so each leg is integrated
// with its own speeds.
void Robot::advance_odometry(Clock::time_point now) {
  extend_trail(trail_, now);
  odometry_ = pose_at(now);
  odometry_time_ = now;
}

// Takes the lock itself, unlike the helpers called from handle. Returns whether any velocity was
// non-zero before it was cleared.
bool Robot::stop_walking(Clock::time_point now) {
  std::lock_guard guard(mutex_);
  const bool moving = vx_ != 0 || vy_ != 0 || vyaw_ != 0;
  advance_odometry(now);
  vx_ = vy_ = vyaw_ = 0;
  return moving;
}

// Every mode change stops motion after folding the last leg into odometry. Leaving walking also
// drops the WBC gait.
void Robot::enter_mode(RobotMode mode, Clock::time_point now) {
  advance_odometry(now);
  vx_ = vy_ = vyaw_ = 0;
  if (mode != RobotMode::walking) wbc_gait_ = false;
  mode_ = mode;
  // The new mode's controller takes over from a get-up or dance still on show.
  body_control_override_.reset();
}

// Expired actions are pruned first, so the 64 counts only what is still on show. A full list
// refuses with 409 before anything is added.
void Robot::make_room_for_action(Clock::time_point now) {
  std::erase_if(actions_, [now](const Timed& shown) { return shown.until <= now; });
  if (actions_.size() >= max_actions_on_show) {
    conflict(str(max_actions_on_show, " actions are on show, the most the robot keeps; wait for one to end"));
  }
}

// Each action shows for show_time from now; the same action may be on show more than once.
void Robot::show_action(Action action, Clock::time_point now) {
  make_room_for_action(now);
  actions_.push_back({std::to_underlying(action), now + show_time});
}

// Replaces any earlier override, so only the latest transient body control shows.
void Robot::show_body_control(BodyControl control, Clock::time_point now) {
  body_control_override_ = Timed{std::to_underlying(control), now + show_time};
}

// Actions are listed timed ones first, then zero-torque drag, then recording. An unexpired
// override wins over the control derived from the mode.
json Robot::status_body(Clock::time_point now) {
  std::erase_if(actions_, [now](const Timed& action) { return action.until <= now; });
  if (body_control_override_ && body_control_override_->until <= now) body_control_override_.reset();
  json actions = json::array();
  for (const Timed& action : actions_) actions.push_back(action.value);
  if (zero_torque_drag_) actions.push_back(std::to_underlying(Action::zero_torque_drag));
  if (recording_) actions.push_back(std::to_underlying(Action::record_traj));
  const std::int32_t control =
      body_control_override_ ? body_control_override_->value : std::to_underlying(body_control_of(mode_, wbc_gait_));
  return {{"current_mode", std::to_underlying(mode_)}, {"current_body_control", control}, {"current_actions", actions}};
}

// Uses the stored pose, not a projection, so callers advance odometry first. The result is dst's
// pose expressed in src's frame; for example, src left_foot and dst body at start give position
// (0, -0.1, 0.9).
json Robot::frame_transform(Frame src, Frame dst) const {
  // Frames in the odometry frame: the feet stay where odometry started, so walking shows up
  // between a foot and the body; the head follows rotate_head.
  const auto pose = [this](Frame frame) {
    const Rigid body{{odometry_.x, odometry_.y, 0.9}, {0, 0, std::sin(odometry_.yaw / 2), std::cos(odometry_.yaw / 2)}};
    switch (frame) {
      case Frame::head: return compose(body, Rigid{{0.0, 0.0, 0.45}, yaw_pitch(head_yaw_, head_pitch_)});
      case Frame::left_hand: return compose(body, Rigid{{0.2, 0.25, -0.1}, {0, 0, 0, 1}});
      case Frame::right_hand: return compose(body, Rigid{{0.2, -0.25, -0.1}, {0, 0, 0, 1}});
      case Frame::left_foot: return Rigid{{0.0, 0.1, 0.0}, {0, 0, 0, 1}};
      case Frame::right_foot: return Rigid{{0.0, -0.1, 0.0}, {0, 0, 0, 1}};
      default: return body;
    }
  };
  const Rigid relative = src == dst ? Rigid{} : compose(inverse(pose(src)), pose(dst));
  return {{"position", {{"x", relative.p[0]}, {"y", relative.p[1]}, {"z", relative.p[2]}}},
          {"orientation", {{"x", relative.q[0]}, {"y", relative.q[1]}, {"z", relative.q[2]}, {"w", relative.q[3]}}}};
}

Reply Robot::loco(std::int32_t api_id, const json& body, Clock::time_point now) {
  // The modes in which the robot stands under its own control, used by most upper-body operations.
  static constexpr std::initializer_list<RobotMode> standing{RobotMode::prepare, RobotMode::walking};
  using Api = LocoApiId;
  // Casting any int32 is allowed here; values naming no case reach default and get a 400.
  switch (const Api api = static_cast<Api>(api_id); api) {
    case Api::change_mode: {
      const auto mode = enumerated<RobotMode>(body, "mode");
      // UNKNOWN is a valid enum value, so it has to be refused separately.
      if (mode == RobotMode::unknown) bad_request("'mode' UNKNOWN cannot be entered");
      enter_mode(mode, now);
      return {};
    }
    case Api::move_robot: {
      // Speeds are checked before the mode, so an out-of-range speed is a 400 in any mode. The old
      // leg is folded in before the new velocities take effect.
      const double vx = speed(body, "vx"), vy = speed(body, "vy"), vyaw = speed(body, "vyaw");
      require_mode(loco_api["move_robot"].name, {RobotMode::walking});
      advance_odometry(now);
      vx_ = vx, vy_ = vy, vyaw_ = vyaw;
      return {};
    }
    case Api::rotate_head: {
      const double pitch = number(body, "pitch"), yaw = number(body, "yaw");
      require_mode(loco_api["rotate_head"].name, standing);
      head_pitch_ = pitch, head_yaw_ = yaw;
      return {};
    }
    case Api::rotate_head_with_direction: {  // one step of 0.1 rad per unit
      const auto pitch = integer(body, "pitch_direction"), yaw = integer(body, "yaw_direction");
      require_mode(loco_api["rotate_head_with_direction"].name, standing);
      // Clamped to ±0.5 rad of pitch and ±1.0 rad of yaw; for example, yaw 0.95 with direction 1
      // stops at 1.0.
      head_pitch_ = std::clamp(head_pitch_ + 0.1 * static_cast<double>(pitch), -0.5, 0.5);
      head_yaw_ = std::clamp(head_yaw_ + 0.1 * static_cast<double>(yaw), -1.0, 1.0);
      return {};
    }
    case Api::wave_hand:
      // The values are only validated; wave_hand shows the same action whichever hand or action is
      // given.
      enumerated<HandAction>(body, "hand_action");
      enumerated<Hand>(body, "hand_index");
      require_mode(loco_api["wave_hand"].name, standing);
      show_action(Action::hand_wave, now);
      return {};
    case Api::handshake:
      enumerated<HandAction>(body, "hand_action");
      require_mode(loco_api["handshake"].name, standing);
      show_action(Action::hand_shake, now);
      return {};
    case Api::dance: {
      const auto dance = enumerated<DanceId>(body, "dance_id");
      require_mode(loco_api["dance"].name, standing);
      // A refused dance leaves the one on show dancing.
      if (dance != DanceId::stop) make_room_for_action(now);
      // Any dance or gesture on show is removed, so a new one replaces it and stop simply clears
      // it.
      std::erase_if(actions_, [](const Timed& action) { return is_dance(action.value); });
      if (dance != DanceId::stop) show_action(action_of(dance), now);
      return {};
    }
    case Api::whole_body_dance:
      enumerated<WholeBodyDanceId>(body, "dance_id");
      require_mode(loco_api["whole_body_dance"].name, standing);
      show_body_control(BodyControl::whole_body_dance, now);
      return {};
    case Api::shoot:
      require_mode(loco_api["shoot"].name, {RobotMode::soccer, RobotMode::walking});
      show_body_control(BodyControl::shoot, now);
      return {};
    // lie_down is accepted in any mode. show_body_control must follow enter_mode, since entering a
    // mode clears the override.
    case Api::lie_down:
      enter_mode(RobotMode::damping, now);
      show_body_control(BodyControl::prone_body, now);
      return {};
    // The same order as lie_down: the get-up override is set after enter_mode, so it survives for
    // show_time.
    case Api::get_up:
      enter_mode(RobotMode::prepare, now);
      show_body_control(BodyControl::get_up, now);
      return {};
    case Api::get_up_with_mode: {
      const auto mode = enumerated<RobotMode>(body, "mode");
      if (mode == RobotMode::unknown) bad_request("'mode' UNKNOWN cannot be entered");
      enter_mode(mode, now);
      show_body_control(BodyControl::get_up, now);
      return {};
    }
    // The body is only validated. time_millis may be any int32, and the action shows for show_time
    // regardless.
    case Api::move_hand_end_effector:  // all three forms
      enumerated<Hand>(body, "hand_index");
      object(body, "target_posture");
      integer(body, "time_millis");
      require_mode(loco_api["move_hand_end_effector"].name, standing);
      show_action(Action::hand_control, now);
      return {};
    case Api::move_dual_hand_end_effector:
      object(body, "left_target_posture");
      object(body, "right_target_posture");
      integer(body, "time_millis");
      require_mode(loco_api["move_dual_hand_end_effector"].name, standing);
      show_action(Action::hand_control, now);
      return {};
    // Accepted without changing state; note_gripper records only commands read from the gripper
    // topic.
    case Api::control_gripper:
      enumerated<Hand>(body, "hand_index");
      enumerated<GripperControlMode>(body, "mode");
      object(body, "motion_param");
      return {};
    case Api::control_dexterous_hand: {
      enumerated<Hand>(body, "hand_index");
      enumerated<TarselHandType>(body, "hand_type");
      if (!member(body, "finger_params").is_array()) bad_request("'finger_params' must be an array");
      return {};
    }
    case Api::get_frame_transform: {
      const auto src = enumerated<Frame>(body, "src"), dst = enumerated<Frame>(body, "dst");
      if (src == Frame::unknown) bad_request("'src' UNKNOWN is not a frame of the robot");
      if (dst == Frame::unknown) bad_request("'dst' UNKNOWN is not a frame of the robot");
      // Brings odometry_ up to now so frame_transform, which reads the stored pose, sees where the
      // robot has walked.
      advance_odometry(now);
      return {0, frame_transform(src, dst).dump()};
    }
    case Api::get_mode: return {0, json{{"mode", std::to_underlying(mode_)}}.dump()};
    case Api::get_status: return {0, status_body(now).dump()};
    case Api::get_robot_info:
      return {0, json{{"name", "tarsel-sim"},
                      {"nickname", "simulated robot"},
                      {"version", "sim-0.1.0"},
                      {"model", "TARSEL-SIM"},
                      {"serial_number", "SIM-0001"}}
                     .dump()};
    // No mode check applies. Each flag adds its action to get_status until a request turns it off.
    case Api::zero_torque_drag: zero_torque_drag_ = boolean(body, "enable"); return {};
    case Api::record_trajectory: recording_ = boolean(body, "enable"); return {};
    case Api::replay_trajectory:
      if (text(body, "traj_file_path").empty()) bad_request("'traj_file_path' is empty");
      show_action(Action::run_recorded_traj, now);
      return {};
    // Advancing first sets odometry_time_ to now. The pose is then zeroed, so walking goes on from
    // the origin at the same velocities.
    case Api::reset_odometry:
      advance_odometry(now);
      odometry_ = {};
      trail_.clear();
      return {};
    case Api::load_custom_trained_traj: {
      const std::string path = text(body, "traj_file_path");
      object(body, "model");
      // The path and model are validated first, then the length, then the count. The first load
      // after start or reset answers {"tid": "traj-1"}.
      if (path.size() > max_path_bytes) bad_request(str("'traj_file_path' is longer than ", max_path_bytes, " bytes"));
      if (trajectories_.size() >= max_trajectories) {
        conflict(str(max_trajectories, " trajectories are loaded, the most the robot keeps; unload one first"));
      }
      const std::string tid = str("traj-", next_tid_++);
      trajectories_[tid] = path;
      return {0, json{{"tid", tid}}.dump()};
    }
    case Api::activate_custom_trained_traj:
    case Api::unload_custom_trained_traj: {
      const std::string tid = text(body, "tid");
      if (!trajectories_.contains(tid)) bad_request(str("unknown trajectory id '", tid, "'"));
      // Activating another id replaces the active one. Unloading the active trajectory leaves none
      // active.
      if (api == Api::activate_custom_trained_traj) {
        active_trajectory_ = tid;
      } else {
        trajectories_.erase(tid);
        if (active_trajectory_ == tid) active_trajectory_.reset();
      }
      return {};
    }
    // Only walking may enter the WBC gait. Clearing the override lets the new gait show in
    // get_status at once.
    case Api::enter_wbc_gait:
      require_mode(loco_api["enter_wbc_gait"].name, {RobotMode::walking});
      wbc_gait_ = true;
      body_control_override_.reset();
      return {};
    case Api::exit_wbc_gait:
      // Accepted in any mode. Outside walking, the gait flag has no effect on the body control
      // shown.
      wbc_gait_ = false;
      body_control_override_.reset();
      return {};
    // The value is validated and then ignored.
    case Api::switch_hand_end_effector_control_mode: boolean(body, "switch_on"); return {};
    case Api::play_sound: text(body, "sound_file_path"); return {};
    case Api::upper_body_custom_control:
    case Api::visual_kick: boolean(body, "start"); return {};
    case Api::push_up:
    case Api::stop_sound:
    case Api::stop_hand_end_effector: return {};
    // unknown_api throws, so no case falls off the end of the switch.
    default: unknown_api(api_id, loco_api.service);
  }
}

Reply Robot::ai(std::int32_t api_id, const json& body) {
  using Api = AiApiId;
  switch (static_cast<Api>(api_id)) {
    // Every config member is validated before the chat is switched on. Face tracking is only ever
    // turned on here; false leaves it as it was.
    case Api::start_ai_chat:
      boolean(body, "interrupt_mode");
      object(body, "asr_config");
      object(body, "llm_config");
      object(body, "tts_config");
      switch_state(ai_chat_, true, "AI chat");
      if (boolean(body, "enable_face_tracking")) face_tracking_ = true;
      return {};
    case Api::stop_ai_chat: switch_state(ai_chat_, false, "AI chat"); return {};
    case Api::speak:
      text(body, "msg");
      // The message is validated before the chat check, so a missing msg is a 400 even without a
      // running chat.
      if (!ai_chat_) conflict(str(ai_api["speak"].name, " needs a running AI chat"));
      return {};
    // "on" makes the messages read "face tracking is already on" and "face tracking is not on".
    case Api::start_face_tracking: switch_state(face_tracking_, true, "face tracking", "on"); return {};
    case Api::stop_face_tracking: switch_state(face_tracking_, false, "face tracking", "on"); return {};
    default: unknown_api(api_id, ai_api.service);
  }
}

Reply Robot::lui(std::int32_t api_id, const json& body) {
  using Api = LuiApiId;
  switch (static_cast<Api>(api_id)) {
    case Api::start_asr: switch_state(asr_, true, "speech recognition"); return {};
    case Api::stop_asr: switch_state(asr_, false, "speech recognition"); return {};
    // The voice type is validated and then ignored.
    case Api::start_tts:
      text(body, "voice_type");
      switch_state(tts_, true, "speech synthesis");
      return {};
    case Api::stop_tts: switch_state(tts_, false, "speech synthesis"); return {};
    case Api::send_tts_text:
      text(body, "text");
      // Text can only be sent while synthesis is started, so without it this is a 409.
      if (!tts_) conflict(str(lui_api["send_tts_text"].name, " needs speech synthesis started"));
      return {};
    default: unknown_api(api_id, lui_api.service);
  }
}

Reply Robot::vision(std::int32_t api_id, const json& body) {
  using Api = VisionApiId;
  switch (static_cast<Api>(api_id)) {
    // Unlike stop, starting again is accepted, since the flag is set directly instead of through
    // switch_state.
    case Api::start_vision_service:
      boolean(body, "enable_position");
      boolean(body, "enable_color");
      boolean(body, "enable_face_detection");
      vision_ = true;
      return {};
    case Api::stop_vision_service: switch_state(vision_, false, "the vision service"); return {};
    case Api::get_detection_object: {
      // The client sends null for a non-finite ratio.
      if (const json& ratio = member(body, "focus_ratio"); !ratio.is_number() && !ratio.is_null()) {
        bad_request("'focus_ratio' must be a number");
      }
      // Reports the detections only while vision runs; otherwise the object list is empty.
      return {0, json{{"objects", vision_ ? detections_ : json::array()}}.dump()};
    }
    default: unknown_api(api_id, vision_api.service);
  }
}

Reply Robot::light(std::int32_t api_id, const json& body) {
  using Api = LightControlApiId;
  switch (static_cast<Api>(api_id)) {
    case Api::set_led_light_color:
      // Each channel must be 0..255; for example, r = 256 is refused with 400 and the colour is
      // left unchanged.
      led_ = {static_cast<int>(integer(body, "r", 0, 255)), static_cast<int>(integer(body, "g", 0, 255)),
              static_cast<int>(integer(body, "b", 0, 255))};
      return {};
    // With no colour set, state_json reports led as null.
    case Api::stop_led_light_control: led_.reset(); return {};
    default: unknown_api(api_id, light_control_api.service);
  }
}

Reply Robot::camera(std::int32_t api_id, const json& body) {
  using Api = Z2CameraApiId;
  switch (static_cast<Api>(api_id)) {
    // Modes outside 0..3 are refused with 400.
    case Api::change_mode: camera_mode_ = static_cast<std::int32_t>(integer(body, "mode", 0, 3)); return {};
    case Api::get_status:
      // Modes 1 and 3 are the high-resolution ones.
      return {0, json{{"status", camera_mode_ % 2}}.dump()};
    default: unknown_api(api_id, z2_camera_api.service);
  }
}

}  // namespace tarsel::sim
