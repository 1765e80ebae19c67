#include <string>

#include "client/loco.h"
#include "client/register.h"
#include "lib.h"
#include "toolkit/client_class.h"
#include "toolkit/enum_class.h"
#include "toolkit/value_class.h"
#include "types/robot.h"
#include "types/text.h"

// The robot's data types and TarselClient, as Python classes.
namespace tarsel::py {
namespace {

using text::float32;

std::string quoted_field(const std::string& value) { return "'" + value + "'"; }

template <class Int> std::string int_list(const std::vector<Int>& values) {
  std::string out = "[";
  for (std::size_t i = 0; i < values.size(); ++i) out += (i ? ", " : "") + std::to_string(values[i]);
  return out + "]";
}

// GripperCommand: hand and mode show as their integers.
using SpeedOrDefault = OrDefault<Uint16, 500>;
constexpr Field<GripperCommand> gripper_command_fields[] = {
    field<&GripperCommand::hand, Member<Hand>>("hand"),
    field<&GripperCommand::mode, Member<GripperMode>>("mode"),
    field<&GripperCommand::motion_param, Uint16>("motion_param"),
    field<&GripperCommand::speed, SpeedOrDefault>("speed"),
};
std::string gripper_command_repr(const GripperCommand& c) {
  return "GripperCommand(hand=" + std::to_string(std::to_underlying(c.hand)) +
         ", mode=" + std::to_string(std::to_underlying(c.mode)) + ", motion_param=" + std::to_string(c.motion_param) +
         ", speed=" + std::to_string(c.speed) + ")";
}
PyMethodDef gripper_command_methods[] = {
    static_method<"open(hand)", GripperCommand::open, RecordOf<GripperCommand>, Member<Hand>>(),
    static_method<"close(hand)", GripperCommand::close, RecordOf<GripperCommand>, Member<Hand>>(),
    static_method<"grasp(hand, force)", GripperCommand::grasp, RecordOf<GripperCommand>, Member<Hand>, Uint16>(),
    {},
};

constexpr Field<Position> position_fields[] = {field<&Position::x, Float32>("x"), field<&Position::y, Float32>("y"),
                                               field<&Position::z, Float32>("z")};
std::string position_repr(const Position& p) {
  return "Position(x=" + float32(p.x) + ", y=" + float32(p.y) + ", z=" + float32(p.z) + ")";
}

constexpr Field<Orientation> orientation_fields[] = {field<&Orientation::roll, Float32>("roll"),
                                                     field<&Orientation::pitch, Float32>("pitch"),
                                                     field<&Orientation::yaw, Float32>("yaw")};
std::string orientation_repr(const Orientation& o) {
  return "Orientation(roll=" + float32(o.roll) + ", pitch=" + float32(o.pitch) + ", yaw=" + float32(o.yaw) + ")";
}

constexpr Field<Posture> posture_fields[] = {field<&Posture::position, RecordOf<Position>>("position"),
                                             field<&Posture::orientation, RecordOf<Orientation>>("orientation")};
std::string posture_repr(const Posture& p) {
  return "Posture(position=" + position_repr(p.position) + ", orientation=" + orientation_repr(p.orientation) + ")";
}

constexpr Field<Quaternion> quaternion_fields[] = {
    field<&Quaternion::x, Float32>("x"), field<&Quaternion::y, Float32>("y"), field<&Quaternion::z, Float32>("z"),
    field<&Quaternion::w, Float32>("w")};
std::string quaternion_repr(const Quaternion& q) {
  return "Quaternion(x=" + float32(q.x) + ", y=" + float32(q.y) + ", z=" + float32(q.z) + ", w=" + float32(q.w) + ")";
}

constexpr Field<Transform> transform_fields[] = {field<&Transform::position, RecordOf<Position>>("position"),
                                                 field<&Transform::orientation, RecordOf<Quaternion>>("orientation")};
std::string transform_repr(const Transform& t) {
  return "Transform(position=" + position_repr(t.position) + ", orientation=" + quaternion_repr(t.orientation) + ")";
}

constexpr Field<GripperMotionParameter> gripper_motion_fields[] = {
    field<&GripperMotionParameter::position, Int32>("position"), field<&GripperMotionParameter::force, Int32>("force"),
    field<&GripperMotionParameter::speed, Int32>("speed")};
std::string gripper_motion_repr(const GripperMotionParameter& g) {
  return "GripperMotionParameter(position=" + std::to_string(g.position) + ", force=" + std::to_string(g.force) +
         ", speed=" + std::to_string(g.speed) + ")";
}

constexpr Field<DexterousFingerParameter> finger_fields[] = {
    field<&DexterousFingerParameter::seq, Int32>("seq"), field<&DexterousFingerParameter::angle, Int32>("angle"),
    field<&DexterousFingerParameter::force, Int32>("force"), field<&DexterousFingerParameter::speed, Int32>("speed")};
std::string finger_repr(const DexterousFingerParameter& f) {
  return "DexterousFingerParameter(seq=" + std::to_string(f.seq) + ", angle=" + std::to_string(f.angle) +
         ", force=" + std::to_string(f.force) + ", speed=" + std::to_string(f.speed) + ")";
}

using Floats = ListOf<Float64>;
constexpr Field<CustomModelParams> model_params_fields[] = {
    field<&CustomModelParams::action_scale, Floats>("action_scale"), field<&CustomModelParams::kp, Floats>("kp"),
    field<&CustomModelParams::kd, Floats>("kd")};
std::string model_params_repr(const CustomModelParams&) { return "CustomModelParams(...)"; }

constexpr Field<CustomModel> model_fields[] = {
    field<&CustomModel::file_path, Text>("file_path"),
    field<&CustomModel::params, ListOf<RecordOf<CustomModelParams>>>("params"),
    field<&CustomModel::joint_order, Member<JointOrder>>("joint_order")};
std::string model_repr(const CustomModel& m) {
  return "CustomModel(file_path=" + quoted_field(m.file_path) + ", params=...)";
}

constexpr Field<CustomTrainedTraj> traj_fields[] = {field<&CustomTrainedTraj::traj_file_path, Text>("traj_file_path"),
                                                    field<&CustomTrainedTraj::model, RecordOf<CustomModel>>("model")};
std::string traj_repr(const CustomTrainedTraj& t) {
  return "CustomTrainedTraj(traj_file_path=" + quoted_field(t.traj_file_path) + ", model=...)";
}

constexpr Field<GetModeResponse> mode_fields[] = {field<&GetModeResponse::mode, Int32>("mode")};
std::string mode_repr(const GetModeResponse& r) { return "GetModeResponse(mode=" + std::to_string(r.mode) + ")"; }
PyMethodDef mode_methods[] = {
    record_method<GetModeResponse, "mode_enum($self)",
                  [](const GetModeResponse& r) { return member_or_none(r.mode_enum()); }>(),
    {},
};

constexpr Field<GetStatusResponse> status_fields[] = {
    field<&GetStatusResponse::current_mode, Int32>("current_mode"),
    field<&GetStatusResponse::current_body_control, Int32>("current_body_control"),
    field<&GetStatusResponse::current_actions, ListOf<Int32>>("current_actions")};
std::string status_repr(const GetStatusResponse& r) {
  return "GetStatusResponse(current_mode=" + std::to_string(r.current_mode) +
         ", current_body_control=" + std::to_string(r.current_body_control) +
         ", current_actions=" + int_list(r.current_actions) + ")";
}
PyMethodDef status_methods[] = {
    record_method<GetStatusResponse, "current_mode_enum($self)",
                  [](const GetStatusResponse& r) { return member_or_none(r.current_mode_enum()); }>(),
    record_method<GetStatusResponse, "current_body_control_enum($self)",
                  [](const GetStatusResponse& r) { return member_or_none(r.current_body_control_enum()); }>(),
    record_method<GetStatusResponse, "current_actions_enum($self)",
                  [](const GetStatusResponse& r) { return ListOf<Member<Action>>::to_py(r.current_actions_enum()); }>(),
    {},
};

constexpr Field<GetRobotInfoResponse> info_fields[] = {
    field<&GetRobotInfoResponse::name, Text>("name"), field<&GetRobotInfoResponse::nickname, Text>("nickname"),
    field<&GetRobotInfoResponse::version, Text>("version"), field<&GetRobotInfoResponse::model, Text>("model"),
    field<&GetRobotInfoResponse::serial_number, Text>("serial_number")};
std::string info_repr(const GetRobotInfoResponse& r) {
  return "GetRobotInfoResponse(name=" + quoted_field(r.name) + ", nickname=" + quoted_field(r.nickname) +
         ", version=" + quoted_field(r.version) + ", model=" + quoted_field(r.model) +
         ", serial_number=" + quoted_field(r.serial_number) + ")";
}

constexpr Field<LoadCustomTrainedTrajResponse> load_fields[] = {
    field<&LoadCustomTrainedTrajResponse::tid, Text>("tid")};
std::string load_repr(const LoadCustomTrainedTrajResponse& r) {
  return "LoadCustomTrainedTrajResponse(tid=" + quoted_field(r.tid) + ")";
}

template <class Record> PyResult<void> add_value_class(PyObject* module, const ValueClassSpec<Record>& spec) {
  return add_class(module, ValueClass<Record>::create(spec));
}

using Client = ClientClass<TarselClient>;
using PostureArg = RecordOf<Posture>;
using Fingers = ListOf<RecordOf<DexterousFingerParameter>>;

Result<void> publish_gripper(TarselClient& client, Hand hand, GripperMode mode, std::uint16_t motion_param,
                             std::uint16_t speed) {
  return client.publish_gripper_command({hand, mode, motion_param, speed});
}

PyMethodDef client_methods[] = {
    Client::method<"change_mode($self, mode)", &TarselClient::change_mode, Member<RobotMode>>(),
    Client::method<"get_mode($self)", &TarselClient::get_mode>(),
    Client::method<"get_status($self)", &TarselClient::get_status>(),
    Client::method<"get_robot_info($self)", &TarselClient::get_robot_info>(),
    Client::method<"move_robot($self, vx, vy, vyaw)", &TarselClient::move_robot, Float32, Float32, Float32>(),
    Client::method<"rotate_head($self, pitch, yaw)", &TarselClient::rotate_head, Float32, Float32>(),
    Client::method<"wave_hand($self, action)", &TarselClient::wave_hand, Member<HandAction>>(),
    Client::method<"rotate_head_with_direction($self, pitch_direction, yaw_direction)",
                   &TarselClient::rotate_head_with_direction, Int32, Int32>(),
    Client::method<"lie_down($self)", &TarselClient::lie_down>(),
    Client::method<"get_up($self)", &TarselClient::get_up>(),
    Client::method<"get_up_with_mode($self, mode)", &TarselClient::get_up_with_mode, Member<RobotMode>>(),
    Client::method<"shoot($self)", &TarselClient::shoot>(),
    Client::method<"push_up($self)", &TarselClient::push_up>(),
    Client::method<"move_hand_end_effector_with_aux($self, target_posture, aux_posture, time_millis, hand_index)",
                   &TarselClient::move_hand_end_effector_with_aux, PostureArg, PostureArg, Int32, Member<Hand>>(),
    Client::method<"move_hand_end_effector($self, target_posture, time_millis, hand_index)",
                   &TarselClient::move_hand_end_effector, PostureArg, Int32, Member<Hand>>(),
    Client::method<"move_hand_end_effector_v2($self, target_posture, time_millis, hand_index)",
                   &TarselClient::move_hand_end_effector_v2, PostureArg, Int32, Member<Hand>>(),
    Client::method<"stop_hand_end_effector($self)", &TarselClient::stop_hand_end_effector>(),
    Client::method<"control_gripper($self, motion_param, mode, hand_index)", &TarselClient::control_gripper,
                   RecordOf<GripperMotionParameter>, Member<GripperControlMode>, Member<Hand>>(),
    Client::method<"get_frame_transform($self, src, dst)", &TarselClient::get_frame_transform, Member<Frame>,
                   Member<Frame>>(),
    Client::method<"switch_hand_end_effector_control_mode($self, switch_on)",
                   &TarselClient::switch_hand_end_effector_control_mode, Bool>(),
    Client::method<"handshake($self, action)", &TarselClient::handshake, Member<HandAction>>(),
    Client::method<"control_dexterous_hand($self, finger_params, hand_index, hand_type)",
                   &TarselClient::control_dexterous_hand, Fingers, Member<Hand>, Member<TarselHandType>>(),
    Client::method<"control_dexterous_hand_default($self, finger_params, hand_index)",
                   &TarselClient::control_dexterous_hand_default, Fingers, Member<Hand>>(),
    Client::method<"dance($self, dance_id)", &TarselClient::dance, Member<DanceId>>(),
    Client::method<"play_sound($self, sound_file_path)", &TarselClient::play_sound, Text>(),
    Client::method<"stop_sound($self)", &TarselClient::stop_sound>(),
    Client::method<"zero_torque_drag($self, active)", &TarselClient::zero_torque_drag, Bool>(),
    Client::method<"record_trajectory($self, active)", &TarselClient::record_trajectory, Bool>(),
    Client::method<"replay_trajectory($self, traj_file_path)", &TarselClient::replay_trajectory, Text>(),
    Client::method<"whole_body_dance($self, dance_id)", &TarselClient::whole_body_dance, Member<WholeBodyDanceId>>(),
    Client::method<"upper_body_custom_control($self, start)", &TarselClient::upper_body_custom_control, Bool>(),
    Client::method<"reset_odometry($self)", &TarselClient::reset_odometry>(),
    Client::method<"load_custom_trained_traj($self, traj)", &TarselClient::load_custom_trained_traj,
                   RecordOf<CustomTrainedTraj>>(),
    Client::method<"activate_custom_trained_traj($self, tid)", &TarselClient::activate_custom_trained_traj, Text>(),
    Client::method<"unload_custom_trained_traj($self, tid)", &TarselClient::unload_custom_trained_traj, Text>(),
    Client::method<"enter_wbc_gait($self)", &TarselClient::enter_wbc_gait>(),
    Client::method<"exit_wbc_gait($self)", &TarselClient::exit_wbc_gait>(),
    Client::method<"move_dual_hand_end_effector($self, left_target_posture, right_target_posture, time_millis)",
                   &TarselClient::move_dual_hand_end_effector, PostureArg, PostureArg, Int32>(),
    Client::method<"visual_kick($self, start)", &TarselClient::visual_kick, Bool>(),
    Client::direct_method<"publish_gripper_command($self, command)", &TarselClient::publish_gripper_command,
                          RecordOf<GripperCommand>>(),
    Client::direct_method<"publish_gripper($self, hand, mode, motion_param, speed)", publish_gripper, Member<Hand>,
                          Member<GripperMode>, Uint16, SpeedOrDefault>(),
    {},
};

}  // namespace

PyResult<void> register_tarsel(PyObject* module) {
  static const ValueClassSpec<GripperCommand> gripper_command{
      "GripperCommand",       "GripperCommand(hand, mode, motion_param, speed)\n--\n\n",
      gripper_command_fields, Access::read_only,
      gripper_command_repr,   gripper_command_methods};
  static const ValueClassSpec<Position> position{"Position", "Position(x, y, z)\n--\n\n", position_fields,
                                                 Access::read_write, position_repr};
  static const ValueClassSpec<Orientation> orientation{"Orientation", "Orientation(roll, pitch, yaw)\n--\n\n",
                                                       orientation_fields, Access::read_write, orientation_repr};
  static const ValueClassSpec<Posture> posture{"Posture", "Posture(position, orientation)\n--\n\n", posture_fields,
                                               Access::read_write, posture_repr};
  static const ValueClassSpec<Quaternion> quaternion{"Quaternion", "Quaternion(x, y, z, w)\n--\n\n", quaternion_fields,
                                                     Access::read_only, quaternion_repr};
  static const ValueClassSpec<Transform> transform{"Transform", "Transform(position, orientation)\n--\n\n",
                                                   transform_fields, Access::read_only, transform_repr};
  static const ValueClassSpec<GripperMotionParameter> gripper_motion{
      "GripperMotionParameter", "GripperMotionParameter(position, force, speed)\n--\n\n", gripper_motion_fields,
      Access::read_only, gripper_motion_repr};
  static const ValueClassSpec<DexterousFingerParameter> finger{
      "DexterousFingerParameter", "DexterousFingerParameter(seq, angle, force, speed)\n--\n\n", finger_fields,
      Access::read_only, finger_repr};
  static const ValueClassSpec<CustomModelParams> model_params{
      "CustomModelParams", "CustomModelParams(action_scale, kp, kd)\n--\n\n", model_params_fields, Access::read_only,
      model_params_repr};
  static const ValueClassSpec<CustomModel> model{"CustomModel", "CustomModel(file_path, params, joint_order)\n--\n\n",
                                                 model_fields, Access::read_only, model_repr};
  static const ValueClassSpec<CustomTrainedTraj> traj{"CustomTrainedTraj",
                                                      "CustomTrainedTraj(traj_file_path, model)\n--\n\n", traj_fields,
                                                      Access::read_only, traj_repr};
  static const ValueClassSpec<GetModeResponse> mode{
      "GetModeResponse", "GetModeResponse(mode)\n--\n\n", mode_fields, Access::read_only, mode_repr, mode_methods};
  static const ValueClassSpec<GetStatusResponse> status{
      "GetStatusResponse", "GetStatusResponse(current_mode, current_body_control, current_actions)\n--\n\n",
      status_fields,       Access::read_only,
      status_repr,         status_methods};
  static const ValueClassSpec<GetRobotInfoResponse> info{
      "GetRobotInfoResponse", "GetRobotInfoResponse(name, nickname, version, model, serial_number)\n--\n\n",
      info_fields, Access::read_only, info_repr};
  static const ValueClassSpec<LoadCustomTrainedTrajResponse> load{"LoadCustomTrainedTrajResponse",
                                                                  "LoadCustomTrainedTrajResponse(tid)\n--\n\n",
                                                                  load_fields, Access::read_only, load_repr};

  TARSEL_RETURN_IF_ERROR(add_class(module, EnumClass<RobotMode>::type()));
  TARSEL_RETURN_IF_ERROR(add_class(module, EnumClass<Hand>::type()));
  TARSEL_RETURN_IF_ERROR(add_class(module, EnumClass<GripperMode>::type()));
  TARSEL_RETURN_IF_ERROR(add_class(module, EnumClass<HandAction>::type()));
  TARSEL_RETURN_IF_ERROR(add_class(module, EnumClass<Frame>::type()));
  TARSEL_RETURN_IF_ERROR(add_class(module, EnumClass<GripperControlMode>::type()));
  TARSEL_RETURN_IF_ERROR(add_class(module, EnumClass<TarselHandType>::type()));
  TARSEL_RETURN_IF_ERROR(add_class(module, EnumClass<DanceId>::type()));
  TARSEL_RETURN_IF_ERROR(add_class(module, EnumClass<WholeBodyDanceId>::type()));
  TARSEL_RETURN_IF_ERROR(add_class(module, EnumClass<JointOrder>::type()));
  TARSEL_RETURN_IF_ERROR(add_class(module, EnumClass<BodyControl>::type()));
  TARSEL_RETURN_IF_ERROR(add_class(module, EnumClass<Action>::type()));
  TARSEL_RETURN_IF_ERROR(add_value_class(module, gripper_command));
  TARSEL_RETURN_IF_ERROR(add_value_class(module, position));
  TARSEL_RETURN_IF_ERROR(add_value_class(module, orientation));
  TARSEL_RETURN_IF_ERROR(add_value_class(module, posture));
  TARSEL_RETURN_IF_ERROR(add_value_class(module, quaternion));
  TARSEL_RETURN_IF_ERROR(add_value_class(module, transform));
  TARSEL_RETURN_IF_ERROR(add_value_class(module, gripper_motion));
  TARSEL_RETURN_IF_ERROR(add_value_class(module, finger));
  TARSEL_RETURN_IF_ERROR(add_value_class(module, model_params));
  TARSEL_RETURN_IF_ERROR(add_value_class(module, model));
  TARSEL_RETURN_IF_ERROR(add_value_class(module, traj));
  TARSEL_RETURN_IF_ERROR(add_value_class(module, mode));
  TARSEL_RETURN_IF_ERROR(add_value_class(module, status));
  TARSEL_RETURN_IF_ERROR(add_value_class(module, info));
  TARSEL_RETURN_IF_ERROR(add_value_class(module, load));
  return add_class(module,
                   Client::create("TarselClient", "TarselClient(startup_wait_sec=None)\n--\n\n", client_methods));
}

}  // namespace tarsel::py
