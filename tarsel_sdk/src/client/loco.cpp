#include "client/loco.h"

#include <algorithm>
#include <initializer_list>
#include <string_view>
#include <utility>

#include <nlohmann/json.hpp>

#include "dds/topics.h"
#include "types/expected_macros.h"
#include "types/json_reader.h"

namespace tarsel {
namespace {

using Api = LocoApiId;

constexpr std::uint16_t gripper_speed = 500;

struct Field {
  std::string_view key;
  nlohmann::json value;
};

// nlohmann::json keeps object keys sorted, and writes floats widened to double and NaN as null.
// No fields means the empty body, not {}.
Result<std::string> body_of(std::initializer_list<Field> fields) {
  if (fields.size() == 0) return std::string();
  nlohmann::json object = nlohmann::json::object();
  for (const Field& field : fields) object[std::string(field.key)] = field.value;
  try {
    return object.dump();
  } catch (const nlohmann::json::exception& error) {  // a string that is not UTF-8
    return fail(TarselError::Serialization{json::untagged(error.what())});
  }
}

Result<void> send(dds::RpcClient& rpc, Api api, std::initializer_list<Field> fields = {}) {
  TARSEL_ASSIGN_OR_RETURN(std::string body, body_of(fields));
  return rpc.call_void(api, std::move(body));
}

template <dds::ResponseRecord R> Result<R> ask(dds::RpcClient& rpc, Api api, std::initializer_list<Field> fields = {}) {
  TARSEL_ASSIGN_OR_RETURN(std::string body, body_of(fields));
  return rpc.call_response<R>(api, std::move(body));
}

nlohmann::json finger_list(std::span<const DexterousFingerParameter> finger_params) {
  nlohmann::json list = nlohmann::json::array();
  for (const DexterousFingerParameter& finger : finger_params) list.push_back(json_value(finger));
  return list;
}

}  // namespace

GripperCommand GripperCommand::open(Hand hand) { return {hand, GripperMode::position, 0, gripper_speed}; }

GripperCommand GripperCommand::close(Hand hand) { return {hand, GripperMode::position, 1000, gripper_speed}; }

GripperCommand GripperCommand::grasp(Hand hand, std::uint16_t force) {
  return {hand, GripperMode::force, std::clamp<std::uint16_t>(force, 50, 1000), gripper_speed};
}

Result<std::shared_ptr<TarselClient>> TarselClient::create() {
  return with_options({.service_topic = std::string(dds::service_topic::loco)});
}

Result<std::shared_ptr<TarselClient>> TarselClient::with_startup_wait(Duration startup_wait) {
  return with_options({.service_topic = std::string(dds::service_topic::loco), .startup_wait = startup_wait});
}

Result<std::shared_ptr<TarselClient>> TarselClient::with_options(dds::RpcClientOptions options) {
  TARSEL_ASSIGN_OR_RETURN(std::shared_ptr<dds::RpcClient> rpc, dds::RpcClient::create(std::move(options)));
  TARSEL_ASSIGN_OR_RETURN(auto gripper, rpc->node().publisher(dds::gripper_control_topic()));
  TARSEL_ASSIGN_OR_RETURN(auto light, rpc->node().publisher(dds::light_control_topic()));
  TARSEL_ASSIGN_OR_RETURN(auto safe_mode, rpc->node().publisher(dds::safe_mode_topic()));
  return std::shared_ptr<TarselClient>(
      new TarselClient(std::move(rpc), std::move(gripper), std::move(light), std::move(safe_mode)));
}

Result<void> TarselClient::change_mode(RobotMode mode) { return send(*rpc_, Api::change_mode, {{"mode", mode}}); }

Result<void> TarselClient::move_robot(float vx, float vy, float vyaw) {
  return send(*rpc_, Api::move_robot, {{"vx", vx}, {"vy", vy}, {"vyaw", vyaw}});
}

Result<void> TarselClient::rotate_head(float pitch, float yaw) {
  return send(*rpc_, Api::rotate_head, {{"pitch", pitch}, {"yaw", yaw}});
}

Result<void> TarselClient::wave_hand(HandAction action) {
  return send(*rpc_, Api::wave_hand, {{"hand_action", action}, {"hand_index", 1}});
}

Result<void> TarselClient::rotate_head_with_direction(std::int32_t pitch_direction, std::int32_t yaw_direction) {
  return send(*rpc_, Api::rotate_head_with_direction,
              {{"pitch_direction", pitch_direction}, {"yaw_direction", yaw_direction}});
}

Result<void> TarselClient::lie_down() { return send(*rpc_, Api::lie_down); }

Result<void> TarselClient::get_up() { return send(*rpc_, Api::get_up); }

Result<void> TarselClient::get_up_with_mode(RobotMode mode) {
  return send(*rpc_, Api::get_up_with_mode, {{"mode", mode}});
}

Result<void> TarselClient::shoot() { return send(*rpc_, Api::shoot); }

Result<void> TarselClient::push_up() { return send(*rpc_, Api::push_up); }

Result<void> TarselClient::move_hand_end_effector(const Posture& target_posture, std::int32_t time_millis,
                                                  Hand hand_index) {
  return send(*rpc_, Api::move_hand_end_effector,
              {{"hand_index", hand_index},
               {"has_aux", false},
               {"new_version", false},
               {"target_posture", json_value(target_posture)},
               {"time_millis", time_millis}});
}

Result<void> TarselClient::move_hand_end_effector_v2(const Posture& target_posture, std::int32_t time_millis,
                                                     Hand hand_index) {
  return send(*rpc_, Api::move_hand_end_effector,
              {{"hand_index", hand_index},
               {"has_aux", false},
               {"new_version", true},
               {"target_posture", json_value(target_posture)},
               {"time_millis", time_millis}});
}

Result<void> TarselClient::move_hand_end_effector_with_aux(const Posture& target_posture, const Posture& aux_posture,
                                                           std::int32_t time_millis, Hand hand_index) {
  return send(*rpc_, Api::move_hand_end_effector,
              {{"aux_posture", json_value(aux_posture)},
               {"hand_index", hand_index},
               {"has_aux", true},
               {"new_version", false},
               {"target_posture", json_value(target_posture)},
               {"time_millis", time_millis}});
}

Result<void> TarselClient::move_dual_hand_end_effector(const Posture& left_target_posture,
                                                       const Posture& right_target_posture, std::int32_t time_millis) {
  return send(*rpc_, Api::move_dual_hand_end_effector,
              {{"left_target_posture", json_value(left_target_posture)},
               {"right_target_posture", json_value(right_target_posture)},
               {"time_millis", time_millis}});
}

Result<void> TarselClient::stop_hand_end_effector() { return send(*rpc_, Api::stop_hand_end_effector); }

Result<void> TarselClient::control_gripper(const GripperMotionParameter& motion_param, GripperControlMode mode,
                                           Hand hand_index) {
  return send(*rpc_, Api::control_gripper,
              {{"hand_index", hand_index}, {"mode", mode}, {"motion_param", json_value(motion_param)}});
}

Result<Transform> TarselClient::get_frame_transform(Frame src, Frame dst) {
  return ask<Transform>(*rpc_, Api::get_frame_transform, {{"dst", dst}, {"src", src}});
}

Result<void> TarselClient::switch_hand_end_effector_control_mode(bool switch_on) {
  return send(*rpc_, Api::switch_hand_end_effector_control_mode, {{"switch_on", switch_on}});
}

Result<void> TarselClient::handshake(HandAction action) {
  return send(*rpc_, Api::handshake, {{"hand_action", action}});
}

Result<void> TarselClient::control_dexterous_hand(std::span<const DexterousFingerParameter> finger_params,
                                                  Hand hand_index, TarselHandType hand_type) {
  return send(*rpc_, Api::control_dexterous_hand,
              {{"finger_params", finger_list(finger_params)}, {"hand_index", hand_index}, {"hand_type", hand_type}});
}

Result<void> TarselClient::control_dexterous_hand_default(std::span<const DexterousFingerParameter> finger_params,
                                                          Hand hand_index) {
  return control_dexterous_hand(finger_params, hand_index, TarselHandType::inspire_hand);
}

Result<void> TarselClient::dance(DanceId dance_id) { return send(*rpc_, Api::dance, {{"dance_id", dance_id}}); }

Result<void> TarselClient::whole_body_dance(WholeBodyDanceId dance_id) {
  return send(*rpc_, Api::whole_body_dance, {{"dance_id", dance_id}});
}

Result<void> TarselClient::play_sound(std::string sound_file_path) {
  return send(*rpc_, Api::play_sound, {{"sound_file_path", std::move(sound_file_path)}});
}

Result<void> TarselClient::stop_sound() { return send(*rpc_, Api::stop_sound); }

Result<void> TarselClient::zero_torque_drag(bool active) {
  return send(*rpc_, Api::zero_torque_drag, {{"enable", active}});
}

Result<void> TarselClient::record_trajectory(bool active) {
  return send(*rpc_, Api::record_trajectory, {{"enable", active}});
}

Result<void> TarselClient::replay_trajectory(std::string traj_file_path) {
  return send(*rpc_, Api::replay_trajectory, {{"traj_file_path", std::move(traj_file_path)}});
}

Result<void> TarselClient::upper_body_custom_control(bool start) {
  return send(*rpc_, Api::upper_body_custom_control, {{"start", start}});
}

Result<void> TarselClient::visual_kick(bool start) { return send(*rpc_, Api::visual_kick, {{"start", start}}); }

Result<void> TarselClient::reset_odometry() { return send(*rpc_, Api::reset_odometry); }

Result<void> TarselClient::enter_wbc_gait() { return send(*rpc_, Api::enter_wbc_gait); }

Result<void> TarselClient::exit_wbc_gait() { return send(*rpc_, Api::exit_wbc_gait); }

Result<GetModeResponse> TarselClient::get_mode() { return ask<GetModeResponse>(*rpc_, Api::get_mode); }

Result<GetStatusResponse> TarselClient::get_status() { return ask<GetStatusResponse>(*rpc_, Api::get_status); }

Result<GetRobotInfoResponse> TarselClient::get_robot_info() {
  return ask<GetRobotInfoResponse>(*rpc_, Api::get_robot_info);
}

Result<LoadCustomTrainedTrajResponse> TarselClient::load_custom_trained_traj(const CustomTrainedTraj& traj) {
  return rpc_->call_serialized_response<LoadCustomTrainedTrajResponse>(Api::load_custom_trained_traj, traj);
}

Result<void> TarselClient::activate_custom_trained_traj(std::string tid) {
  return send(*rpc_, Api::activate_custom_trained_traj, {{"tid", std::move(tid)}});
}

Result<void> TarselClient::unload_custom_trained_traj(std::string tid) {
  return send(*rpc_, Api::unload_custom_trained_traj, {{"tid", std::move(tid)}});
}

Result<void> TarselClient::publish_gripper_command(const GripperCommand& command) {
  const bool force = command.mode == GripperMode::force;
  return gripper_.write({
      .hand = static_cast<std::uint8_t>(std::to_underlying(command.hand)),
      .position = force ? 0 : command.motion_param,
      .force = force ? command.motion_param : 0,
      .speed = command.speed,
  });
}

}  // namespace tarsel
