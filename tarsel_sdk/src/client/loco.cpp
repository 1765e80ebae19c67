/*
 * Implements the motion client. Most operations pass their arguments to call, which names them
 * from loco_api and writes a sorted-key body. A few write their own bodies because the service
 * expects keys other than the table's parameter names, or flags that tell apart operations sharing
 * one API number. assemble also opens publishers on three topics, and publish_gripper_command
 * writes one of them directly instead of making an RPC. GripperCommand's factories fill a fixed
 * position or a clamped force, with a common speed.
 */
#include "client/loco.h"

#include <algorithm>
#include <utility>

#include "client/request_body.h"
#include "dds/topics.h"
#include "types/expected_macros.h"

namespace tarsel {
namespace {

// The speed given by every GripperCommand factory.
constexpr std::uint16_t gripper_speed = 500;

// The end-effector moves share one API number; flags in the body tell them apart.
[[nodiscard]] Result<std::string> hand_move_body(const Posture& target_posture, const Posture* aux_posture,
                                                 bool new_version, std::int32_t time_millis, Hand hand_index) {
  // Without an auxiliary posture the aux_posture key is left out and has_aux is false. The keys
  // are already listed alphabetically, though sorted_body sorts them anyway.
  if (aux_posture == nullptr) {
    return sorted_body({{"hand_index", hand_index},
                        {"has_aux", false},
                        {"new_version", new_version},
                        {"target_posture", json_value(target_posture)},
                        {"time_millis", time_millis}});
  }
  return sorted_body({{"aux_posture", json_value(*aux_posture)},
                      {"hand_index", hand_index},
                      {"has_aux", true},
                      {"new_version", new_version},
                      {"target_posture", json_value(target_posture)},
                      {"time_millis", time_millis}});
}

}  // namespace

// Position mode with position 0, so publish_gripper_command sends force 0.
GripperCommand GripperCommand::open(Hand hand) { return {hand, GripperMode::position, 0, gripper_speed}; }

// The same as open, except that the position is 1000.
GripperCommand GripperCommand::close(Hand hand) { return {hand, GripperMode::position, 1000, gripper_speed}; }

GripperCommand GripperCommand::grasp(Hand hand, std::uint16_t force) {
  // Out-of-range forces move to the nearest bound: 20 becomes 50, 1500 becomes 1000, and 300 stays
  // 300.
  return {hand, GripperMode::force, std::clamp<std::uint16_t>(force, 50, 1000), gripper_speed};
}

// Each publisher is made on the RpcClient's node before the client exists; if one cannot be
// created, its error returns and no client is built. rpc is moved only after all three are made.
// The constructor is private, so new is used where std::make_shared could not reach it.
Result<std::shared_ptr<TarselClient>> TarselClient::assemble(std::shared_ptr<dds::RpcClient> rpc) {
  TARSEL_ASSIGN_OR_RETURN(auto gripper, rpc->node().publisher(dds::gripper_control_topic()));
  TARSEL_ASSIGN_OR_RETURN(auto light, rpc->node().publisher(dds::light_control_topic()));
  TARSEL_ASSIGN_OR_RETURN(auto safe_mode, rpc->node().publisher(dds::safe_mode_topic()));
  return std::shared_ptr<TarselClient>(
      new TarselClient(std::move(rpc), std::move(gripper), std::move(light), std::move(safe_mode)));
}

// call looks up change_mode in loco_api at compile time, checks one argument per parameter, and
// sends the argument under the key mode.
Result<void> TarselClient::change_mode(RobotMode mode) { return call<"change_mode">(mode); }

// The sorted body widens floats to double, so 0.1f is written as 0.10000000149011612.
Result<void> TarselClient::move_robot(float vx, float vy, float vyaw) { return call<"move_robot">(vx, vy, vyaw); }

Result<void> TarselClient::rotate_head(float pitch, float yaw) { return call<"rotate_head">(pitch, yaw); }

// The service knows the gesture as hand_action, always with the right hand.
Result<void> TarselClient::wave_hand(HandAction action) {
  // The table's parameter name action is not used here. The body is {"hand_action": action,
  // "hand_index": 1}, with its keys sorted.
  return call_with_body<"wave_hand">(sorted_body({{"hand_action", action}, {"hand_index", 1}}));
}

Result<void> TarselClient::rotate_head_with_direction(std::int32_t pitch_direction, std::int32_t yaw_direction) {
  return call<"rotate_head_with_direction">(pitch_direction, yaw_direction);
}

// No arguments, so an empty body, not {}, goes out with the API number.
Result<void> TarselClient::lie_down() { return call<"lie_down">(); }

Result<void> TarselClient::get_up() { return call<"get_up">(); }

Result<void> TarselClient::get_up_with_mode(RobotMode mode) { return call<"get_up_with_mode">(mode); }

Result<void> TarselClient::shoot() { return call<"shoot">(); }

Result<void> TarselClient::push_up() { return call<"push_up">(); }

Result<void> TarselClient::move_hand_end_effector(const Posture& target_posture, std::int32_t time_millis,
                                                  Hand hand_index) {
  // All three single-hand forms resolve to API number 2009; only the new_version and has_aux flags
  // in the body set them apart.
  return call_with_body<"move_hand_end_effector">(
      hand_move_body(target_posture, nullptr, false, time_millis, hand_index));
}

Result<void> TarselClient::move_hand_end_effector_v2(const Posture& target_posture, std::int32_t time_millis,
                                                     Hand hand_index) {
  // Setting new_version to true is the only difference from move_hand_end_effector.
  return call_with_body<"move_hand_end_effector_v2">(
      hand_move_body(target_posture, nullptr, true, time_millis, hand_index));
}

Result<void> TarselClient::move_hand_end_effector_with_aux(const Posture& target_posture, const Posture& aux_posture,
                                                           std::int32_t time_millis, Hand hand_index) {
  // Adds aux_posture and sets has_aux to true; new_version stays false.
  return call_with_body<"move_hand_end_effector_with_aux">(
      hand_move_body(target_posture, &aux_posture, false, time_millis, hand_index));
}

Result<void> TarselClient::move_dual_hand_end_effector(const Posture& left_target_posture,
                                                       const Posture& right_target_posture, std::int32_t time_millis) {
  // The table's three names are the keys, in sorted order: left_target_posture,
  // right_target_posture, time_millis.
  return call<"move_dual_hand_end_effector">(left_target_posture, right_target_posture, time_millis);
}

Result<void> TarselClient::stop_hand_end_effector() { return call<"stop_hand_end_effector">(); }

Result<void> TarselClient::control_gripper(const GripperMotionParameter& motion_param, GripperControlMode mode,
                                           Hand hand_index) {
  return call<"control_gripper">(motion_param, mode, hand_index);
}

Result<Transform> TarselClient::get_frame_transform(Frame src, Frame dst) {
  // The answer is read as a Transform instead of an empty response, and a failed call returns its
  // error.
  return call<"get_frame_transform", Transform>(src, dst);
}

Result<void> TarselClient::switch_hand_end_effector_control_mode(bool switch_on) {
  return call<"switch_hand_end_effector_control_mode">(switch_on);
}

// As in wave_hand, the action travels as hand_action.
Result<void> TarselClient::handshake(HandAction action) {
  // Unlike wave_hand, no hand_index goes into the body.
  return call_with_body<"handshake">(sorted_body({{"hand_action", action}}));
}

Result<void> TarselClient::control_dexterous_hand(std::span<const DexterousFingerParameter> finger_params,
                                                  Hand hand_index, TarselHandType hand_type) {
  // The span is written as a JSON array, one element per finger parameter.
  return call<"control_dexterous_hand">(finger_params, hand_index, hand_type);
}

Result<void> TarselClient::control_dexterous_hand_default(std::span<const DexterousFingerParameter> finger_params,
                                                          Hand hand_index) {
  // Goes through the control_dexterous_hand operation with inspire_hand, so the request carries
  // hand_type just as the full form does.
  return control_dexterous_hand(finger_params, hand_index, TarselHandType::inspire_hand);
}

Result<void> TarselClient::dance(DanceId dance_id) { return call<"dance">(dance_id); }

Result<void> TarselClient::whole_body_dance(WholeBodyDanceId dance_id) { return call<"whole_body_dance">(dance_id); }

Result<void> TarselClient::play_sound(std::string sound_file_path) { return call<"play_sound">(sound_file_path); }

Result<void> TarselClient::stop_sound() { return call<"stop_sound">(); }

// The service names both switches "enable".
Result<void> TarselClient::zero_torque_drag(bool active) {
  return call_with_body<"zero_torque_drag">(sorted_body({{"enable", active}}));
}

Result<void> TarselClient::record_trajectory(bool active) {
  return call_with_body<"record_trajectory">(sorted_body({{"enable", active}}));
}

Result<void> TarselClient::replay_trajectory(std::string traj_file_path) {
  return call<"replay_trajectory">(traj_file_path);
}

Result<void> TarselClient::upper_body_custom_control(bool start) { return call<"upper_body_custom_control">(start); }

Result<void> TarselClient::visual_kick(bool start) { return call<"visual_kick">(start); }

Result<void> TarselClient::reset_odometry() { return call<"reset_odometry">(); }

Result<void> TarselClient::enter_wbc_gait() { return call<"enter_wbc_gait">(); }

Result<void> TarselClient::exit_wbc_gait() { return call<"exit_wbc_gait">(); }

// Sends an empty body and reads the answer as a GetModeResponse; get_status and get_robot_info do
// the same with their own records.
Result<GetModeResponse> TarselClient::get_mode() { return call<"get_mode", GetModeResponse>(); }

Result<GetStatusResponse> TarselClient::get_status() { return call<"get_status", GetStatusResponse>(); }

Result<GetRobotInfoResponse> TarselClient::get_robot_info() { return call<"get_robot_info", GetRobotInfoResponse>(); }

Result<LoadCustomTrainedTrajResponse> TarselClient::load_custom_trained_traj(const CustomTrainedTraj& traj) {
  // The record writes its own JSON through to_json. If that fails, a Serialization error returns
  // and nothing is sent.
  return call_with_body<"load_custom_trained_traj", LoadCustomTrainedTrajResponse>(record_body(traj));
}

Result<void> TarselClient::activate_custom_trained_traj(std::string tid) {
  return call<"activate_custom_trained_traj">(tid);
}

Result<void> TarselClient::unload_custom_trained_traj(std::string tid) {
  return call<"unload_custom_trained_traj">(tid);
}

Result<void> TarselClient::publish_gripper_command(const GripperCommand& command) {
  // The mode picks the field that carries motion_param, and the other field is zero. grasp(hand,
  // 300) gives position 0 and force 300, while close gives position 1000 and force 0. The hand
  // goes through its underlying integer to uint8_t.
  const bool force = command.mode == GripperMode::force;
  return gripper_.write({
      .hand = static_cast<std::uint8_t>(std::to_underlying(command.hand)),
      .position = force ? 0 : command.motion_param,
      .force = force ? command.motion_param : 0,
      .speed = command.speed,
  });
}

}  // namespace tarsel
