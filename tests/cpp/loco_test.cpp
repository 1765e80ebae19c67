/*
 * Checks the loco client against a scripted responder on a DDS service topic. Each row of the
 * operations table pairs a client call with the exact request body it must send and the body the
 * responder answers with. The fixture starts one responder per test, on a topic named after the
 * test, and waits for the client to match it. The responder's script reads a shared row index to
 * know which answer to give. A second test ties the table to loco_api by address, and later tests
 * cover failures, gripper command presets and the publishing of gripper commands on their topic.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <thread>
#include <vector>

#include "client/loco.h"
#include "dds/topics.h"
#include "scripted_responder.h"

namespace tarsel {
namespace {

using namespace std::chrono_literals;
using testing::answered;
using testing::client_on;
using testing::outcome;
using testing::Reply;
using testing::ScriptedResponder;
using Clock = std::chrono::steady_clock;

// Float parameters set to NaN are expected to come out as JSON null, as in lowered and the
// rotate_head row.
constexpr float nan = std::numeric_limits<float>::quiet_NaN();

// A client and a responder on a service topic of the test's own, matched before the test runs.
class LocoCall : public ::testing::Test {
 protected:
  void start(ScriptedResponder::Script script) {
    // The topic ends in the running test's name, so each test gets its own service and no
    // responder from another test can answer its requests.
    const std::string topic = std::string("rt/Loco") + ::testing::UnitTest::GetInstance()->current_test_info()->name();
    // The responder keeps the script; in the tests here the script picks its reply from a row
    // index that the test body sets.
    responder_ = std::make_unique<ScriptedResponder>(topic, std::move(script));
    client_ = client_on<TarselClient>(topic);
    ASSERT_NE(client_, nullptr);
    // No case runs until the client sees the service on this topic.
    ASSERT_TRUE(testing::eventually([&] { return client_->service_matched(); }));
  }

  std::unique_ptr<ScriptedResponder> responder_;
  std::shared_ptr<TarselClient> client_;
};

struct OperationCase {
  // Bound to an element of loco_api itself: the coverage test compares addresses, so a copy of the
  // operation would count as missing.
  const Operation<LocoApiId>& operation;  // its name and API number, from the table
  // Operations that return data are wrapped with answered, together with the value their answer
  // body must decode to, so the row still yields a Result<void>.
  std::function<Result<void>(TarselClient&)> call;
  // Compared byte for byte with the request body, so key order, number formatting and escaping all
  // count; empty for operations that take no parameters.
  std::string body;         // exactly as sent
  // Defaults to empty, which is then the body the responder replies with for that row.
  std::string answer = "";  // the response body
};

// The second brace is roll, pitch, yaw: reach's {0, 0, 1} comes out as yaw 1.0. All of its values
// are exact in binary, so they print without float noise.
const Posture reach{{0.25f, 0.5f, -0.125f}, {0.0f, 0.0f, 1.0f}};
const std::string reach_json =
    R"({"orientation":{"pitch":0.0,"roll":0.0,"yaw":1.0},"position":{"x":0.25,"y":0.5,"z":-0.125}})";
// 0.1f is not exact in binary; widened to double it prints as 0.10000000149011612, and the NaN in
// y prints as null.
const Posture lowered{{0.1f, nan, 0.0f}, {-0.5f, 0.0f, 0.0f}};
const std::string lowered_json =
    R"({"orientation":{"pitch":0.0,"roll":-0.5,"yaw":0.0},"position":{"x":0.10000000149011612,"y":null,"z":0.0}})";
// Each finger is given as seq, angle, force, speed, as the JSON shows: {5, -1, 0, 1000} becomes
// seq 5, angle -1, force 0, speed 1000. A negative angle and a zero force go through unchanged.
const std::vector<DexterousFingerParameter> fingers{{0, 100, 200, 300}, {5, -1, 0, 1000}};
const std::string fingers_json =
    R"([{"angle":100,"force":200,"seq":0,"speed":300},{"angle":-1,"force":0,"seq":5,"speed":1000}])";
// In the expected body JointOrder::isaac_lab goes out as joint_order 1, and the single parameter
// set becomes one-element arrays action_scale, kp and kd.
const CustomTrainedTraj traj{"/data/kick.traj", {"/data/kick.onnx", {{{0.5}, {40.0}, {1.5}}}, JointOrder::isaac_lab}};

const std::vector<OperationCase> operations = {
    {loco_api["change_mode"], [](TarselClient& c) { return c.change_mode(RobotMode::walking); }, R"({"mode":2})"},
    {loco_api["move_robot"], [](TarselClient& c) { return c.move_robot(0.5f, 0.0f, -0.25f); },
     R"({"vx":0.5,"vy":0.0,"vyaw":-0.25})"},
    {loco_api["rotate_head"], [](TarselClient& c) { return c.rotate_head(0.1f, nan); },
     R"({"pitch":0.10000000149011612,"yaw":null})"},
    {loco_api["wave_hand"], [](TarselClient& c) { return c.wave_hand(HandAction::open); },
     R"({"hand_action":0,"hand_index":1})"},
    {loco_api["rotate_head_with_direction"], [](TarselClient& c) { return c.rotate_head_with_direction(-1, 1); },
     R"({"pitch_direction":-1,"yaw_direction":1})"},
    {loco_api["lie_down"], [](TarselClient& c) { return c.lie_down(); }, ""},
    {loco_api["get_up"], [](TarselClient& c) { return c.get_up(); }, ""},
    {loco_api["move_hand_end_effector"],
     [](TarselClient& c) { return c.move_hand_end_effector(lowered, 1500, Hand::left); },
     R"({"hand_index":0,"has_aux":false,"new_version":false,"target_posture":)" + lowered_json +
         R"(,"time_millis":1500})"},
    {loco_api["move_hand_end_effector_v2"],
     [](TarselClient& c) { return c.move_hand_end_effector_v2(reach, 2000, Hand::right); },
     R"({"hand_index":1,"has_aux":false,"new_version":true,"target_posture":)" + reach_json +
         R"(,"time_millis":2000})"},
    {loco_api["move_hand_end_effector_with_aux"],
     [](TarselClient& c) { return c.move_hand_end_effector_with_aux(reach, lowered, -3, Hand::left); },
     R"({"aux_posture":)" + lowered_json + R"(,"hand_index":0,"has_aux":true,"new_version":false,"target_posture":)" +
         reach_json + R"(,"time_millis":-3})"},
    {loco_api["control_gripper"],
     [](TarselClient& c) {
       // The motion parameters are position, force, speed: 500, 100 and 300 appear under those
       // keys in the body.
       return c.control_gripper({500, 100, 300}, GripperControlMode::force, Hand::left);
     },
     R"({"hand_index":0,"mode":1,"motion_param":{"force":100,"position":500,"speed":300}})"},
    {loco_api["get_frame_transform"],
     [](TarselClient& c) {
       // The answer writes -2 and 0 as integers for float fields and orders its keys differently,
       // so the decoder must accept both.
       return answered(c.get_frame_transform(Frame::body, Frame::head), Transform{{1, -2, 0.5f}, {0, 0, 0.5f, 1}});
     },
     R"({"dst":1,"src":0})", R"({"position":{"x":1.0,"y":-2,"z":0.5},"orientation":{"x":0,"y":0,"z":0.5,"w":1}})"},
    {loco_api["switch_hand_end_effector_control_mode"],
     [](TarselClient& c) { return c.switch_hand_end_effector_control_mode(false); }, R"({"switch_on":false})"},
    {loco_api["control_dexterous_hand"],
     [](TarselClient& c) { return c.control_dexterous_hand(fingers, Hand::right, TarselHandType::unknown); },
     R"({"finger_params":)" + fingers_json + R"(,"hand_index":1,"hand_type":-1})"},
    {loco_api["control_dexterous_hand_default"],
     [](TarselClient& c) { return c.control_dexterous_hand_default({}, Hand::left); },
     R"({"finger_params":[],"hand_index":0,"hand_type":0})"},
    {loco_api["handshake"], [](TarselClient& c) { return c.handshake(HandAction::close); }, R"({"hand_action":1})"},
    {loco_api["dance"], [](TarselClient& c) { return c.dance(DanceId::stop); }, R"({"dance_id":1000})"},
    {loco_api["get_mode"], [](TarselClient& c) { return answered(c.get_mode(), GetModeResponse{2}); }, "",
     R"({"mode":2})"},
    {loco_api["get_status"],
     [](TarselClient& c) {
       // Given as mode, body control and actions, matching current_mode 2, current_body_control 3
       // and current_actions [2, 99] of the answer.
       return answered(c.get_status(), GetStatusResponse{2, 3, {2, 99}});
     },
     "", R"({"current_mode":2,"current_body_control":3,"current_actions":[2,99]})"},
    {loco_api["push_up"], [](TarselClient& c) { return c.push_up(); }, ""},
    {loco_api["play_sound"], [](TarselClient& c) { return c.play_sound("/sounds/h\xc3\xa9llo \"hi\".wav"); },
     R"({"sound_file_path":"/sounds/h)"
     "\xc3\xa9"
     R"(llo \"hi\".wav"})"},
    {loco_api["stop_sound"], [](TarselClient& c) { return c.stop_sound(); }, ""},
    {loco_api["get_robot_info"],
     [](TarselClient& c) {
       // Fields in the order name, nickname, version, model, serial_number, as they appear in the
       // answer.
       return answered(c.get_robot_info(), GetRobotInfoResponse{"T1", "tess", "1.2.3", "T1-pro", "SN42"});
     },
     "", R"({"name":"T1","nickname":"tess","version":"1.2.3","model":"T1-pro","serial_number":"SN42"})"},
    {loco_api["stop_hand_end_effector"], [](TarselClient& c) { return c.stop_hand_end_effector(); }, ""},
    {loco_api["shoot"], [](TarselClient& c) { return c.shoot(); }, ""},
    {loco_api["get_up_with_mode"], [](TarselClient& c) { return c.get_up_with_mode(RobotMode::unknown); },
     R"({"mode":-1})"},
    {loco_api["zero_torque_drag"], [](TarselClient& c) { return c.zero_torque_drag(true); }, R"({"enable":true})"},
    {loco_api["record_trajectory"], [](TarselClient& c) { return c.record_trajectory(false); }, R"({"enable":false})"},
    {loco_api["replay_trajectory"], [](TarselClient& c) { return c.replay_trajectory("/data/wave.traj"); },
     R"({"traj_file_path":"/data/wave.traj"})"},
    {loco_api["whole_body_dance"], [](TarselClient& c) { return c.whole_body_dance(WholeBodyDanceId::moon_walk); },
     R"({"dance_id":4})"},
    {loco_api["upper_body_custom_control"], [](TarselClient& c) { return c.upper_body_custom_control(true); },
     R"({"start":true})"},
    {loco_api["reset_odometry"], [](TarselClient& c) { return c.reset_odometry(); }, ""},
    {loco_api["load_custom_trained_traj"],
     [](TarselClient& c) { return answered(c.load_custom_trained_traj(traj), LoadCustomTrainedTrajResponse{"t1"}); },
     R"({"traj_file_path":"/data/kick.traj","model":{"file_path":"/data/kick.onnx",)"
     R"("params":[{"action_scale":[0.5],"kp":[40.0],"kd":[1.5]}],"joint_order":1}})",
     R"({"tid":"t1"})"},
    {loco_api["activate_custom_trained_traj"], [](TarselClient& c) { return c.activate_custom_trained_traj("t1"); },
     R"({"tid":"t1"})"},
    {loco_api["unload_custom_trained_traj"], [](TarselClient& c) { return c.unload_custom_trained_traj(""); },
     R"({"tid":""})"},
    {loco_api["enter_wbc_gait"], [](TarselClient& c) { return c.enter_wbc_gait(); }, ""},
    {loco_api["exit_wbc_gait"], [](TarselClient& c) { return c.exit_wbc_gait(); }, ""},
    {loco_api["move_dual_hand_end_effector"],
     [](TarselClient& c) { return c.move_dual_hand_end_effector(reach, lowered, 0); },
     R"({"left_target_posture":)" + reach_json + R"(,"right_target_posture":)" + lowered_json + R"(,"time_millis":0})"},
    {loco_api["visual_kick"], [](TarselClient& c) { return c.visual_kick(false); }, R"({"start":false})"},
};

// Runs every row on one client in order, so requests accumulate in the responder and row i's
// request sits at index i.
TEST_F(LocoCall, EveryOperationSendsItsRequestAndReadsItsAnswer) {
  // Written by the loop and read by the script when a request arrives, hence atomic.
  std::atomic<std::size_t> row = 0;
  // at() throws on a row index past the table instead of reading beyond it.
  start([&](const dds::RpcReqMsg&) { return std::vector<Reply>{{.body = operations.at(row).answer}}; });
  for (std::size_t i = 0; i < operations.size(); ++i) {
    const OperationCase& operation = operations[i];
    // Failure messages then name the operation of the row being run.
    SCOPED_TRACE(operation.operation.name);
    // Set before the call so the reply the responder gives is this row's answer.
    row = i;
    const Result<void> result = operation.call(*client_);
    // gtest streams the message only when the check fails, so error() is read only when there is
    // no value.
    EXPECT_TRUE(result.has_value()) << result.error().text();
    const auto received = responder_->received();
    // Exactly one request per operation; ASSERT stops the loop here, since every later index would
    // be off by the difference.
    ASSERT_EQ(received.size(), i + 1);
    // The API number travels in the header as a one-key JSON object, while the body carries only
    // the parameters.
    EXPECT_EQ(received[i].request.header, "{\"api_id\":" + std::to_string(operation.operation.api_id()) + "}");
    EXPECT_EQ(received[i].request.body, operation.body);
  }
}

// A new operation in the table fails here until it has a case above.
TEST(LocoOperations, EveryOperationOfTheTableHasACase) {
  // Identity, not name, is compared, so a row must hold a reference to this very entry.
  for (const Operation<LocoApiId>& row : loco_api) {
    EXPECT_TRUE(std::ranges::any_of(operations, [&](const OperationCase& c) { return &c.operation == &row; }))
        << row.name << " has no case";
  }
}

// Each case gives the answer to serve, the exact error text, and how many requests the call must
// have sent, which may be zero.
struct FailureCase {
  const char* name;
  std::function<Result<void>(TarselClient&)> call;
  std::string answer;
  std::string error;
  std::size_t requests_sent;
};

// The first two cases fail on answer bodies lacking a required field. The third fails while
// building its request, since 0xFF never appears in UTF-8, so nothing is sent.
TEST_F(LocoCall, FailuresReachTheCaller) {
  const std::vector<FailureCase> cases = {
      {"get_mode blank", [](TarselClient& c) { return outcome(c.get_mode()); }, " ",
       "RPC error: Request failed with status 0: Failed to deserialize response body: missing field `mode`", 1},
      {"get_status without actions", [](TarselClient& c) { return outcome(c.get_status()); },
       R"({"current_mode":2,"current_body_control":3})",
       "RPC error: Request failed with status 0: Failed to deserialize response body: missing field "
       "`current_actions`",
       1},
      {"play_sound not UTF-8", [](TarselClient& c) { return c.play_sound("a\xff.wav"); }, "",
       "Serialization error: invalid UTF-8 byte at index 1: 0xFF", 0},
  };
  std::atomic<std::size_t> row = 0;
  // Same script pattern as the operations test, keyed by the case index.
  start([&](const dds::RpcReqMsg&) { return std::vector<Reply>{{.body = cases.at(row).answer}}; });
  std::size_t sent = 0;
  for (std::size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(cases[i].name);
    row = i;
    const Result<void> result = cases[i].call(*client_);
    // ASSERT, so error() below is never read from a success.
    ASSERT_FALSE(result.has_value());
    EXPECT_EQ(result.error().text(), cases[i].error);
    // With sends of 1, 1 and 0 the expected totals are 1, 2, 2: the third call must leave the
    // responder's count unchanged.
    sent += cases[i].requests_sent;
    EXPECT_EQ(responder_->received().size(), sent);
  }
}

// open and close are position commands at 0 and 1000 with speed 500. grasp is a force command
// clamped to 50..1000: 10 becomes 50, 5000 becomes 1000, and 50, 300 and 1000 pass through.
TEST(GripperCommands, PresetsAndGraspClamping) {
  EXPECT_EQ(GripperCommand::open(Hand::left), (GripperCommand{Hand::left, GripperMode::position, 0, 500}));
  EXPECT_EQ(GripperCommand::close(Hand::right), (GripperCommand{Hand::right, GripperMode::position, 1000, 500}));
  const std::pair<std::uint16_t, std::uint16_t> grasps[] = {{10, 50}, {50, 50}, {300, 300}, {1000, 1000}, {5000, 1000}};
  for (const auto& [force, held] : grasps) {
    EXPECT_EQ(GripperCommand::grasp(Hand::right, force), (GripperCommand{Hand::right, GripperMode::force, held, 500}))
        << force;
  }
}

// A command holds a hand, a mode and one value. On the topic that value lands in position or force
// by mode and the other is zero. Left force 300 gives hand 0, position 0, force 300; right
// position 1000 gives hand 1, position 1000, force 0.
TEST(GripperCommands, PublishedAsGripperControl) {
  // Only the client's gripper publishing is used here; no responder runs on its topic.
  const auto client = client_on<TarselClient>("rt/LocoGripperPublish");
  ASSERT_NE(client, nullptr);
  // A separate participant on domain 0 reads what the client publishes.
  auto node = dds::DdsNode::create(0);
  ASSERT_TRUE(node.has_value()) << node.error().text();
  const std::pair<GripperCommand, dds::GripperControl> cases[] = {
      {{Hand::left, GripperMode::force, 300, 500}, {0, 0, 300, 500}},
      {{Hand::right, GripperMode::position, 1000, 200}, {1, 1000, 0, 200}},
  };
  for (const auto& [command, expected] : cases) {
    // A fresh reader per case, so no copy of an earlier command is left to take.
    auto reader = dds::TopicReader<dds::GripperControl>::open(*node, dds::gripper_control_topic());
    ASSERT_TRUE(reader.has_value()) << reader.error().text();
    // Writes made before the writer has found the reader are lost, so write until one arrives.
    dds::GripperControl got;
    bool arrived = false;
    // Up to ten seconds of 100 ms tries. Each try publishes once more, so several copies may reach
    // the reader, but only the first is taken.
    const auto give_up = Clock::now() + 10s;
    while (!arrived && Clock::now() < give_up) {
      ASSERT_TRUE(client->publish_gripper_command(command).has_value());
      const auto taken = reader->take_next(got, Clock::now() + 100ms);
      ASSERT_TRUE(taken.has_value()) << taken.error();
      // taken holds whether a sample came in before the 100 ms deadline; an error from the take
      // stops the test.
      arrived = *taken;
    }
    ASSERT_TRUE(arrived);
    EXPECT_EQ(got, expected);
  }
}

}  // namespace
}  // namespace tarsel
