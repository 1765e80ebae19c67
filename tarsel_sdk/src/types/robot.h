/*
 * Declares the robot's enumerations and, for each one, an EnumInfo table of upper-case names and
 * members that enum_from and member_name search in order. It also declares the plain records
 * exchanged with the robot. Answer records keep raw int32 fields and offer *_enum accessors that
 * convert through those tables. An accessor returns nullopt for an integer the table lacks, so an
 * unknown value from the robot still parses. Request records become nlohmann::json through the
 * json_value overloads; CustomTrainedTraj becomes declaration-ordered text through its to_json.
 * The readers namespace holds constexpr json::record readers for the records that answers nest.
 */
#pragma once

#include <array>
#include <concepts>
#include <cstdint>
#include <expected>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "types/json_reader.h"

// The robot's data types: enumerations, parameter records and answer records. Enumerations go
// on the wire as their integers, which nlohmann::json writes for any enum value.
namespace tarsel {

// Unknown is -1 here, but it is 0 in BodyControl and Action, so it cannot be tested by a single
// shared value.
enum class RobotMode : std::int32_t { unknown = -1, damping = 0, prepare = 1, walking = 2, custom = 3, soccer = 4 };

// The unnamed values count up from unknown = 0: damping is 1 and goalie is 11. The explicit 12 for
// wbc_gait is the value the count would also give.
enum class BodyControl : std::int32_t {
  unknown = 0,
  damping,
  prepare,
  humanlike_gait,
  prone_body,
  soccer_gait,
  custom,
  get_up,
  whole_body_dance,
  shoot,
  inside_foot,
  goalie,
  wbc_gait = 12,
};

// hand_shake is 1 and record_traj is 14; run_recorded_traj is pinned to the next value, 15.
enum class Action : std::int32_t {
  unknown = 0,
  hand_shake,
  hand_wave,
  hand_control,
  dance_new_year,
  dance_nezha,
  dance_towards_future,
  gesture_dabbing,
  gesture_ultraman,
  gesture_respect,
  gesture_cheer,
  gesture_lucky_cat,
  gesture_boxing,
  zero_torque_drag,
  record_traj,
  run_recorded_traj = 15,
};

// Counting from body = 0 gives head 1 through left_foot 4, and right_foot is pinned at 5.
enum class Frame : std::int32_t { unknown = -1, body = 0, head, left_hand, right_hand, left_foot, right_foot = 5 };

enum class Hand : std::int32_t { left = 0, right = 1 };

enum class HandAction : std::int32_t { open = 0, close = 1 };

enum class GripperMode : std::int32_t { position = 0, force = 1 };

enum class GripperControlMode : std::int32_t { position = 0, force = 1 };

enum class JointOrder : std::int32_t { mujoco = 0, isaac_lab = 1 };

enum class DanceId : std::int32_t {
  new_year = 0,
  nezha,
  towards_future,
  dabbing_gesture,
  ultraman_gesture,
  respect_gesture,
  cheering_gesture,
  lucky_cat_gesture = 7,
  stop = 1000,
};

enum class WholeBodyDanceId : std::int32_t {
  arbic_dance = 0,
  solen_dance_1,
  solen_dance_2,
  solen_dance_3,
  moon_walk,
  boxing_style_kick,
  roundhouse_kick = 6,
};

// No member has the value 1, so enum_from<TarselHandType>(1) gives nullopt.
enum class TarselHandType : std::int32_t { unknown = -1, inspire_hand = 0, inspire_touch_hand = 2, revo_hand = 3 };

// One member of an enumeration as the Python layer shows it: upper-case name and value.
template <class E> struct EnumMember {
  // Taken from a string literal, so the pointer stays valid for the whole program.
  const char* name;  // a literal, so NUL-terminated
  E value;
  // The member's integer, e.g. Frame::unknown gives -1. This integer is what enum_from compares
  // against.
  constexpr std::int32_t integer() const { return std::to_underlying(value); }
};

// Per enumeration: `name`, the class name, and `members`, every member in declaration order, so
// one generic builder can walk any of them.
template <class E> struct EnumInfo;

// An enumeration without an EnumInfo specialization that has a name and a span-convertible members
// array fails this concept, so enum_from and member_name cannot be used with it.
template <class E>
concept RobotEnum = std::is_enum_v<E> && requires {
  { EnumInfo<E>::name } -> std::convertible_to<std::string_view>;
  {std::span<const EnumMember<E>>(EnumInfo<E>::members)};
};

template <> struct EnumInfo<RobotMode> {
  using E = RobotMode;
  static constexpr std::string_view name = "RobotMode";
  // The array size must equal the number of entries listed, because any extra slots would be
  // value-initialized with a null name.
  static constexpr std::array<EnumMember<E>, 6> members{{
      {"UNKNOWN", E::unknown},
      {"DAMPING", E::damping},
      {"PREPARE", E::prepare},
      {"WALKING", E::walking},
      {"CUSTOM", E::custom},
      {"SOCCER", E::soccer},
  }};
};

template <> struct EnumInfo<BodyControl> {
  using E = BodyControl;
  static constexpr std::string_view name = "BodyControl";
  // Entries follow declaration order, so their position in the table matches the integer except
  // where a value is pinned.
  static constexpr std::array<EnumMember<E>, 13> members{{
      {"UNKNOWN", E::unknown},
      {"DAMPING", E::damping},
      {"PREPARE", E::prepare},
      {"HUMANLIKE_GAIT", E::humanlike_gait},
      {"PRONE_BODY", E::prone_body},
      {"SOCCER_GAIT", E::soccer_gait},
      {"CUSTOM", E::custom},
      {"GET_UP", E::get_up},
      {"WHOLE_BODY_DANCE", E::whole_body_dance},
      {"SHOOT", E::shoot},
      {"INSIDE_FOOT", E::inside_foot},
      {"GOALIE", E::goalie},
      {"WBC_GAIT", E::wbc_gait},
  }};
};

template <> struct EnumInfo<Action> {
  using E = Action;
  static constexpr std::string_view name = "Action";
  static constexpr std::array<EnumMember<E>, 16> members{{
      {"UNKNOWN", E::unknown},
      {"HAND_SHAKE", E::hand_shake},
      {"HAND_WAVE", E::hand_wave},
      {"HAND_CONTROL", E::hand_control},
      {"DANCE_NEW_YEAR", E::dance_new_year},
      {"DANCE_NEZHA", E::dance_nezha},
      {"DANCE_TOWARDS_FUTURE", E::dance_towards_future},
      {"GESTURE_DABBING", E::gesture_dabbing},
      {"GESTURE_ULTRAMAN", E::gesture_ultraman},
      {"GESTURE_RESPECT", E::gesture_respect},
      {"GESTURE_CHEER", E::gesture_cheer},
      {"GESTURE_LUCKY_CAT", E::gesture_lucky_cat},
      {"GESTURE_BOXING", E::gesture_boxing},
      {"ZERO_TORQUE_DRAG", E::zero_torque_drag},
      {"RECORD_TRAJ", E::record_traj},
      {"RUN_RECORDED_TRAJ", E::run_recorded_traj},
  }};
};

template <> struct EnumInfo<Frame> {
  using E = Frame;
  static constexpr std::string_view name = "Frame";
  static constexpr std::array<EnumMember<E>, 7> members{{
      {"UNKNOWN", E::unknown},
      {"BODY", E::body},
      {"HEAD", E::head},
      {"LEFT_HAND", E::left_hand},
      {"RIGHT_HAND", E::right_hand},
      {"LEFT_FOOT", E::left_foot},
      {"RIGHT_FOOT", E::right_foot},
  }};
};

template <> struct EnumInfo<Hand> {
  using E = Hand;
  static constexpr std::string_view name = "Hand";
  static constexpr std::array<EnumMember<E>, 2> members{{
      {"LEFT", E::left},
      {"RIGHT", E::right},
  }};
};

template <> struct EnumInfo<HandAction> {
  using E = HandAction;
  static constexpr std::string_view name = "HandAction";
  static constexpr std::array<EnumMember<E>, 2> members{{
      {"OPEN", E::open},
      {"CLOSE", E::close},
  }};
};

template <> struct EnumInfo<GripperMode> {
  using E = GripperMode;
  static constexpr std::string_view name = "GripperMode";
  static constexpr std::array<EnumMember<E>, 2> members{{
      {"POSITION", E::position},
      {"FORCE", E::force},
  }};
};

template <> struct EnumInfo<GripperControlMode> {
  using E = GripperControlMode;
  static constexpr std::string_view name = "GripperControlMode";
  static constexpr std::array<EnumMember<E>, 2> members{{
      {"POSITION", E::position},
      {"FORCE", E::force},
  }};
};

template <> struct EnumInfo<JointOrder> {
  using E = JointOrder;
  static constexpr std::string_view name = "JointOrder";
  static constexpr std::array<EnumMember<E>, 2> members{{
      {"MUJOCO", E::mujoco},
      {"ISAAC_LAB", E::isaac_lab},
  }};
};

template <> struct EnumInfo<DanceId> {
  using E = DanceId;
  static constexpr std::string_view name = "DanceId";
  // Nine entries: eight gestures at 0 to 7, plus stop at 1000.
  static constexpr std::array<EnumMember<E>, 9> members{{
      {"NEW_YEAR", E::new_year},
      {"NEZHA", E::nezha},
      {"TOWARDS_FUTURE", E::towards_future},
      {"DABBING_GESTURE", E::dabbing_gesture},
      {"ULTRAMAN_GESTURE", E::ultraman_gesture},
      {"RESPECT_GESTURE", E::respect_gesture},
      {"CHEERING_GESTURE", E::cheering_gesture},
      {"LUCKY_CAT_GESTURE", E::lucky_cat_gesture},
      {"STOP", E::stop},
  }};
};

template <> struct EnumInfo<WholeBodyDanceId> {
  using E = WholeBodyDanceId;
  static constexpr std::string_view name = "WholeBodyDanceId";
  static constexpr std::array<EnumMember<E>, 7> members{{
      {"ARBIC_DANCE", E::arbic_dance},
      {"SOLEN_DANCE_1", E::solen_dance_1},
      {"SOLEN_DANCE_2", E::solen_dance_2},
      {"SOLEN_DANCE_3", E::solen_dance_3},
      {"MOON_WALK", E::moon_walk},
      {"BOXING_STYLE_KICK", E::boxing_style_kick},
      {"ROUNDHOUSE_KICK", E::roundhouse_kick},
  }};
};

template <> struct EnumInfo<TarselHandType> {
  using E = TarselHandType;
  static constexpr std::string_view name = "TarselHandType";
  static constexpr std::array<EnumMember<E>, 4> members{{
      // UNKNOWN last here, unlike the other enumerations: the order Python users see.
      {"INSPIRE_HAND", E::inspire_hand},
      {"INSPIRE_TOUCH_HAND", E::inspire_touch_hand},
      {"REVO_HAND", E::revo_hand},
      {"UNKNOWN", E::unknown},
  }};
};

// The member with this integer, if the enumeration has one.
template <RobotEnum E> constexpr std::optional<E> enum_from(std::int32_t value) {
  // Linear search; the first match wins, and distinct_values makes it the only match. For example,
  // enum_from<BodyControl>(12) gives wbc_gait, and 13 gives nullopt.
  for (const EnumMember<E>& member : EnumInfo<E>::members) {
    if (member.integer() == value) return member.value;
  }
  return std::nullopt;
}

// The member's upper-case name, as Python shows it.
template <RobotEnum E> constexpr std::string_view member_name(E value) {
  for (const EnumMember<E>& member : EnumInfo<E>::members) {
    if (member.value == value) return member.name;
  }
  // Reached only for a value cast from an integer the table lacks, e.g. static_cast<Hand>(7).
  return "?";
}

// Named wrappers used by the answer records' *_enum accessors.
constexpr std::optional<RobotMode> robot_mode_from(std::int32_t value) { return enum_from<RobotMode>(value); }
constexpr std::optional<BodyControl> body_control_from(std::int32_t value) { return enum_from<BodyControl>(value); }
constexpr std::optional<Action> action_from(std::int32_t value) { return enum_from<Action>(value); }

// All fields default to zero. from_json accepts {"x":1,"y":2,"z":3} or [1,2,3], and integers
// convert to the nearest float.
struct Position {
  float x = 0;
  float y = 0;
  float z = 0;
  static std::expected<Position, std::string> from_json(std::string_view text);
  friend bool operator==(const Position&, const Position&) = default;
};

struct Orientation {
  float roll = 0;
  float pitch = 0;
  float yaw = 0;
  friend bool operator==(const Orientation&, const Orientation&) = default;
};

// Orientation here is Euler angles. Transform uses a Quaternion instead.
struct Posture {
  Position position;
  Orientation orientation;
  friend bool operator==(const Posture&, const Posture&) = default;
};

// The default is all zero, w included, so a default Quaternion is not the identity rotation.
struct Quaternion {
  float x = 0;
  float y = 0;
  float z = 0;
  float w = 0;
  static std::expected<Quaternion, std::string> from_json(std::string_view text);
  friend bool operator==(const Quaternion&, const Quaternion&) = default;
};

// Read by readers::transform. Each level may be an object or an array on its own.
struct Transform {
  Position position;
  Quaternion orientation;
  static std::expected<Transform, std::string> from_json(std::string_view text);
  friend bool operator==(const Transform&, const Transform&) = default;
};

// Sent as integers through json_value; it has no reader.
struct GripperMotionParameter {
  std::int32_t position = 0;
  std::int32_t force = 0;
  std::int32_t speed = 0;
  friend bool operator==(const GripperMotionParameter&, const GripperMotionParameter&) = default;
};

struct DexterousFingerParameter {
  std::int32_t seq = 0;
  std::int32_t angle = 0;
  std::int32_t force = 0;
  std::int32_t speed = 0;
  friend bool operator==(const DexterousFingerParameter&, const DexterousFingerParameter&) = default;
};

// Each vector is written as an array of doubles by CustomTrainedTraj::to_json, under the keys
// action_scale, kp and kd, in that order.
struct CustomModelParams {
  std::vector<double> action_scale;
  std::vector<double> kp;
  std::vector<double> kd;
  friend bool operator==(const CustomModelParams&, const CustomModelParams&) = default;
};

struct CustomModel {
  std::string file_path;
  std::vector<CustomModelParams> params;
  // Defaults to mujoco, which is written as 0.
  JointOrder joint_order = JointOrder::mujoco;
  friend bool operator==(const CustomModel&, const CustomModel&) = default;
};

struct CustomTrainedTraj {
  std::string traj_file_path;
  CustomModel model;
  // Fields in declaration order; on failure the JSON writer's message (e.g. invalid UTF-8).
  std::expected<std::string, std::string> to_json() const;
  friend bool operator==(const CustomTrainedTraj&, const CustomTrainedTraj&) = default;
};

struct GetModeResponse {
  std::int32_t mode = 0;
  static std::expected<GetModeResponse, std::string> from_json(std::string_view text);
  // nullopt for an integer that RobotMode lacks, e.g. 7, while mode itself keeps the raw value.
  std::optional<RobotMode> mode_enum() const { return robot_mode_from(mode); }
  friend bool operator==(const GetModeResponse&, const GetModeResponse&) = default;
};

struct GetStatusResponse {
  std::int32_t current_mode = 0;
  std::int32_t current_body_control = 0;
  // Raw integers in the order received; current_actions_enum filters them.
  std::vector<std::int32_t> current_actions;
  static std::expected<GetStatusResponse, std::string> from_json(std::string_view text);
  std::optional<RobotMode> current_mode_enum() const { return robot_mode_from(current_mode); }
  // nullopt for an integer outside 0 to 12.
  std::optional<BodyControl> current_body_control_enum() const { return body_control_from(current_body_control); }
  // The known actions, in order and with repeats; unknown integers are left out.
  std::vector<Action> current_actions_enum() const;
  friend bool operator==(const GetStatusResponse&, const GetStatusResponse&) = default;
};

struct GetRobotInfoResponse {
  std::string name;
  std::string nickname;
  std::string version;
  std::string model;
  std::string serial_number;
  static std::expected<GetRobotInfoResponse, std::string> from_json(std::string_view text);
  friend bool operator==(const GetRobotInfoResponse&, const GetRobotInfoResponse&) = default;
};

struct LoadCustomTrainedTrajResponse {
  // Read with the string reader, so a number in this field is an invalid type, not converted.
  std::string tid;
  static std::expected<LoadCustomTrainedTrajResponse, std::string> from_json(std::string_view text);
  friend bool operator==(const LoadCustomTrainedTrajResponse&, const LoadCustomTrainedTrajResponse&) = default;
};

// Value readers for answers that nest these records.
namespace readers {

// Each coordinate goes through f32: fractions and integers both become the nearest float, and a
// boolean or string is an invalid type.
inline constexpr auto position =
    json::record<Position>("struct Position", json::field("x", &Position::x, json::f32),
                           json::field("y", &Position::y, json::f32), json::field("z", &Position::z, json::f32));

// Four fields in x, y, z, w order, which is also the order an array form must follow.
inline constexpr auto quaternion = json::record<Quaternion>(
    "struct Quaternion", json::field("x", &Quaternion::x, json::f32), json::field("y", &Quaternion::y, json::f32),
    json::field("z", &Quaternion::z, json::f32), json::field("w", &Quaternion::w, json::f32));

// Nests the two readers above, so {"position":[1,2,3],"orientation":{"x":0,"y":0,"z":0,"w":1}}
// reads, as does [[1,2,3],[0,0,0,1]].
inline constexpr auto transform =
    json::record<Transform>("struct Transform", json::field("position", &Transform::position, position),
                            json::field("orientation", &Transform::orientation, quaternion));

}  // namespace readers

// Request-body values: keys in ascending byte order, 32-bit floats widened to doubles
// (non-finite ones are written as null).
nlohmann::json json_value(const Position& value);
// Keys come out as pitch, roll, yaw.
nlohmann::json json_value(const Orientation& value);
// The outer keys are written as orientation then position, each holding its sorted inner object.
nlohmann::json json_value(const Posture& value);
nlohmann::json json_value(const GripperMotionParameter& value);
// Keys come out as angle, force, seq, speed.
nlohmann::json json_value(const DexterousFingerParameter& value);

}  // namespace tarsel
