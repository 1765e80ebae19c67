// The simulator's robot model without DDS: requests as the clients would send them, and
// malformed ones no client can produce.
#include <chrono>
#include <cmath>
#include <optional>
#include <string>
#include <tuple>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "client/ai.h"
#include "client/light_control.h"
#include "client/loco.h"
#include "client/vision.h"
#include "client/z2_camera.h"
#include "dds/topics.h"
#include "robot.h"

namespace {

using nlohmann::json;
using tarsel::sim::Clock;
using tarsel::sim::operation_name;
using tarsel::sim::Reply;
using tarsel::sim::Robot;
using namespace std::chrono_literals;
using namespace std::string_literals;
namespace topic = tarsel::dds::service_topic;

// Built with nlohmann so the header is always a valid object holding only api_id.
std::string header(int api_id) { return json{{"api_id", api_id}}.dump(); }

// The default now is read when each call is made, so tests that depend on elapsed time pass
// explicit time points instead.
Reply call(Robot& robot, std::string_view service, int api_id, const std::string& body = "",
           Clock::time_point now = Clock::now()) {
  return robot.handle(service, header(api_id), body, now);
}

struct BadCase {
  const char* name;
  std::string_view service;
  std::string header;
  std::string body;
  const char* message;
};

class BadRequest : public testing::TestWithParam<BadCase> {};

TEST_P(BadRequest, AnswersFourHundredSayingWhatIsWrong) {
  Robot robot;
  const BadCase& bad = GetParam();
  // This form of handle takes no time point, unlike call, which always passes one.
  const Reply reply = robot.handle(bad.service, bad.header, bad.body);
  EXPECT_EQ(reply.status, 400);
  EXPECT_EQ(reply.body, bad.message);
}

// mode -1 is refused as UNKNOWN, a named mode that cannot be entered, while 9 is no RobotMode at
// all. The NUL cases use s-suffixed literals so the bytes after the NUL stay in the string.
INSTANTIATE_TEST_SUITE_P(
    Requests, BadRequest,
    testing::Values(
        BadCase{"header_not_json", topic::loco, "api_id=2017", "", "request header is not a JSON object"},
        BadCase{"missing_api_id", topic::loco, R"({"id":2017})", "", "request header has no api_id"},
        BadCase{"text_api_id", topic::loco, R"({"api_id":"2017"})", "",
                "api_id in the request header must be an integer"},
        BadCase{"unknown_api", topic::loco, header(2002), "", "unknown api_id 2002 for the motion service"},
        BadCase{"unknown_api_elsewhere", topic::z2_camera, header(2000), "",
                "unknown api_id 2000 for the camera service"},
        BadCase{"body_not_json", topic::loco, header(2000), "{\"mode\":", "request body is not valid JSON"},
        BadCase{"body_not_object", topic::loco, header(2000), "[2]", "request body must be a JSON object"},
        BadCase{"missing_key", topic::loco, header(2001), R"({"vx":0.1,"vy":0})", "body is missing the key 'vyaw'"},
        BadCase{"wrong_type", topic::loco, header(2026), R"({"enable":1})", "'enable' must be true or false"},
        BadCase{"mode_out_of_range", topic::loco, header(2000), R"({"mode":9})", "'mode' value 9 is not a RobotMode"},
        BadCase{"mode_unknown", topic::loco, header(2000), R"({"mode":-1})", "'mode' UNKNOWN cannot be entered"},
        BadCase{"frame_out_of_range", topic::loco, header(2011), R"({"dst":6,"src":0})",
                "'dst' value 6 is not a Frame"},
        BadCase{"dance_out_of_range", topic::loco, header(2016), R"({"dance_id":8})",
                "'dance_id' value 8 is not a DanceId"},
        BadCase{"colour_out_of_range", topic::light_control, header(2000), R"({"r":256,"g":0,"b":0})",
                "'r' is out of range 0..255"},
        BadCase{"camera_mode_out_of_range", topic::z2_camera, header(5001), R"({"mode":4})",
                "'mode' is out of range 0..3"},
        BadCase{"unknown_tid", topic::loco, header(2033), R"({"tid":"traj-7"})", "unknown trajectory id 'traj-7'"},
        BadCase{"switch_without_switch_on", topic::loco, header(2012), "{}", "body is missing the key 'switch_on'"},
        BadCase{"sound_path_not_text", topic::loco, header(2020), R"({"sound_file_path":7})",
                "'sound_file_path' must be a string"},
        BadCase{"kick_start_not_boolean", topic::loco, header(2038), R"({"start":"yes"})",
                "'start' must be true or false"},
        // nlohmann reads a NUL as the end of the text, so these would pass as their first part.
        BadCase{"header_nul_then_garbage", topic::loco, "{\"api_id\":2017}\0garbage"s, "",
                "request header is not a JSON object: it holds a NUL byte"},
        BadCase{"header_nul_inside_string", topic::loco, "{\"api_id\":2017,\"x\":\"a\0b\"}"s, "",
                "request header is not a JSON object: it holds a NUL byte"},
        BadCase{"header_only_nul", topic::loco, "\0"s, "", "request header is not a JSON object: it holds a NUL byte"},
        BadCase{"body_nul_then_garbage", topic::loco, header(2000), "{\"mode\":2}\0garbage"s,
                "request body is not valid JSON: it holds a NUL byte"},
        BadCase{"body_nul_inside_string", topic::loco, header(2028), "{\"traj_file_path\":\"a\0b\"}"s,
                "request body is not valid JSON: it holds a NUL byte"},
        BadCase{"body_only_nul", topic::loco, header(2017), "\0"s,
                "request body is not valid JSON: it holds a NUL byte"},
        BadCase{"body_blank_then_nul", topic::loco, header(2017), "  \0"s,
                "request body is not valid JSON: it holds a NUL byte"},
        BadCase{"speed_huge", topic::loco, header(2001), R"({"vx":0,"vy":1e308,"vyaw":0})",
                "'vy' is out of range -1000..1000"},
        BadCase{"turn_huge", topic::loco, header(2001), R"({"vx":0,"vy":0,"vyaw":-1000.5})",
                "'vyaw' is out of range -1000..1000"},
        BadCase{"trajectory_path_too_long", topic::loco, header(2032),
                json{{"traj_file_path", std::string(4097, 'p')}, {"model", json::object()}}.dump(),
                "'traj_file_path' is longer than 4096 bytes"}),
    [](const auto& info) { return std::string(info.param.name); });

// Every operation of the clients' tables has a case in the simulator: a request with a blank
// body is answered or refused for its body or the robot's state, never as an unknown api.
template <class Api, std::size_t N> void expect_every_operation_known(const tarsel::ServiceApi<Api, N>& table) {
  // A fresh Robot for each operation keeps one call's state from deciding another's reply. Only
  // the reason is checked, not the status, since a blank body may rightly be refused.
  for (const tarsel::Operation<Api>& operation : table) {
    Robot robot;
    const Reply reply = call(robot, table.topic, operation.api_id());
    EXPECT_FALSE(reply.body.starts_with("unknown api_id"))
        << table.service << " " << operation.name << ": " << reply.body;
  }
}

TEST(Robot, KnowsEveryOperationOfTheClients) {
  expect_every_operation_known(tarsel::loco_api);
  expect_every_operation_known(tarsel::ai_api);
  expect_every_operation_known(tarsel::lui_api);
  expect_every_operation_known(tarsel::vision_api);
  expect_every_operation_known(tarsel::light_control_api);
  expect_every_operation_known(tarsel::z2_camera_api);
}

TEST(Robot, WalkingIsRefusedOutsideWalkingModeAndStatusFollowsTheMode) {
  Robot robot;
  // The robot starts in DAMPING mode, so walking is refused with 409, a conflict with its state,
  // not 400.
  const Reply refused = call(robot, topic::loco, 2001, R"({"vx":0.5,"vy":0.0,"vyaw":0.0})");
  EXPECT_EQ(refused.status, 409);
  EXPECT_EQ(refused.body, "move_robot needs WALKING mode, the robot is in DAMPING mode");
  // 2017 reports mode 0, the starting mode the refusal above calls DAMPING.
  EXPECT_EQ(call(robot, topic::loco, 2017).body, R"({"mode":0})");

  // After moving to mode 2 the same walk is accepted. 2018 then shows mode 2, body control 3 and
  // no actions.
  ASSERT_EQ(call(robot, topic::loco, 2000, R"({"mode":2})").status, 0);
  EXPECT_EQ(call(robot, topic::loco, 2001, R"({"vx":0.5,"vy":0.0,"vyaw":0.0})").status, 0);
  EXPECT_EQ(json::parse(call(robot, topic::loco, 2018).body),
            json::parse(R"({"current_mode":2,"current_body_control":3,"current_actions":[]})"));
}

TEST(Robot, OdometryIntegratesVelocitiesUntilReset) {
  Robot robot;
  const auto start = Clock::now();
  // Reads frames dst 0 and src 4, which the tests here treat as the body in the left foot's frame.
  const auto body_in_foot = [&](Clock::time_point now) {
    return json::parse(call(robot, topic::loco, 2011, R"({"dst":0,"src":4})", now).body)["position"];
  };
  call(robot, topic::loco, 2000, R"({"mode":2})", start);
  call(robot, topic::loco, 2001, R"({"vx":0.5,"vy":0.25,"vyaw":0.0})", start);
  call(robot, topic::loco, 2001, R"({"vx":0.0,"vy":0.0,"vyaw":0.0})", start + 2s);
  // Velocity is zero from 2 s on, so the position at 5 s equals the one at 2 s: x = 0.5 × 2 = 1.0,
  // y = 0.25 × 2 = 0.5 less the foot's 0.1 offset.
  const json travelled = body_in_foot(start + 5s);
  EXPECT_NEAR(travelled["x"].get<double>(), 1.0, 1e-9);
  EXPECT_NEAR(travelled["y"].get<double>(), 0.5 - 0.1, 1e-9);  // the left foot is 0.1 m left of the start
  EXPECT_NEAR(travelled["z"].get<double>(), 0.9, 1e-9);

  // 2031 resets odometry, so one second later, with the velocity still zero, x is back to 0.
  call(robot, topic::loco, 2031, "", start + 6s);
  EXPECT_NEAR(body_in_foot(start + 7s)["x"].get<double>(), 0.0, 1e-9);
}

TEST(Robot, TurningShowsInTheOrientationAndBodyToBodyIsIdentity) {
  Robot robot;
  const auto start = Clock::now();
  call(robot, topic::loco, 2000, R"({"mode":2})", start);
  call(robot, topic::loco, 2001, R"({"vx":0.0,"vy":0.0,"vyaw":0.5})", start);
  const json turned = json::parse(call(robot, topic::loco, 2011, R"({"dst":0,"src":5})", start + 2s).body);
  // A yaw of 1 rad about z.
  EXPECT_NEAR(turned["orientation"]["z"].get<double>(), std::sin(0.5), 1e-9);
  EXPECT_NEAR(turned["orientation"]["w"].get<double>(), std::cos(0.5), 1e-9);
  // A frame taken to itself gives zero position and the identity orientation, even after turning.
  EXPECT_EQ(json::parse(call(robot, topic::loco, 2011, R"({"dst":0,"src":0})", start + 2s).body),
            json::parse(R"({"position":{"x":0.0,"y":0.0,"z":0.0},"orientation":{"x":0.0,"y":0.0,"z":0.0,"w":1.0}})"));
}

TEST(Robot, GesturesShowForAFewSecondsThenEnd) {
  Robot robot;
  const auto start = Clock::now();
  const auto actions = [&](Clock::time_point now) {
    return json::parse(call(robot, topic::loco, 2018, "", now).body)["current_actions"];
  };
  // Gestures are refused with 409 in the starting mode. Mode 1 below allows them.
  EXPECT_EQ(call(robot, topic::loco, 2005, R"({"hand_action":0,"hand_index":1})", start).status, 409);
  call(robot, topic::loco, 2000, R"({"mode":1})", start);
  call(robot, topic::loco, 2005, R"({"hand_action":0,"hand_index":1})", start);
  call(robot, topic::loco, 2016, R"({"dance_id":1})", start);
  // At 1 s the wave and the dance both show, as action codes 2 and 5 in the order they started.
  EXPECT_EQ(actions(start + 1s), json::parse("[2,5]"));
  // dance_id 1000 takes the dance off show, leaving only the wave at 2 s. By 10 s the wave has
  // ended too.
  call(robot, topic::loco, 2016, R"({"dance_id":1000})", start + 1s);
  EXPECT_EQ(actions(start + 2s), json::parse("[2]"));
  EXPECT_EQ(actions(start + 10s), json::array());
}

TEST(Robot, ModeOrGaitChangeEndsATransientBodyControl) {
  Robot robot;
  const auto start = Clock::now();
  // Every read uses the same time, start + 1 s, so each change comes from a call, not from elapsed
  // time.
  const auto body_control = [&] {
    return json::parse(call(robot, topic::loco, 2018, "", start + 1s).body)["current_body_control"];
  };
  call(robot, topic::loco, 2008, "", start);  // get_up shows GET_UP
  // Changing mode ends the transient GET_UP that get_up showed, leaving the walking gait.
  call(robot, topic::loco, 2000, R"({"mode":2})", start);
  EXPECT_EQ(body_control(), 3);  // HUMANLIKE_GAIT
  call(robot, topic::loco, 2029, R"({"dance_id":0})", start);
  EXPECT_EQ(body_control(), 8);  // WHOLE_BODY_DANCE
  call(robot, topic::loco, 2035, "", start);
  EXPECT_EQ(body_control(), 12);  // WBC_GAIT
  call(robot, topic::loco, 2024, "", start);
  EXPECT_EQ(body_control(), 9);  // SHOOT
  call(robot, topic::loco, 2036, "", start);
  // 2036 returns the body control to the humanlike gait, 3, from SHOOT.
  EXPECT_EQ(body_control(), 3);
}

TEST(Robot, OnlyLoadedTrajectoriesCanBeActivatedAndUnloadedOnce) {
  Robot robot;
  const std::string traj = R"({"traj_file_path":"/tmp/a.npz","model":{"file_path":"m","params":[],"joint_order":0}})";
  // Ids count up from traj-1 in each Robot, and loading the same file again yields a new id.
  EXPECT_EQ(call(robot, topic::loco, 2032, traj).body, R"({"tid":"traj-1"})");
  EXPECT_EQ(call(robot, topic::loco, 2032, traj).body, R"({"tid":"traj-2"})");
  EXPECT_EQ(call(robot, topic::loco, 2033, R"({"tid":"traj-1"})").status, 0);
  EXPECT_EQ(call(robot, topic::loco, 2034, R"({"tid":"traj-1"})").status, 0);
  // The second unload of traj-1 is refused with 400 because the id is no longer known.
  EXPECT_EQ(call(robot, topic::loco, 2034, R"({"tid":"traj-1"})").status, 400);
}

// Requests whose numbers would leave a non-finite pose or head angle, sent while walking at
// 0.5 m/s: each is refused and odometry goes on from the valid speed. Literals beyond the
// double range would be infinities; they are refused as JSON.
struct NonFiniteCase {
  const char* name;
  int api_id;
  std::string body;
  const char* message;
};

class NonFiniteState : public testing::TestWithParam<NonFiniteCase> {};

TEST_P(NonFiniteState, IsRefusedAndTheStateStaysFinite) {
  Robot robot;
  const NonFiniteCase& bad = GetParam();
  const auto start = Clock::now();
  const auto transform = [&](const char* frames, Clock::time_point now) {
    const Reply reply = call(robot, topic::loco, 2011, frames, now);
    EXPECT_EQ(reply.status, 0) << reply.body;
    return json::parse(reply.body);
  };
  ASSERT_EQ(call(robot, topic::loco, 2000, R"({"mode":2})", start).status, 0);
  ASSERT_EQ(call(robot, topic::loco, 2001, R"({"vx":0.5,"vy":0.0,"vyaw":0.0})", start).status, 0);
  // The refused request comes at 1 s, in the middle of the walk. Had it changed the speed, x at 4
  // s would not be 0.5 × 4 = 2.0.
  const Reply refused = call(robot, topic::loco, bad.api_id, bad.body, start + 1s);
  EXPECT_EQ(refused.status, 400);
  EXPECT_EQ(refused.body, bad.message);
  // Body in the left foot's frame: 0.5 m/s for 4 s; the head in the body's stays level.
  EXPECT_NEAR(transform(R"({"dst":0,"src":4})", start + 4s)["position"]["x"].get<double>(), 2.0, 1e-9);
  EXPECT_EQ(transform(R"({"dst":1,"src":0})", start + 4s)["orientation"],
            json::parse(R"({"x":0.0,"y":0.0,"z":0.0,"w":1.0})"));
  // Reset must still work after the refusal, bringing x back to 0 one second later.
  ASSERT_EQ(call(robot, topic::loco, 2031, "", start + 5s).status, 0);
  EXPECT_NEAR(transform(R"({"dst":0,"src":4})", start + 5s)["position"]["x"].get<double>(), 0.0, 1e-9);
}

// 1e400 and ±1e999 overflow a double when parsed, so they are refused as invalid JSON. 1e308
// parses but exceeds the 1000 bound.
INSTANTIATE_TEST_SUITE_P(
    Requests, NonFiniteState,
    testing::Values(
        NonFiniteCase{"walk_beyond_double", 2001, R"({"vx":1e400,"vy":0,"vyaw":0})", "request body is not valid JSON"},
        NonFiniteCase{"walk_at_1e308", 2001, R"({"vx":1e308,"vy":1e308,"vyaw":0})", "'vx' is out of range -1000..1000"},
        NonFiniteCase{"sidestep_at_minus_1e308", 2001, R"({"vx":0,"vy":-1e308,"vyaw":0})",
                      "'vy' is out of range -1000..1000"},
        NonFiniteCase{"turn_at_1e308", 2001, R"({"vx":0,"vy":0,"vyaw":1e308})", "'vyaw' is out of range -1000..1000"},
        NonFiniteCase{"head_pitch_beyond_double", 2004, R"({"pitch":1e999,"yaw":0})", "request body is not valid JSON"},
        NonFiniteCase{"head_yaw_beyond_double", 2004, R"({"pitch":0,"yaw":-1e999})", "request body is not valid JSON"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Robot, TheFastestWalkAndTurnForACenturyKeepOdometryFiniteAndResetRecovers) {
  Robot robot;
  const auto start = Clock::now();
  call(robot, topic::loco, 2000, R"({"mode":2})", start);
  // These are the largest accepted values. A yaw rate of 1000 rad/s kept for 100 years would reach
  // about 3.15e12 rad, yet every output must stay a number.
  ASSERT_EQ(call(robot, topic::loco, 2001, R"({"vx":1000,"vy":-1000,"vyaw":1000})", start).status, 0);
  // 100 years of 365 days is 876000 hours, about 3.15e9 seconds.
  const auto century = start + std::chrono::hours(24 * 365 * 100);
  const json far = json::parse(call(robot, topic::loco, 2011, R"({"dst":0,"src":4})", century).body);
  // nlohmann writes NaN and infinity as null, so is_number catches a non-finite value that reached
  // the reply.
  for (const auto& part : {far["position"], far["orientation"]}) {
    for (const auto& [axis, value] : part.items()) EXPECT_TRUE(value.is_number()) << axis << " is " << value;
  }
  const auto& q = far["orientation"];
  // The norm uses z and w alone, so this expects a pure yaw rotation with x and y at zero.
  EXPECT_NEAR(std::hypot(q["z"].get<double>(), q["w"].get<double>()), 1.0, 1e-9);
  call(robot, topic::loco, 2031, "", century);
  EXPECT_EQ(json::parse(call(robot, topic::loco, 2011, R"({"dst":0,"src":0})", century).body)["position"],
            json::parse(R"({"x":0.0,"y":0.0,"z":0.0})"));
}

// What the model keeps for a client is bounded: `limit` of `fill` are accepted, then `over` is
// refused, until `room` (a request, after waiting `wait`) makes space for it again.
struct BoundCase {
  const char* name;
  int fill_api;
  std::string fill_body;
  std::size_t limit;
  int over_api;
  std::string over_body;
  int status;
  const char* message;
  std::chrono::seconds wait;
  int room_api;  // 0: none
  std::string room_body;
};

class Bound : public testing::TestWithParam<BoundCase> {};

TEST_P(Bound, IsRefusedWithAMessageUntilThereIsRoom) {
  Robot robot;
  const BoundCase& bound = GetParam();
  const auto start = Clock::now();
  // Mode 1 is needed because gestures are refused in the starting mode.
  ASSERT_EQ(call(robot, topic::loco, 2000, R"({"mode":1})", start).status, 0);
  // Every fill happens at the same instant, start, so no action has time to end and free room.
  for (std::size_t i = 0; i < bound.limit; ++i) {
    const Reply filled = call(robot, topic::loco, bound.fill_api, bound.fill_body, start);
    ASSERT_EQ(filled.status, 0) << "request " << i + 1 << ": " << filled.body;
  }
  const Reply over = call(robot, topic::loco, bound.over_api, bound.over_body, start);
  EXPECT_EQ(over.status, bound.status);
  EXPECT_EQ(over.body, bound.message);
  const auto later = start + bound.wait;
  // Actions make room only by waiting, so room_api is 0. For trajectories, an unload at the same
  // instant makes room.
  if (bound.room_api != 0) {
    ASSERT_EQ(call(robot, topic::loco, bound.room_api, bound.room_body, later).status, 0);
  }
  // The request refused before must now be accepted.
  const Reply again = call(robot, topic::loco, bound.over_api, bound.over_body, later);
  EXPECT_EQ(again.status, 0) << again.body;
}

// The path is 1 + 4095 = 4096 bytes, the longest accepted, since 4097 is refused as longer than
// 4096 bytes. The limit is thus reached with the largest allowed entries.
const std::string longest_path_traj =
    json{{"traj_file_path", "/" + std::string(4095, 'p')},
         {"model", {{"file_path", "m"}, {"params", json::array()}, {"joint_order", 0}}}}
        .dump();
// One message serves waves, dances, replays and hand moves, because the cases below show they
// count toward the same 64.
const char* const actions_full = "64 actions are on show, the most the robot keeps; wait for one to end";
const std::string wave = R"({"hand_action":0,"hand_index":1})";

// The over request may differ in kind from the fill: a dance after 64 waves, a hand action after
// 64 replays, a replay after 64 hand moves.
INSTANTIATE_TEST_SUITE_P(
    Limits, Bound,
    testing::Values(
        BoundCase{"trajectories", 2032, longest_path_traj, 64, 2032, longest_path_traj, 409,
                  "64 trajectories are loaded, the most the robot keeps; unload one first", 0s, 2034,
                  R"({"tid":"traj-1"})"},
        BoundCase{"waves", 2005, wave, 64, 2005, wave, 409, actions_full, 3s, 0, ""},
        BoundCase{"dance_after_waves", 2005, wave, 64, 2016, R"({"dance_id":1})", 409, actions_full, 3s, 0, ""},
        BoundCase{"replays", 2028, R"({"traj_file_path":"/tmp/r.npz"})", 64, 2015, R"({"hand_action":0})", 409,
                  actions_full, 3s, 0, ""},
        BoundCase{"hand_moves", 2037, R"({"left_target_posture":{},"right_target_posture":{},"time_millis":10})", 64,
                  2028, R"({"traj_file_path":"/tmp/r.npz"})", 409, actions_full, 3s, 0, ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Robot, ARefusedDanceLeavesTheDanceOnShow) {
  Robot robot;
  const auto start = Clock::now();
  call(robot, topic::loco, 2000, R"({"mode":1})", start);
  ASSERT_EQ(call(robot, topic::loco, 2016, R"({"dance_id":0})", start).status, 0);
  // One dance plus 63 waves reaches the limit of 64.
  for (int i = 0; i < 63; ++i) ASSERT_EQ(call(robot, topic::loco, 2005, wave, start).status, 0);
  EXPECT_EQ(call(robot, topic::loco, 2016, R"({"dance_id":1})", start).status, 409);
  const json actions = json::parse(call(robot, topic::loco, 2018, "", start).body)["current_actions"];
  EXPECT_EQ(actions.size(), 64u);
  // The first dance still leads the list, so the refused dance did not take it off show.
  EXPECT_EQ(actions[0], 4);  // DANCE_NEW_YEAR
}

TEST(Robot, CameraStatusFollowsTheMode) {
  Robot robot;
  // Modes 1 and 3 report status 1, and modes 0 and 2 report 0. The order alternates so each check
  // depends on the latest mode.
  for (const auto& [mode, status] : {std::pair{1, 1}, {0, 0}, {3, 1}, {2, 0}}) {
    const std::string expected = json{{"status", status}}.dump();
    ASSERT_EQ(call(robot, topic::z2_camera, 5001, json{{"mode", mode}}.dump()).status, 0);
    EXPECT_EQ(call(robot, topic::z2_camera, 5002).body, expected) << "mode " << mode;
  }
}

TEST(Robot, VisionReportsItsConfiguredObjectsOnlyWhileStarted) {
  // The argument is the list of objects that 3002 reports once vision has started.
  Robot robot(json::parse(R"([{"tag":"ball"}])"));
  const std::string ratio = R"({"focus_ratio":0.33})";
  EXPECT_EQ(call(robot, topic::vision, 3002, ratio).body, R"({"objects":[]})");
  // 3001 with an empty body is refused as a state conflict while vision has not started.
  EXPECT_EQ(call(robot, topic::vision, 3001, "{}").status, 409);
  call(robot, topic::vision, 3000, R"({"enable_position":true,"enable_color":false,"enable_face_detection":false})");
  EXPECT_EQ(call(robot, topic::vision, 3002, ratio).body, R"({"objects":[{"tag":"ball"}]})");
}

TEST(Robot, StateShowsTheModelAndWatchingItLeavesOdometryAsIs) {
  Robot robot;
  const auto start = Clock::now();
  call(robot, topic::loco, 2000, R"({"mode":2})", start);
  call(robot, topic::loco, 2001, R"({"vx":1.0,"vy":0.0,"vyaw":0.5})", start);
  // At 1 s the yaw is 0.5 rad/s × 1 s = 0.5.
  const json midway = robot.state_json(start + 1s);
  EXPECT_EQ(midway["mode"], "WALKING");
  EXPECT_EQ(midway["body_control"], "HUMANLIKE_GAIT");
  EXPECT_EQ(midway["velocity"], json::parse(R"({"vx":1.0,"vy":0.0,"vyaw":0.5})"));
  EXPECT_NEAR(midway["odometry"]["yaw"].get<double>(), 0.5, 1e-9);

  // This robot is never read midway. Both must report the same odometry at 2 s, so reading state
  // must not change the integration.
  Robot unwatched;
  call(unwatched, topic::loco, 2000, R"({"mode":2})", start);
  call(unwatched, topic::loco, 2001, R"({"vx":1.0,"vy":0.0,"vyaw":0.5})", start);
  EXPECT_EQ(robot.state_json(start + 2s)["odometry"], unwatched.state_json(start + 2s)["odometry"]);
}

// The walked path as [x, y] pairs, for comparing with a tolerance.
std::vector<std::pair<double, double>> trail_of(Robot& robot, Clock::time_point now) {
  const json state = robot.state_json(now);
  std::vector<std::pair<double, double>> points;
  // Each trail point is a two-element JSON array [x, y].
  for (const json& point : state["trail"]) points.emplace_back(point[0], point[1]);
  return points;
}

TEST(Robot, TheTrailFollowsTheWalkedPath) {
  Robot robot;
  const auto start = Clock::now();
  call(robot, topic::loco, 2000, R"({"mode":2})", start);
  // The path runs 1 m along x in the first second, then turns a quarter in place over π/2 s at 1
  // rad/s, then goes 0.5 m/s for 2 s, which is 1 m along y.
  call(robot, topic::loco, 2001, R"({"vx":1.0,"vy":0.0,"vyaw":0.0})", start);
  call(robot, topic::loco, 2001, R"({"vx":0.0,"vy":0.0,"vyaw":1.0})", start + 1s);
  const auto after_turn =
      start + 1s + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(M_PI / 2));
  call(robot, topic::loco, 2001, R"({"vx":0.5,"vy":0.0,"vyaw":0.0})", after_turn);
  const auto trail = trail_of(robot, after_turn + 2s);

  ASSERT_GE(trail.size(), 30u);  // 2 m at 5 to 6 cm
  EXPECT_EQ(trail.front(), std::pair(0.0, 0.0));
  EXPECT_NEAR(trail.back().first, 1.0, 0.001);
  // The y tolerance of 0.051 allows the last point to trail the end of the walk by about one point
  // spacing.
  EXPECT_NEAR(trail.back().second, 1.0, 0.051);
  for (std::size_t i = 1; i < trail.size(); ++i) {
    const double gap = std::hypot(trail[i].first - trail[i - 1].first, trail[i].second - trail[i - 1].second);
    EXPECT_GE(gap, 0.049) << "point " << i;
    EXPECT_LE(gap, 0.071) << "point " << i;  // a corner cut across
    // Each point must lie on the first leg, y = 0, or on the second, x = 1.
    const bool on_the_path = std::abs(trail[i].second) < 1e-9 || std::abs(trail[i].first - 1.0) < 0.001;
    EXPECT_TRUE(on_the_path) << trail[i].first << ", " << trail[i].second;
  }
}

TEST(Robot, TheTrailIsTheSameWatchedOrNotAndStartsAgainWithOdometry) {
  Robot watched, unwatched;
  const auto start = Clock::now();
  for (Robot* robot : {&watched, &unwatched}) {
    call(*robot, topic::loco, 2000, R"({"mode":2})", start);
    call(*robot, topic::loco, 2001, R"({"vx":0.3,"vy":0.2,"vyaw":0.4})", start);
  }
  // The watched robot is read 39 times at 250 ms steps. The trails must still match, so sampling
  // must not add or move points.
  for (int tick = 1; tick < 40; ++tick) watched.state_json(start + tick * 250ms);
  EXPECT_EQ(watched.state_json(start + 10s)["trail"], unwatched.state_json(start + 10s)["trail"]);

  call(watched, topic::loco, 2031, "{}", start + 10s);  // reset_odometry
  // Right after the reset at 10 s the trail is empty, and one second later it starts again at the
  // origin.
  EXPECT_EQ(watched.state_json(start + 10s)["trail"], json::array());
  EXPECT_EQ(watched.state_json(start + 11s)["trail"].front(), json::array({0.0, 0.0}));
}

// Points stay 5 to 6.25 cm apart (to the millimetre sent) whatever the speed; the last 2000 are kept.
TEST(Robot, TheTrailKeepsTheLatestStretchOfALongOrFastWalk) {
  // Each walk covers more than 2000 points' worth of distance: 300 m, 150 m and 1000 m.
  const std::pair<const char*, Clock::duration> walks[] = {
      {R"({"vx":1.0,"vy":0.0,"vyaw":0.0})", 300s},
      {R"({"vx":50.0,"vy":0.0,"vyaw":0.0})", 3s},
      {R"({"vx":1000.0,"vy":0.0,"vyaw":0.0})", 1s},
  };
  for (const auto& [velocity, duration] : walks) {
    Robot robot;
    const auto start = Clock::now();
    call(robot, topic::loco, 2000, R"({"mode":2})", start);
    call(robot, topic::loco, 2001, velocity, start);
    call(robot, topic::loco, 2001, R"({"vx":0.0,"vy":0.0,"vyaw":0.0})", start + duration);
    // Velocity is zero from start + duration, so reading 10 s later adds no distance.
    const auto trail = trail_of(robot, start + duration + 10s);
    const double distance = json::parse(velocity)["vx"].get<double>() * std::chrono::duration<double>(duration).count();
    ASSERT_EQ(trail.size(), 2000u) << velocity;
    // The last point is within one spacing, 0.063, of the distance walked.
    EXPECT_NEAR(trail.back().first, distance, 0.063) << velocity;
    // 2000 points at most about 6.3 cm apart span at most about 126 m, so the first kept point
    // lies within that of the end.
    EXPECT_GT(trail.front().first, distance - 126) << velocity;  // the start of the walk has gone
    for (std::size_t i = 1; i < trail.size(); ++i) {
      const double gap = trail[i].first - trail[i - 1].first;
      ASSERT_TRUE(gap >= 0.049 && gap <= 0.0635) << velocity << " point " << i << " gap " << gap;
    }
  }
}

TEST(OperationName, NamesWhatEachServiceNumbers) {
  // An unknown api id on a known service and an unknown service both give nullopt rather than some
  // default name.
  const std::tuple<std::string_view, std::int32_t, std::optional<std::string_view>> cases[] = {
      {topic::loco, 2001, "move_robot"},      {topic::loco, 2009, "move_hand_end_effector"},  // three forms share it
      {topic::z2_camera, 5002, "get_status"}, {topic::light_control, 2000, "set_led_light_color"},
      {topic::loco, 9999, std::nullopt},      {"rt/NoSuchTopic", 2001, std::nullopt},
  };
  for (const auto& [service, api_id, name] : cases)
    EXPECT_EQ(operation_name(service, api_id), name) << service << " " << api_id;
}

TEST(Robot, ResetReturnsToTheStartStateWithTheGivenDetections) {
  Robot robot;
  const auto start = Clock::now();
  const json at_start = robot.state_json(start);
  call(robot, topic::loco, 2000, R"({"mode":1})", start);
  call(robot, topic::loco, 2004, R"({"pitch":0.2,"yaw":0.1})", start);
  call(robot, topic::light_control, 2000, R"({"r":1,"g":2,"b":3})", start);
  // replace_detections changes what state_json reports under detections.
  robot.replace_detections(json::array({{{"tag", "ball"}}}));
  EXPECT_EQ(robot.state_json(start)["detections"], json::array({{{"tag", "ball"}}}));
  EXPECT_NE(robot.state_json(start), at_start);

  // reset takes the detections to keep. Because the state then equals at_start, default_detections
  // gives what a Robot built with no arguments starts with.
  robot.reset(Robot::default_detections());
  EXPECT_EQ(robot.state_json(start), at_start);
}

}  // namespace
