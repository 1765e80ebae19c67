/*
 * Defines the answer-record readers and the request-body writers for the robot types. Each
 * from_json forwards to a constexpr json::record that maps keys to members, so type, range,
 * duplicate and missing-field checks all happen inside the reader. Request bodies are built in one
 * of two ways. Most are nlohmann::json objects, whose keys come out sorted and whose floats are
 * widened. CustomTrainedTraj is a json::Item tree written in declaration order. A static_assert
 * checks at compile time that each enumeration table maps integers to members one-to-one.
 */
#include "types/robot.h"

#include "types/json_writer.h"

namespace tarsel {
namespace {

// Distinct integers, so reading a member back from its integer is unambiguous.
template <RobotEnum E> constexpr bool distinct_values() {
  // Pairwise comparison evaluated at compile time. The tables hold at most sixteen members, so the
  // quadratic loop is cheap.
  const auto& members = EnumInfo<E>::members;
  for (std::size_t i = 0; i < members.size(); ++i) {
    for (std::size_t j = i + 1; j < members.size(); ++j) {
      if (members[i].value == members[j].value) return false;
    }
  }
  return true;
}

// If two members shared an integer, enum_from would always return the first one. A duplicate
// therefore stops the build instead.
static_assert(distinct_values<RobotMode>() && distinct_values<BodyControl>() && distinct_values<Action>() &&
              distinct_values<Frame>() && distinct_values<Hand>() && distinct_values<HandAction>() &&
              distinct_values<GripperMode>() && distinct_values<GripperControlMode>() &&
              distinct_values<JointOrder>() && distinct_values<DanceId>() && distinct_values<WholeBodyDanceId>() &&
              distinct_values<TarselHandType>());

// The mode is kept as a raw i32. A fraction is an invalid type, and a number outside int32 is an
// invalid value. An integer with no RobotMode member still parses; mode_enum sorts that out later.
constexpr auto get_mode_response =
    json::record<GetModeResponse>("struct GetModeResponse", json::field("mode", &GetModeResponse::mode, json::i32));

// Like every record, this accepts an object keyed by name or a three-element array in field order,
// e.g. [2, 3, [1, 1]]. One out-of-range action fails the whole read.
constexpr auto get_status_response = json::record<GetStatusResponse>(
    "struct GetStatusResponse", json::field("current_mode", &GetStatusResponse::current_mode, json::i32),
    json::field("current_body_control", &GetStatusResponse::current_body_control, json::i32),
    json::field("current_actions", &GetStatusResponse::current_actions, json::list(json::i32)));

constexpr auto get_robot_info_response = json::record<GetRobotInfoResponse>(
    "struct GetRobotInfoResponse", json::field("name", &GetRobotInfoResponse::name, json::string),
    json::field("nickname", &GetRobotInfoResponse::nickname, json::string),
    json::field("version", &GetRobotInfoResponse::version, json::string),
    json::field("model", &GetRobotInfoResponse::model, json::string),
    json::field("serial_number", &GetRobotInfoResponse::serial_number, json::string));

// The only field is tid. Extra keys in the object are skipped; a missing or repeated tid is an
// error.
constexpr auto load_custom_trained_traj_response = json::record<LoadCustomTrainedTrajResponse>(
    "struct LoadCustomTrainedTrajResponse", json::field("tid", &LoadCustomTrainedTrajResponse::tid, json::string));

// nlohmann writes a double with digits that read back as that double (json::double_text), so
// the widened float shows every digit the double has (0.1f -> 0.10000000149011612).
nlohmann::json widened(float value) { return nlohmann::json(static_cast<double>(value)); }

}  // namespace

std::expected<Position, std::string> Position::from_json(std::string_view text) {
  return readers::position.from_json(text);
}

std::expected<Quaternion, std::string> Quaternion::from_json(std::string_view text) {
  return readers::quaternion.from_json(text);
}

std::expected<Transform, std::string> Transform::from_json(std::string_view text) {
  return readers::transform.from_json(text);
}

std::expected<GetModeResponse, std::string> GetModeResponse::from_json(std::string_view text) {
  return get_mode_response.from_json(text);
}

std::expected<GetStatusResponse, std::string> GetStatusResponse::from_json(std::string_view text) {
  return get_status_response.from_json(text);
}

std::expected<GetRobotInfoResponse, std::string> GetRobotInfoResponse::from_json(std::string_view text) {
  return get_robot_info_response.from_json(text);
}

std::expected<LoadCustomTrainedTrajResponse, std::string> LoadCustomTrainedTrajResponse::from_json(
    std::string_view text) {
  return load_custom_trained_traj_response.from_json(text);
}

std::vector<Action> GetStatusResponse::current_actions_enum() const {
  std::vector<Action> actions;
  for (const std::int32_t value : current_actions) {
    // Unknown integers are dropped rather than failing, e.g. [1, 99, 1] gives {hand_shake,
    // hand_shake}.
    if (const auto action = action_from(value)) actions.push_back(*action);
  }
  return actions;
}

// Initializer lists of key-value pairs make objects, whose keys nlohmann::json keeps sorted.
nlohmann::json json_value(const Position& value) {
  // Every coordinate is widened to double, so nlohmann writes all of the float's binary digits,
  // not its shortest text.
  return {{"x", widened(value.x)}, {"y", widened(value.y)}, {"z", widened(value.z)}};
}

nlohmann::json json_value(const Orientation& value) {
  // nlohmann sorts the keys, so the text comes out as pitch, roll, yaw rather than in the order
  // listed.
  return {{"roll", widened(value.roll)}, {"pitch", widened(value.pitch)}, {"yaw", widened(value.yaw)}};
}

nlohmann::json json_value(const Posture& value) {
  return {{"position", json_value(value.position)}, {"orientation", json_value(value.orientation)}};
}

nlohmann::json json_value(const GripperMotionParameter& value) {
  // These int32 members are written as JSON integers, with nothing widened.
  return {{"position", value.position}, {"force", value.force}, {"speed", value.speed}};
}

nlohmann::json json_value(const DexterousFingerParameter& value) {
  return {{"seq", value.seq}, {"angle", value.angle}, {"force", value.force}, {"speed", value.speed}};
}

// Builds Items instead of nlohmann::json so that keys stay in the order listed here.
std::expected<std::string, std::string> CustomTrainedTraj::to_json() const {
  json::Item::List params;
  for (const CustomModelParams& p : model.params) {
    // Each vector<double> becomes a List through Item's vector constructor, and each element is
    // written as double_text gives it.
    params.push_back(json::Object{{"action_scale", p.action_scale}, {"kp", p.kp}, {"kd", p.kd}});
  }
  // write fails only for a string that is not UTF-8, which here can only be traj_file_path or
  // file_path, since every key is a literal.
  return json::write(json::Object{
      {"traj_file_path", traj_file_path},
      {"model", json::Object{{"file_path", model.file_path},
                             {"params", std::move(params)},
                             {"joint_order", static_cast<std::uint32_t>(std::to_underlying(model.joint_order))}}}});
}

}  // namespace tarsel
