/*
 * Declares the motion service: each operation's API number, the loco_api table that names
 * operations and their parameters, a GripperCommand value for one-way gripper writes, and
 * TarselClient. A TarselClient method passes an operation name to ServiceClient::call or
 * call_with_body. The name resolves in loco_api at compile time, the arguments become a sorted-key
 * body, and the RpcClient sends it under that number. A client is built only through
 * ServiceClient's factories, which reach the private assemble. assemble adds three topic
 * publishers to the RPC base, and publish_gripper_command writes one of them without an RPC.
 */
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "client/operation.h"
#include "client/service_client.h"
#include "dds/messages.h"
#include "dds/node.h"
#include "dds/rpc.h"
#include "dds/topics.h"
#include "types/duration.h"
#include "types/error.h"
#include "types/robot.h"

namespace tarsel {

// The number each request carries. 2002, 2003 and 2014 have no operation here.
enum class LocoApiId : std::int32_t {
  change_mode = 2000,
  move_robot = 2001,
  rotate_head = 2004,
  wave_hand = 2005,
  rotate_head_with_direction = 2006,
  lie_down = 2007,
  get_up = 2008,
  // Three table entries share this number. ServiceApi::find(2009) returns
  // move_hand_end_effector_with_aux because it is listed first, so reordering the table changes
  // what find reports for 2009.
  move_hand_end_effector = 2009,
  control_gripper = 2010,
  get_frame_transform = 2011,
  switch_hand_end_effector_control_mode = 2012,
  // Shared by control_dexterous_hand and control_dexterous_hand_default; find(2013) returns
  // control_dexterous_hand, which is listed first.
  control_dexterous_hand = 2013,
  handshake = 2015,
  dance = 2016,
  get_mode = 2017,
  get_status = 2018,
  push_up = 2019,
  play_sound = 2020,
  stop_sound = 2021,
  get_robot_info = 2022,
  stop_hand_end_effector = 2023,
  shoot = 2024,
  get_up_with_mode = 2025,
  zero_torque_drag = 2026,
  record_trajectory = 2027,
  replay_trajectory = 2028,
  whole_body_dance = 2029,
  upper_body_custom_control = 2030,
  reset_odometry = 2031,
  load_custom_trained_traj = 2032,
  activate_custom_trained_traj = 2033,
  unload_custom_trained_traj = 2034,
  enter_wbc_gait = 2035,
  exit_wbc_gait = 2036,
  move_dual_hand_end_effector = 2037,
  visual_kick = 2038,
};

// The motion service's operations, in the order the Python class lists them.
inline constexpr auto loco_api = service_api<LocoApiId>(
    dds::service_topic::loco, "motion",
    {
        {LocoApiId::change_mode, "change_mode", {"mode"}},
        {LocoApiId::get_mode, "get_mode"},
        {LocoApiId::get_status, "get_status"},
        {LocoApiId::get_robot_info, "get_robot_info"},
        {LocoApiId::move_robot, "move_robot", {"vx", "vy", "vyaw"}},
        {LocoApiId::rotate_head, "rotate_head", {"pitch", "yaw"}},
        {LocoApiId::wave_hand, "wave_hand", {"action"}},
        {LocoApiId::rotate_head_with_direction, "rotate_head_with_direction", {"pitch_direction", "yaw_direction"}},
        {LocoApiId::lie_down, "lie_down"},
        {LocoApiId::get_up, "get_up"},
        {LocoApiId::get_up_with_mode, "get_up_with_mode", {"mode"}},
        {LocoApiId::shoot, "shoot"},
        {LocoApiId::push_up, "push_up"},
        {LocoApiId::move_hand_end_effector,
         "move_hand_end_effector_with_aux",
         {"target_posture", "aux_posture", "time_millis", "hand_index"}},
        {LocoApiId::move_hand_end_effector, "move_hand_end_effector", {"target_posture", "time_millis", "hand_index"}},
        {LocoApiId::move_hand_end_effector,
         "move_hand_end_effector_v2",
         {"target_posture", "time_millis", "hand_index"}},
        {LocoApiId::stop_hand_end_effector, "stop_hand_end_effector"},
        {LocoApiId::control_gripper, "control_gripper", {"motion_param", "mode", "hand_index"}},
        {LocoApiId::get_frame_transform, "get_frame_transform", {"src", "dst"}},
        {LocoApiId::switch_hand_end_effector_control_mode, "switch_hand_end_effector_control_mode", {"switch_on"}},
        {LocoApiId::handshake, "handshake", {"action"}},
        {LocoApiId::control_dexterous_hand, "control_dexterous_hand", {"finger_params", "hand_index", "hand_type"}},
        {LocoApiId::control_dexterous_hand, "control_dexterous_hand_default", {"finger_params", "hand_index"}},
        {LocoApiId::dance, "dance", {"dance_id"}},
        {LocoApiId::play_sound, "play_sound", {"sound_file_path"}},
        {LocoApiId::stop_sound, "stop_sound"},
        {LocoApiId::zero_torque_drag, "zero_torque_drag", {"active"}},
        {LocoApiId::record_trajectory, "record_trajectory", {"active"}},
        {LocoApiId::replay_trajectory, "replay_trajectory", {"traj_file_path"}},
        {LocoApiId::whole_body_dance, "whole_body_dance", {"dance_id"}},
        {LocoApiId::upper_body_custom_control, "upper_body_custom_control", {"start"}},
        {LocoApiId::reset_odometry, "reset_odometry"},
        {LocoApiId::load_custom_trained_traj, "load_custom_trained_traj", {"traj"}},
        {LocoApiId::activate_custom_trained_traj, "activate_custom_trained_traj", {"tid"}},
        {LocoApiId::unload_custom_trained_traj, "unload_custom_trained_traj", {"tid"}},
        {LocoApiId::enter_wbc_gait, "enter_wbc_gait"},
        {LocoApiId::exit_wbc_gait, "exit_wbc_gait"},
        {LocoApiId::move_dual_hand_end_effector,
         "move_dual_hand_end_effector",
         {"left_target_posture", "right_target_posture", "time_millis"}},
        {LocoApiId::visual_kick, "visual_kick", {"start"}},
    });

// A one-way gripper command: motion_param is a position in POSITION mode and a force in FORCE mode.
struct GripperCommand {
  // Published as its underlying integer narrowed to uint8_t.
  Hand hand;
  // Decides whether publish_gripper_command sends motion_param as the position or as the force.
  GripperMode mode;
  // 0 from open, 1000 from close, and 50 to 1000 from grasp.
  std::uint16_t motion_param;
  // 500 from each factory.
  std::uint16_t speed;

  static GripperCommand open(Hand hand);
  static GripperCommand close(Hand hand);
  // The force is held within [50, 1000].
  static GripperCommand grasp(Hand hand, std::uint16_t force);
  // Compares all four fields memberwise.
  friend bool operator==(const GripperCommand&, const GripperCommand&) = default;
};

// The robot's motion service. Each operation is one blocking RPC with the default time-out;
// bodies are JSON objects with sorted keys, and operations without arguments send an empty body.
class TarselClient : public ServiceClient<TarselClient> {
 public:
  // ServiceClient reads this for the request topic and for the compile-time name lookups in call
  // and call_with_body.
  static constexpr const auto& api = loco_api;

  [[nodiscard]] Result<void> change_mode(RobotMode mode);
  // Sent under vx, vy and vyaw, each float widened to double.
  [[nodiscard]] Result<void> move_robot(float vx, float vy, float vyaw);
  [[nodiscard]] Result<void> rotate_head(float pitch, float yaw);
  // Sends the action as hand_action, with hand_index fixed to 1.
  [[nodiscard]] Result<void> wave_hand(HandAction action);
  // The two integers are sent under pitch_direction and yaw_direction.
  [[nodiscard]] Result<void> rotate_head_with_direction(std::int32_t pitch_direction, std::int32_t yaw_direction);
  // lie_down, get_up, shoot and push_up take no arguments and send the empty body.
  [[nodiscard]] Result<void> lie_down();
  [[nodiscard]] Result<void> get_up();
  // Like get_up, but with the mode in the body.
  [[nodiscard]] Result<void> get_up_with_mode(RobotMode mode);
  [[nodiscard]] Result<void> shoot();
  [[nodiscard]] Result<void> push_up();
  // The three single-hand moves all send API number 2009; the body's new_version and has_aux flags
  // tell them apart.
  [[nodiscard]] Result<void> move_hand_end_effector(const Posture& target_posture, std::int32_t time_millis,
                                                    Hand hand_index);
  // new_version is true only in this form.
  [[nodiscard]] Result<void> move_hand_end_effector_v2(const Posture& target_posture, std::int32_t time_millis,
                                                       Hand hand_index);
  // The only single-hand form whose body carries aux_posture.
  [[nodiscard]] Result<void> move_hand_end_effector_with_aux(const Posture& target_posture, const Posture& aux_posture,
                                                             std::int32_t time_millis, Hand hand_index);
  // Has its own API number, 2037, and sends both postures and the time under the table's names.
  [[nodiscard]] Result<void> move_dual_hand_end_effector(const Posture& left_target_posture,
                                                         const Posture& right_target_posture, std::int32_t time_millis);
  [[nodiscard]] Result<void> stop_hand_end_effector();
  // Goes through the RPC service with motion_param, mode and hand_index under those names, unlike
  // publish_gripper_command.
  [[nodiscard]] Result<void> control_gripper(const GripperMotionParameter& motion_param, GripperControlMode mode,
                                             Hand hand_index);
  // Returns the service's answer as a Transform; src and dst go under their own names.
  [[nodiscard]] Result<Transform> get_frame_transform(Frame src, Frame dst);
  [[nodiscard]] Result<void> switch_hand_end_effector_control_mode(bool switch_on);
  // Sends only hand_action, with no hand index.
  [[nodiscard]] Result<void> handshake(HandAction action);
  // finger_params becomes a JSON array in the body, one element per span entry.
  [[nodiscard]] Result<void> control_dexterous_hand(std::span<const DexterousFingerParameter> finger_params,
                                                    Hand hand_index, TarselHandType hand_type);
  // Fixes hand_type to inspire_hand and calls control_dexterous_hand.
  [[nodiscard]] Result<void> control_dexterous_hand_default(std::span<const DexterousFingerParameter> finger_params,
                                                            Hand hand_index);
  [[nodiscard]] Result<void> dance(DanceId dance_id);
  [[nodiscard]] Result<void> whole_body_dance(WholeBodyDanceId dance_id);
  [[nodiscard]] Result<void> play_sound(std::string sound_file_path);
  [[nodiscard]] Result<void> stop_sound();
  // The body key is enable, not the table's active; record_trajectory does the same.
  [[nodiscard]] Result<void> zero_torque_drag(bool active);
  [[nodiscard]] Result<void> record_trajectory(bool active);
  [[nodiscard]] Result<void> replay_trajectory(std::string traj_file_path);
  [[nodiscard]] Result<void> upper_body_custom_control(bool start);
  [[nodiscard]] Result<void> visual_kick(bool start);
  [[nodiscard]] Result<void> reset_odometry();
  [[nodiscard]] Result<void> enter_wbc_gait();
  [[nodiscard]] Result<void> exit_wbc_gait();
  // Each of the three queries sends an empty body and reads its named response record.
  [[nodiscard]] Result<GetModeResponse> get_mode();
  [[nodiscard]] Result<GetStatusResponse> get_status();
  [[nodiscard]] Result<GetRobotInfoResponse> get_robot_info();
  // The record writes its own body through to_json. A write failure is returned, and nothing is
  // sent.
  [[nodiscard]] Result<LoadCustomTrainedTrajResponse> load_custom_trained_traj(const CustomTrainedTraj& traj);
  [[nodiscard]] Result<void> activate_custom_trained_traj(std::string tid);
  [[nodiscard]] Result<void> unload_custom_trained_traj(std::string tid);

  // Written once on the gripper topic; nothing answers.
  [[nodiscard]] Result<void> publish_gripper_command(const GripperCommand& command);

 private:
  // Lets ServiceClient's factories reach the private assemble, and lets call read body_style.
  friend ServiceClient;
  // Hides the base's in_order, so call builds bodies with sorted_body: keys sorted and floats
  // widened to double.
  static constexpr BodyStyle body_style = BodyStyle::sorted_keys;

  // Private, so only assemble builds a TarselClient, after all three publishers exist.
  TarselClient(std::shared_ptr<dds::RpcClient> rpc, dds::DdsPublisher<dds::GripperControl> gripper,
               dds::DdsPublisher<dds::LightControlMsg> light, dds::DdsPublisher<dds::SafeMode> safe_mode)
      : ServiceClient(std::move(rpc)),
        gripper_(std::move(gripper)),
        light_(std::move(light)),
        safe_mode_(std::move(safe_mode)) {}
  // Besides the RpcClient, the publishers on the gripper, light and safe-mode topics.
  [[nodiscard]] static Result<std::shared_ptr<TarselClient>> assemble(std::shared_ptr<dds::RpcClient> rpc);

  // The only publisher that is written, by publish_gripper_command.
  dds::DdsPublisher<dds::GripperControl> gripper_;
  // Never written: only their presence on the topics matters.
  dds::DdsPublisher<dds::LightControlMsg> light_;
  dds::DdsPublisher<dds::SafeMode> safe_mode_;
};

}  // namespace tarsel
