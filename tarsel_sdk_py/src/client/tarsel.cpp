/*
 * Exposes the robot's enums, data records and TarselClient to Python. The method tables attach
 * static constructors to GripperCommand, enum accessors to the two response records, and
 * TarselClient's calls to the client class. The classes tuple ties each table to its class.
 * tarsel_classes turns that tuple into the span of rows that register_classes adds before any
 * other file's, so these classes lead __all__.
 */
#include <string>
#include <tuple>

#include "client/loco.h"
#include "client/register.h"
#include "toolkit/client_class.h"
#include "toolkit/enum_class.h"
#include "toolkit/registry.h"
#include "toolkit/value_class.h"
#include "types/robot.h"

// The robot's data types and TarselClient, as Python classes.
namespace tarsel::py {
namespace {

using SpeedOrDefault = OrDefault<Uint16, 500>;
using Floats = ListOf<Float64>;
using PostureArg = RecordOf<Posture>;
using Fingers = ListOf<RecordOf<DexterousFingerParameter>>;

// Each quoted name carries the Python signature. The result comes back as a GripperCommand record,
// and hand must be a Hand member; grasp also takes a Uint16 force.
PyMethodDef gripper_command_methods[] = {
    static_method<"open(hand)", GripperCommand::open, RecordOf<GripperCommand>, Member<Hand>>(),
    static_method<"close(hand)", GripperCommand::close, RecordOf<GripperCommand>, Member<Hand>>(),
    static_method<"grasp(hand, force)", GripperCommand::grasp, RecordOf<GripperCommand>, Member<Hand>, Uint16>(),
    {},
};

// Adds mode_enum() to GetModeResponse by passing the record's own mode_enum() through
// member_or_none. The raw integer stays available as the mode field.
PyMethodDef mode_methods[] = {
    record_method<GetModeResponse, "mode_enum($self)",
                  [](const GetModeResponse& r) { return member_or_none(r.mode_enum()); }>(),
    {},
};

// Follows the same pattern for GetStatusResponse, except that current_actions_enum() converts the
// whole list with ListOf<Member<Action>>, giving a list of Action members.
PyMethodDef status_methods[] = {
    record_method<GetStatusResponse, "current_mode_enum($self)",
                  [](const GetStatusResponse& r) { return member_or_none(r.current_mode_enum()); }>(),
    record_method<GetStatusResponse, "current_body_control_enum($self)",
                  [](const GetStatusResponse& r) { return member_or_none(r.current_body_control_enum()); }>(),
    record_method<GetStatusResponse, "current_actions_enum($self)",
                  [](const GetStatusResponse& r) { return ListOf<Member<Action>>::to_py(r.current_actions_enum()); }>(),
    {},
};

// Builds the command that publish_gripper sends from four separate Python arguments. The values go
// in the order hand, mode, motion_param, speed, which is the order of the GripperCommand fields
// registered below.
[[nodiscard]] Result<void> publish_gripper(TarselClient& client, Hand hand, GripperMode mode,
                                           std::uint16_t motion_param, std::uint16_t speed) {
  return client.publish_gripper_command({hand, mode, motion_param, speed});
}

using Client = ClientClass<TarselClient, loco_api>;
// Each entry names the Python method and the TarselClient member it calls, followed by the types
// of its Python arguments in order. For example, move_robot takes three Float32 values and
// get_frame_transform takes two Frame members. PostureArg stands for a Posture record and Fingers
// for a list of DexterousFingerParameter records. The last two entries use direct_method and carry
// their signature in the name. publish_gripper_command takes a whole GripperCommand, while
// publish_gripper takes its four parts through the free function above, with speed typed as
// SpeedOrDefault, like GripperCommand's speed field. The empty entry ends the CPython method
// table.
PyMethodDef client_methods[] = {
    Client::method<"change_mode", &TarselClient::change_mode, Member<RobotMode>>(),
    Client::method<"get_mode", &TarselClient::get_mode>(),
    Client::method<"get_status", &TarselClient::get_status>(),
    Client::method<"get_robot_info", &TarselClient::get_robot_info>(),
    Client::method<"move_robot", &TarselClient::move_robot, Float32, Float32, Float32>(),
    Client::method<"rotate_head", &TarselClient::rotate_head, Float32, Float32>(),
    Client::method<"wave_hand", &TarselClient::wave_hand, Member<HandAction>>(),
    Client::method<"rotate_head_with_direction", &TarselClient::rotate_head_with_direction, Int32, Int32>(),
    Client::method<"lie_down", &TarselClient::lie_down>(),
    Client::method<"get_up", &TarselClient::get_up>(),
    Client::method<"get_up_with_mode", &TarselClient::get_up_with_mode, Member<RobotMode>>(),
    Client::method<"shoot", &TarselClient::shoot>(),
    Client::method<"push_up", &TarselClient::push_up>(),
    Client::method<"move_hand_end_effector_with_aux", &TarselClient::move_hand_end_effector_with_aux, PostureArg,
                   PostureArg, Int32, Member<Hand>>(),
    Client::method<"move_hand_end_effector", &TarselClient::move_hand_end_effector, PostureArg, Int32, Member<Hand>>(),
    Client::method<"move_hand_end_effector_v2", &TarselClient::move_hand_end_effector_v2, PostureArg, Int32,
                   Member<Hand>>(),
    Client::method<"stop_hand_end_effector", &TarselClient::stop_hand_end_effector>(),
    Client::method<"control_gripper", &TarselClient::control_gripper, RecordOf<GripperMotionParameter>,
                   Member<GripperControlMode>, Member<Hand>>(),
    Client::method<"get_frame_transform", &TarselClient::get_frame_transform, Member<Frame>, Member<Frame>>(),
    Client::method<"switch_hand_end_effector_control_mode", &TarselClient::switch_hand_end_effector_control_mode,
                   Bool>(),
    Client::method<"handshake", &TarselClient::handshake, Member<HandAction>>(),
    Client::method<"control_dexterous_hand", &TarselClient::control_dexterous_hand, Fingers, Member<Hand>,
                   Member<TarselHandType>>(),
    Client::method<"control_dexterous_hand_default", &TarselClient::control_dexterous_hand_default, Fingers,
                   Member<Hand>>(),
    Client::method<"dance", &TarselClient::dance, Member<DanceId>>(),
    Client::method<"play_sound", &TarselClient::play_sound, Text>(),
    Client::method<"stop_sound", &TarselClient::stop_sound>(),
    Client::method<"zero_torque_drag", &TarselClient::zero_torque_drag, Bool>(),
    Client::method<"record_trajectory", &TarselClient::record_trajectory, Bool>(),
    Client::method<"replay_trajectory", &TarselClient::replay_trajectory, Text>(),
    Client::method<"whole_body_dance", &TarselClient::whole_body_dance, Member<WholeBodyDanceId>>(),
    Client::method<"upper_body_custom_control", &TarselClient::upper_body_custom_control, Bool>(),
    Client::method<"reset_odometry", &TarselClient::reset_odometry>(),
    Client::method<"load_custom_trained_traj", &TarselClient::load_custom_trained_traj, RecordOf<CustomTrainedTraj>>(),
    Client::method<"activate_custom_trained_traj", &TarselClient::activate_custom_trained_traj, Text>(),
    Client::method<"unload_custom_trained_traj", &TarselClient::unload_custom_trained_traj, Text>(),
    Client::method<"enter_wbc_gait", &TarselClient::enter_wbc_gait>(),
    Client::method<"exit_wbc_gait", &TarselClient::exit_wbc_gait>(),
    Client::method<"move_dual_hand_end_effector", &TarselClient::move_dual_hand_end_effector, PostureArg, PostureArg,
                   Int32>(),
    Client::method<"visual_kick", &TarselClient::visual_kick, Bool>(),
    Client::direct_method<"publish_gripper_command($self, command)", &TarselClient::publish_gripper_command,
                          RecordOf<GripperCommand>>(),
    Client::direct_method<"publish_gripper($self, hand, mode, motion_param, speed)", publish_gripper, Member<Hand>,
                          Member<GripperMode>, Uint16, SpeedOrDefault>(),
    {},
};

// The model classes' reprs leave their long parts out.
constexpr auto classes = std::tuple{
    enum_class<RobotMode>,
    enum_class<Hand>,
    enum_class<GripperMode>,
    enum_class<HandAction>,
    enum_class<Frame>,
    enum_class<GripperControlMode>,
    enum_class<TarselHandType>,
    enum_class<DanceId>,
    enum_class<WholeBodyDanceId>,
    enum_class<JointOrder>,
    enum_class<BodyControl>,
    enum_class<Action>,
    value_class(
        "GripperCommand", Access::read_only,
        {field<&GripperCommand::hand, Member<Hand>>("hand"), field<&GripperCommand::mode, Member<GripperMode>>("mode"),
         field<&GripperCommand::motion_param, Uint16>("motion_param"),
         field<&GripperCommand::speed, SpeedOrDefault>("speed")},
        {.methods = gripper_command_methods}),
    value_class(
        "Position", Access::read_write,
        {field<&Position::x, Float32>("x"), field<&Position::y, Float32>("y"), field<&Position::z, Float32>("z")}),
    value_class("Orientation", Access::read_write,
                {field<&Orientation::roll, Float32>("roll"), field<&Orientation::pitch, Float32>("pitch"),
                 field<&Orientation::yaw, Float32>("yaw")}),
    value_class("Posture", Access::read_write,
                {field<&Posture::position, RecordOf<Position>>("position"),
                 field<&Posture::orientation, RecordOf<Orientation>>("orientation")}),
    value_class("Quaternion", Access::read_only,
                {field<&Quaternion::x, Float32>("x"), field<&Quaternion::y, Float32>("y"),
                 field<&Quaternion::z, Float32>("z"), field<&Quaternion::w, Float32>("w")}),
    value_class("Transform", Access::read_only,
                {field<&Transform::position, RecordOf<Position>>("position"),
                 field<&Transform::orientation, RecordOf<Quaternion>>("orientation")}),
    value_class(
        "GripperMotionParameter", Access::read_only,
        {field<&GripperMotionParameter::position, Int32>("position"),
         field<&GripperMotionParameter::force, Int32>("force"), field<&GripperMotionParameter::speed, Int32>("speed")}),
    value_class(
        "DexterousFingerParameter", Access::read_only,
        {field<&DexterousFingerParameter::seq, Int32>("seq"), field<&DexterousFingerParameter::angle, Int32>("angle"),
         field<&DexterousFingerParameter::force, Int32>("force"),
         field<&DexterousFingerParameter::speed, Int32>("speed")}),
    value_class("CustomModelParams", Access::read_only,
                {field<&CustomModelParams::action_scale, Floats>("action_scale"),
                 field<&CustomModelParams::kp, Floats>("kp"), field<&CustomModelParams::kd, Floats>("kd")},
                {.repr = [](const CustomModelParams&) -> std::string { return "CustomModelParams(...)"; }}),
    value_class("CustomModel", Access::read_only,
                {field<&CustomModel::file_path, Text>("file_path"),
                 field<&CustomModel::params, ListOf<RecordOf<CustomModelParams>>>("params"),
                 field<&CustomModel::joint_order, Member<JointOrder>>("joint_order")},
                {.repr =
                     [](const CustomModel& m) {
                       // Only file_path is shown, through Text::repr. params always prints as
                       // "..." whatever the list holds, and joint_order is left out.
                       return "CustomModel(file_path=" + Text::repr(m.file_path) + ", params=...)";
                     }}),
    value_class("CustomTrainedTraj", Access::read_only,
                {field<&CustomTrainedTraj::traj_file_path, Text>("traj_file_path"),
                 field<&CustomTrainedTraj::model, RecordOf<CustomModel>>("model")},
                {.repr =
                     [](const CustomTrainedTraj& t) {
                       // Only traj_file_path is shown; the nested CustomModel prints as "..."
                       // instead of through its own repr.
                       return "CustomTrainedTraj(traj_file_path=" + Text::repr(t.traj_file_path) + ", model=...)";
                     }}),
    value_class("GetModeResponse", Access::read_only, {field<&GetModeResponse::mode, Int32>("mode")},
                {.methods = mode_methods}),
    value_class("GetStatusResponse", Access::read_only,
                {field<&GetStatusResponse::current_mode, Int32>("current_mode"),
                 field<&GetStatusResponse::current_body_control, Int32>("current_body_control"),
                 field<&GetStatusResponse::current_actions, ListOf<Int32>>("current_actions")},
                {.methods = status_methods}),
    value_class(
        "GetRobotInfoResponse", Access::read_only,
        {field<&GetRobotInfoResponse::name, Text>("name"), field<&GetRobotInfoResponse::nickname, Text>("nickname"),
         field<&GetRobotInfoResponse::version, Text>("version"), field<&GetRobotInfoResponse::model, Text>("model"),
         field<&GetRobotInfoResponse::serial_number, Text>("serial_number")}),
    value_class("LoadCustomTrainedTrajResponse", Access::read_only,
                {field<&LoadCustomTrainedTrajResponse::tid, Text>("tid")}),
    client_class<Client>("TarselClient", client_methods),
};

}  // namespace

// Built from the classes tuple, whose order puts the twelve enum classes first, then the records,
// with Position and Orientation before Posture, Quaternion before Transform, and TarselClient
// last. Position, Orientation and Posture are the only read_write records; all the others are
// read_only.
std::span<const ClassRow> tarsel_classes() { return class_table<classes>(); }

}  // namespace tarsel::py
