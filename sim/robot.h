#pragma once

#include <chrono>
#include <cstdint>
#include <deque>
#include <expected>
#include <map>
#include <mutex>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "dds/messages.h"
#include "types/robot.h"

namespace tarsel::sim {

using Clock = std::chrono::steady_clock;

// Message text from pieces (GCC 12 has no std::format).
template <class... Parts> std::string str(const Parts&... parts) {
  std::ostringstream out;
  (out << ... << parts);
  return out.str();
}

// What goes back in the response: the header's status and the body text.
struct Reply {
  int status = 0;
  std::string body = "{}";
};

// The api_id of a request header, or what is wrong with the header.
std::expected<std::int32_t, std::string> header_api_id(const std::string& header);

// The name of the service's operation numbered `api_id`, or nothing when it has none. Forms that
// share a number (move_hand_end_effector, its _v2 and _with_aux) go by the shortest name.
std::optional<std::string_view> operation_name(std::string_view service_topic, std::int32_t api_id);

// The simulated robot behind all six services. Thread-safe: the services share one instance.
class Robot {
 public:
  explicit Robot(nlohmann::json detections = default_detections());

  // Answers one request of `service_topic`; never throws.
  Reply handle(std::string_view service_topic, const std::string& header, const std::string& body,
               Clock::time_point now = Clock::now());
  // Stands still as a stop command would leave it (the mode stays); whether it was moving.
  bool stop_walking(Clock::time_point now = Clock::now());
  // Returns how many gripper commands arrived so far, this one included.
  std::uint64_t note_gripper(const dds::GripperControl& command);

  // Everything the model holds, for the control API.
  nlohmann::json state_json(Clock::time_point now = Clock::now());
  // Back to the state of a robot just started with `detections`.
  void reset(nlohmann::json detections);
  void replace_detections(nlohmann::json detections);

  static nlohmann::json default_detections();

 private:
  struct Pose {
    double x = 0, y = 0, yaw = 0;
  };
  struct Point {
    double x, y;
  };
  struct Timed {
    std::int32_t value;
    Clock::time_point until;
  };

  Reply dispatch(std::string_view topic, std::int32_t api_id, const nlohmann::json& body, Clock::time_point now);
  Reply loco(std::int32_t api_id, const nlohmann::json& body, Clock::time_point now);
  Reply ai(std::int32_t api_id, const nlohmann::json& body);
  Reply lui(std::int32_t api_id, const nlohmann::json& body);
  Reply vision(std::int32_t api_id, const nlohmann::json& body);
  Reply light(std::int32_t api_id, const nlohmann::json& body);
  Reply camera(std::int32_t api_id, const nlohmann::json& body);

  void enter_mode(RobotMode mode, Clock::time_point now);
  Pose pose_at(Clock::time_point now) const;
  void advance_odometry(Clock::time_point now);
  // Appends where the robot walked from the last odometry step until `until`.
  void extend_trail(std::deque<Point>& trail, Clock::time_point until) const;
  void require_mode(std::string_view operation, std::initializer_list<RobotMode> allowed) const;
  // Drops the actions whose show has ended; refuses (409) when the most the robot keeps remain.
  void make_room_for_action(Clock::time_point now);
  void show_action(Action action, Clock::time_point now);
  void show_body_control(BodyControl control, Clock::time_point now);
  nlohmann::json status_body(Clock::time_point now);
  nlohmann::json frame_transform(Frame src, Frame dst) const;

  std::mutex mutex_;
  nlohmann::json detections_;

  RobotMode mode_ = RobotMode::damping;
  bool wbc_gait_ = false;
  std::optional<Timed> body_control_override_;
  std::vector<Timed> actions_;
  bool zero_torque_drag_ = false;
  bool recording_ = false;

  Pose odometry_;
  double vx_ = 0, vy_ = 0, vyaw_ = 0;
  Clock::time_point odometry_time_{};
  std::deque<Point> trail_;  // in the odometry frame; cleared with it
  double head_pitch_ = 0, head_yaw_ = 0;

  std::map<std::string, std::string> trajectories_;  // tid -> file path
  std::optional<std::string> active_trajectory_;
  int next_tid_ = 1;

  bool ai_chat_ = false, face_tracking_ = false, asr_ = false, tts_ = false;
  bool vision_ = false;
  std::optional<std::array<int, 3>> led_;
  std::int32_t camera_mode_ = 0;
  std::uint64_t gripper_commands_ = 0;
  std::map<int, dds::GripperControl> last_gripper_;  // by hand
};

}  // namespace tarsel::sim
