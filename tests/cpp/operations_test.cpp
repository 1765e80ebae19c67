// Every operation table pinned to the wire, written out here independently of the tables: an
// API number, operation name or parameter changed in a table (or in its enumeration) fails.
#include <gtest/gtest.h>

#include <cstdint>
#include <string_view>
#include <utility>
#include <vector>

#include "client/ai.h"
#include "client/light_control.h"
#include "client/loco.h"
#include "client/vision.h"
#include "client/z2_camera.h"

namespace tarsel {
namespace {

// One expected row, written by hand: the enumerator, the operation name, the number it must have
// and its parameter names in order. Rows may share an enumerator and number, as several below do,
// so a row is told apart only by its name and its position.
template <class Api> struct Pinned {
  Api api;
  std::string_view name;
  std::int32_t api_id;  // as the request header carries it
  std::vector<std::string_view> params;
};

// The whole expected table for one service: its topic, its service label and its rows in the same
// order as the table's operations.
template <class Api> struct PinnedService {
  std::string_view topic;
  std::string_view service;
  std::vector<Pinned<Api>> rows;
};

// Checks the topic and the label first, then walks the table and the pin side by side by index. A
// reordered, added or missing operation therefore fails even if every row still exists somewhere.
template <class Api, std::size_t N> void expect_pinned(const ServiceApi<Api, N>& table, const PinnedService<Api>& pin) {
  EXPECT_EQ(table.topic, pin.topic);
  EXPECT_EQ(table.service, pin.service);
  // ASSERT rather than EXPECT: with a count mismatch the loop below would index past the end of
  // pin.rows, so the test stops here.
  ASSERT_EQ(N, pin.rows.size());
  for (std::size_t i = 0; i < N; ++i) {
    const Operation<Api>& row = table.operations[i];
    const Pinned<Api>& expected = pin.rows[i];
    // Failures are labelled by the expected name because several rows share an enumerator and
    // number, for example the three 2009 rows in the motion table.
    SCOPED_TRACE(expected.name);
    EXPECT_EQ(row.name, expected.name);
    // Checks the enumerator's own value against the written number without the table. A renumbered
    // enumeration fails here even when the table row still agrees with it.
    EXPECT_EQ(std::to_underlying(expected.api), expected.api_id);
    EXPECT_EQ(row.api, expected.api);
    // The number the row derives is checked as well as its enumerator, so the two must agree with
    // each other and with the pin.
    EXPECT_EQ(row.api_id(), expected.api_id);
    // params() is copied into a vector so that it compares element by element. Order and count
    // both count, and an empty brace list means the operation takes no parameters.
    EXPECT_EQ(std::vector<std::string_view>(row.params().begin(), row.params().end()), expected.params);
  }
}

// The motion table pins the largest set, from 2000 to 2038. The numbers are not in ascending
// order, so the rows follow the table's own order, not the numbers.
TEST(OperationTables, Motion) {
  using A = LocoApiId;
  // move_hand_end_effector appears three times under 2009: the _with_aux row has four parameters
  // and the other two have three. control_dexterous_hand appears twice under 2013, and the
  // _default row drops hand_type.
  expect_pinned(
      loco_api,
      PinnedService<A>{
          "rt/LocoApiTopic",
          "motion",
          {
              {A::change_mode, "change_mode", 2000, {"mode"}},
              {A::get_mode, "get_mode", 2017, {}},
              {A::get_status, "get_status", 2018, {}},
              {A::get_robot_info, "get_robot_info", 2022, {}},
              {A::move_robot, "move_robot", 2001, {"vx", "vy", "vyaw"}},
              {A::rotate_head, "rotate_head", 2004, {"pitch", "yaw"}},
              {A::wave_hand, "wave_hand", 2005, {"action"}},
              {A::rotate_head_with_direction, "rotate_head_with_direction", 2006, {"pitch_direction", "yaw_direction"}},
              {A::lie_down, "lie_down", 2007, {}},
              {A::get_up, "get_up", 2008, {}},
              {A::get_up_with_mode, "get_up_with_mode", 2025, {"mode"}},
              {A::shoot, "shoot", 2024, {}},
              {A::push_up, "push_up", 2019, {}},
              {A::move_hand_end_effector,
               "move_hand_end_effector_with_aux",
               2009,
               {"target_posture", "aux_posture", "time_millis", "hand_index"}},
              {A::move_hand_end_effector,
               "move_hand_end_effector",
               2009,
               {"target_posture", "time_millis", "hand_index"}},
              {A::move_hand_end_effector,
               "move_hand_end_effector_v2",
               2009,
               {"target_posture", "time_millis", "hand_index"}},
              {A::stop_hand_end_effector, "stop_hand_end_effector", 2023, {}},
              {A::control_gripper, "control_gripper", 2010, {"motion_param", "mode", "hand_index"}},
              {A::get_frame_transform, "get_frame_transform", 2011, {"src", "dst"}},
              {A::switch_hand_end_effector_control_mode, "switch_hand_end_effector_control_mode", 2012, {"switch_on"}},
              {A::handshake, "handshake", 2015, {"action"}},
              {A::control_dexterous_hand, "control_dexterous_hand", 2013, {"finger_params", "hand_index", "hand_type"}},
              {A::control_dexterous_hand, "control_dexterous_hand_default", 2013, {"finger_params", "hand_index"}},
              {A::dance, "dance", 2016, {"dance_id"}},
              {A::play_sound, "play_sound", 2020, {"sound_file_path"}},
              {A::stop_sound, "stop_sound", 2021, {}},
              {A::zero_torque_drag, "zero_torque_drag", 2026, {"active"}},
              {A::record_trajectory, "record_trajectory", 2027, {"active"}},
              {A::replay_trajectory, "replay_trajectory", 2028, {"traj_file_path"}},
              {A::whole_body_dance, "whole_body_dance", 2029, {"dance_id"}},
              {A::upper_body_custom_control, "upper_body_custom_control", 2030, {"start"}},
              {A::reset_odometry, "reset_odometry", 2031, {}},
              {A::load_custom_trained_traj, "load_custom_trained_traj", 2032, {"traj"}},
              {A::activate_custom_trained_traj, "activate_custom_trained_traj", 2033, {"tid"}},
              {A::unload_custom_trained_traj, "unload_custom_trained_traj", 2034, {"tid"}},
              {A::enter_wbc_gait, "enter_wbc_gait", 2035, {}},
              {A::exit_wbc_gait, "exit_wbc_gait", 2036, {}},
              {A::move_dual_hand_end_effector,
               "move_dual_hand_end_effector",
               2037,
               {"left_target_posture", "right_target_posture", "time_millis"}},
              {A::visual_kick, "visual_kick", 2038, {"start"}},
          }});
}

// The AI service reuses 2000 to 2004, numbers the motion table also uses. A number is only unique
// within one topic, so each table is pinned separately.
TEST(OperationTables, Conversation) {
  using A = AiApiId;
  expect_pinned(ai_api, PinnedService<A>{"rt/AiApiTopic",
                                         "AI",
                                         {
                                             {A::start_ai_chat, "start_ai_chat", 2000, {"param"}},
                                             {A::stop_ai_chat, "stop_ai_chat", 2001, {}},
                                             {A::speak, "speak", 2002, {"param"}},
                                             {A::start_face_tracking, "start_face_tracking", 2003, {}},
                                             {A::stop_face_tracking, "stop_face_tracking", 2004, {}},
                                         }});
}

// The speech numbers jump from 1001 to 1050: recognition sits at 1000 and 1001, and text-to-speech
// starts at 1050.
TEST(OperationTables, Speech) {
  using A = LuiApiId;
  expect_pinned(lui_api, PinnedService<A>{"rt/LuiApiTopic",
                                          "speech",
                                          {
                                              {A::start_asr, "start_asr", 1000, {}},
                                              {A::stop_asr, "stop_asr", 1001, {}},
                                              {A::start_tts, "start_tts", 1050, {"config"}},
                                              {A::stop_tts, "stop_tts", 1051, {}},
                                              {A::send_tts_text, "send_tts_text", 1052, {"param"}},
                                          }});
}

// get_detection_object is pinned twice under 3002: the _with_ratio row takes focus_ratio and the
// plain row takes nothing. start_vision_service takes its three switches in this order.
TEST(OperationTables, Vision) {
  using A = VisionApiId;
  expect_pinned(vision_api, PinnedService<A>{
                                "rt/VisionApiTopic",
                                "vision",
                                {
                                    {A::start_vision_service,
                                     "start_vision_service",
                                     3000,
                                     {"enable_position", "enable_color", "enable_face_detection"}},
                                    {A::stop_vision_service, "stop_vision_service", 3001, {}},
                                    {A::get_detection_object, "get_detection_object_with_ratio", 3002, {"focus_ratio"}},
                                    {A::get_detection_object, "get_detection_object", 3002, {}},
                                }});
}

// The light control service has two operations. set_led_light_color takes its r, g and b
// parameters in that order.
TEST(OperationTables, LightControl) {
  using A = LightControlApiId;
  expect_pinned(light_control_api,
                PinnedService<A>{"rt/LightControlApiTopic",
                                 "light control",
                                 {
                                     {A::set_led_light_color, "set_led_light_color", 2000, {"r", "g", "b"}},
                                     {A::stop_led_light_control, "stop_led_light_control", 2001, {}},
                                 }});
}

// The camera topic name has no ApiTopic suffix, and its numbers start at 5001. Both are pinned
// exactly as written.
TEST(OperationTables, Camera) {
  using A = Z2CameraApiId;
  expect_pinned(z2_camera_api, PinnedService<A>{"rt/Z2CameraControl",
                                                "camera",
                                                {
                                                    {A::change_mode, "change_mode", 5001, {"mode"}},
                                                    {A::get_status, "get_status", 5002, {}},
                                                }});
}

}  // namespace
}  // namespace tarsel
