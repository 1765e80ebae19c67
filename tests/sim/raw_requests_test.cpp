// tarsel-sim as a separate process, sent request samples on its real topics that no SDK client
// would write: each must get a 400 that says what is wrong, under the request's uuid, and the
// simulator must keep serving and stop cleanly. TARSEL_SIM names the executable.
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "child_process.h"
#include "client/ai.h"
#include "client/light_control.h"
#include "client/loco.h"
#include "client/vision.h"
#include "client/z2_camera.h"
#include "dds/node.h"
#include "dds/rpc.h"
#include "dds/topics.h"
#include "robot.h"
#include "scripted_responder.h"

namespace {

using nlohmann::json;
using namespace std::chrono_literals;
using namespace std::string_literals;
using Clock = std::chrono::steady_clock;
namespace dds = tarsel::dds;
namespace topic = dds::service_topic;

// Writes raw request samples on a service's Req topic and reads its Resp topic.
class RawPeer {
 public:
  // Opens one request writer and one response reader for every service in topic::all and throws if
  // any fails, so a RawPeer either has all its topics or is never built. The writer keeps the
  // request topic's reliability and history.
  explicit RawPeer(const dds::DdsNode& node) {
    for (const std::string_view service : topic::all) {
      const auto request = dds::request_topic(service);
      auto writer = dds::TopicWriter<dds::RpcReqMsg>::open(
          node, request, {request.qos.reliability, request.qos.history, std::nullopt});
      auto reader = dds::TopicReader<dds::RpcRespMsg>::open(node, dds::response_topic(service));
      if (!writer || !reader) throw std::runtime_error("cannot open the topics of " + std::string(service));
      ends_.emplace(std::string(service), Ends{*std::move(writer), *std::move(reader)});
    }
  }

  // True only when every service's writer sees a reader and its reader sees a writer. Session
  // polls this until the simulator has matched.
  bool matched() const {
    for (const auto& [service, end] : ends_) {
      if (end.writer.matched_readers() == 0 || end.reader.matched_writers() == 0) return false;
    }
    return true;
  }

  // The answer to `request`, skipping answers to other requests; nullopt after five seconds.
  std::optional<dds::RpcRespMsg> exchange(std::string_view service, const dds::RpcReqMsg& request) const {
    const auto& end = ends_.at(std::string(service));
    // A failed write returns nullopt at once, the same result a timeout gives.
    if (!end.writer.write(request)) return std::nullopt;
    const auto give_up = Clock::now() + 5s;
    dds::RpcRespMsg response;
    while (Clock::now() < give_up) {
      // take_next waits no later than give_up. A result that is unset or false just loops until
      // the deadline, and responses carrying another uuid are read and dropped.
      const auto taken = end.reader.take_next(response, give_up);
      if (taken && *taken && response.uuid == request.uuid) return response;
    }
    return std::nullopt;
  }

 private:
  struct Ends {
    dds::TopicWriter<dds::RpcReqMsg> writer;
    dds::TopicReader<dds::RpcRespMsg> reader;
  };
  // Keyed by service name. exchange uses at(), which throws for a service not in topic::all.
  std::map<std::string, Ends> ends_;
};

// One simulator and one peer for the whole program, started on first use.
struct Session {
  // The process id in the name keeps separate test runs on one machine in separate log files.
  // ~Session deletes the file.
  std::filesystem::path log =
      std::filesystem::temp_directory_path() / ("tarsel_sim_raw_" + std::to_string(::getpid()) + ".jsonl");
  tarsel::testing::ChildProcess sim;
  dds::DdsNode node;
  RawPeer peer;

  // Members are built in declaration order: log exists before sim is given its path, and node
  // exists before peer opens topics on it.
  Session() : sim({simulator_path(), "--log", log.string()}), node(make_node()), peer(node) {
    // Waits up to ten seconds for an output line starting with "ready". Throwing here fails
    // whichever test first called running().
    if (!sim.line_starting("ready", 10s)) throw std::runtime_error("tarsel-sim did not get ready");
    // Our side matched is enough: requests are reliable and answers kept for late readers.
    if (!tarsel::testing::eventually([this] { return peer.matched(); }))
      throw std::runtime_error("the peer did not match tarsel-sim");
  }
  // Runs when EndSession resets the pointer after the last test, or at the end of the test that
  // moves the session out.
  ~Session() { std::filesystem::remove(log); }

  // The log line of the request with this uuid.
  std::optional<json> logged(const std::string& uuid) const {
    // The file is reopened and read from the start on each call, so the first line carrying the
    // uuid wins.
    std::ifstream file(log);
    for (std::string line; std::getline(file, line);) {
      // Parsing is told not to throw, so a line that is not JSON becomes a discarded value that
      // fails is_object and is skipped.
      const json entry = json::parse(line, nullptr, false);
      if (entry.is_object() && entry.contains("uuid") && entry["uuid"] == uuid) return entry;
    }
    return std::nullopt;
  }

  static std::string simulator_path() {
    const char* path = std::getenv("TARSEL_SIM");
    // Without the variable no test can start a simulator, so this is an error rather than a
    // default.
    if (path == nullptr) throw std::runtime_error("TARSEL_SIM is not set");
    return path;
  }
  static dds::DdsNode make_node() {
    // Turns the error of DdsNode::create into an exception so the node can be built in the member
    // initialiser list.
    auto node = dds::DdsNode::create(0);
    if (!node) throw std::runtime_error(node.error().text());
    return *std::move(node);
  }
};

// Null until the first test calls running(). The SIGINT test moves it out, after which the next
// running() starts a new simulator.
std::unique_ptr<Session> session;

Session& running() {
  if (!session) session = std::make_unique<Session>();
  return *session;
}

// The DDS entities must go before Fast DDS's own statics do.
class EndSession : public testing::Environment {
 public:
  void TearDown() override { session.reset(); }
};
// Registered during static initialisation. gtest owns the environment and calls its TearDown after
// all tests.
[[maybe_unused]] const auto* const end_session = testing::AddGlobalTestEnvironment(new EndSession);

// A process-wide counter keeps every uuid distinct. exchange therefore never takes an earlier
// answer, such as one to the same bad case sent by send_every_bad_request, for the current one.
std::string unique_uuid(std::string_view name) {
  static int next = 0;
  return "raw-" + std::string(name) + "-" + std::to_string(++next);
}

std::optional<std::int32_t> status_of(const dds::RpcRespMsg& response) {
  return dds::parse_status_from_header(response.header);
}

struct BadRequest {
  const char* name;
  std::string_view service;
  std::string header;
  std::string body;
  const char* message;
};

// Built with nlohmann so the header is always well formed and only the api id value is under test.
std::string header(std::int64_t api_id) { return json{{"api_id", api_id}}.dump(); }

// Each case is written raw to its service and must come back with status 400 and exactly this
// body. The name also labels the parameterised test.
const BadRequest bad_requests[] = {
    {"header_not_json", topic::loco, "api_id=2017", "", "request header is not a JSON object"},
    {"header_an_array", topic::vision, "[3002]", "", "request header is not a JSON object"},
    {"header_empty", topic::lui, "", "", "request header is not a JSON object"},
    {"header_without_api_id", topic::ai, R"({"id":2002})", "", "request header has no api_id"},
    {"api_id_text", topic::loco, R"({"api_id":"2017"})", "", "api_id in the request header must be an integer"},
    {"api_id_fraction", topic::z2_camera, R"({"api_id":5002.5})", "",
     "api_id in the request header must be an integer"},
    {"api_id_beyond_32_bits", topic::loco, R"({"api_id":18446744073709551615})", "",
     "api_id 18446744073709551615 in the request header is out of the 32-bit range"},
    {"unknown_motion_api", topic::loco, header(2002), "", "unknown api_id 2002 for the motion service"},
    {"unknown_ai_api", topic::ai, header(1000), "", "unknown api_id 1000 for the AI service"},
    {"unknown_speech_api", topic::lui, header(2000), "", "unknown api_id 2000 for the speech service"},
    {"unknown_vision_api", topic::vision, header(3003), "", "unknown api_id 3003 for the vision service"},
    {"unknown_light_api", topic::light_control, header(-1), "", "unknown api_id -1 for the light control service"},
    {"unknown_camera_api", topic::z2_camera, header(5000), "", "unknown api_id 5000 for the camera service"},
    {"body_not_json", topic::loco, header(2000), R"({"mode":)", "request body is not valid JSON"},
    {"body_not_object", topic::light_control, header(2000), "[1,2,3]", "request body must be a JSON object"},
    {"body_without_msg", topic::ai, header(2002), "{}", "body is missing the key 'msg'"},
    {"body_without_voice_type", topic::lui, header(1050), R"({"voice":"f"})", "body is missing the key 'voice_type'"},
    {"body_without_enable_color", topic::vision, header(3000), R"({"enable_position":true})",
     "body is missing the key 'enable_color'"},
    {"mode_out_of_range", topic::loco, header(2000), R"({"mode":5})", "'mode' value 5 is not a RobotMode"},
    {"hand_action_out_of_range", topic::loco, header(2015), R"({"hand_action":2})",
     "'hand_action' value 2 is not a HandAction"},
    {"hand_type_unassigned", topic::loco, header(2013), R"({"finger_params":[],"hand_index":0,"hand_type":1})",
     "'hand_type' value 1 is not a TarselHandType"},
    {"camera_mode_out_of_range", topic::z2_camera, header(5001), R"({"mode":-1})", "'mode' is out of range 0..3"},
    {"colour_out_of_range", topic::light_control, header(2000), R"({"r":0,"g":300,"b":0})",
     "'g' is out of range 0..255"},
    // A NUL ends the text for nlohmann, so what follows it would otherwise pass unread.
    {"header_nul_then_garbage", topic::loco, "{\"api_id\":2001}\0garbage"s, R"({"vx":0,"vy":0,"vyaw":0})",
     "request header is not a JSON object: it holds a NUL byte"},
    {"body_nul_then_garbage", topic::loco, header(2000), "{\"mode\":2}\0garbage"s,
     "request body is not valid JSON: it holds a NUL byte"},
    {"body_nul_inside_string", topic::lui, header(1052), "{\"text\":\"hi\0there\"}"s,
     "request body is not valid JSON: it holds a NUL byte"},
    {"speed_beyond_any_robot", topic::loco, header(2001), R"({"vx":1e308,"vy":0,"vyaw":0})",
     "'vx' is out of range -1000..1000"},
    {"trajectory_path_too_long", topic::loco, header(2032),
     json{{"traj_file_path", std::string(5000, 'p')}, {"model", json::object()}}.dump(),
     "'traj_file_path' is longer than 4096 bytes"},
};

class RawBadRequest : public testing::TestWithParam<BadRequest> {};

// Each test uses the shared simulator, so it also shows that earlier malformed samples left it
// serving.
TEST_P(RawBadRequest, IsAnsweredFourHundredWithWhatIsWrong) {
  Session& s = running();
  const BadRequest& bad = GetParam();
  const std::string uuid = unique_uuid(bad.name);
  // The braced request gives uuid, header and body in that order.
  const auto answer = s.peer.exchange(bad.service, {uuid, bad.header, bad.body});
  ASSERT_TRUE(answer) << "no answer with uuid " << uuid;
  // status_of yields nullopt when the header carries no status, and that also fails this check.
  EXPECT_EQ(status_of(*answer), 400) << answer->header;
  EXPECT_EQ(answer->body, bad.message);
  // Refused requests are logged too, with the header exactly as it arrived.
  const auto entry = s.logged(uuid);
  ASSERT_TRUE(entry);
  EXPECT_EQ((*entry)["topic"], bad.service);
  EXPECT_EQ((*entry)["header"], bad.header);
  EXPECT_EQ((*entry)["status"], 400);
}

// Test names come from each case's name, so names must be unique and valid identifiers.
INSTANTIATE_TEST_SUITE_P(Requests, RawBadRequest, testing::ValuesIn(bad_requests),
                         [](const auto& info) { return std::string(info.param.name); });

// Every bad request once, so a test needs no other test to have run before it.
void send_every_bad_request(const Session& s) {
  // Answers are ignored here; the parameterised test checks each one.
  for (const BadRequest& bad : bad_requests)
    s.peer.exchange(bad.service, {unique_uuid(bad.name), bad.header, bad.body});
}

TEST(RawRequests, NormalCallsOfEveryServiceAreAnsweredAfterBadOnes) {
  Session& s = running();
  send_every_bad_request(s);
  // One call per service that succeeds whatever state earlier tests left.
  const std::tuple<std::string_view, std::int32_t, std::string> calls[] = {
      {tarsel::loco_api.topic, tarsel::loco_api["get_mode"].api_id(), ""},
      {tarsel::ai_api.topic, tarsel::ai_api["start_face_tracking"].api_id(), ""},
      {tarsel::ai_api.topic, tarsel::ai_api["stop_face_tracking"].api_id(), ""},
      {tarsel::lui_api.topic, tarsel::lui_api["start_asr"].api_id(), ""},
      {tarsel::lui_api.topic, tarsel::lui_api["stop_asr"].api_id(), ""},
      {tarsel::vision_api.topic, tarsel::vision_api["get_detection_object"].api_id(), R"({"focus_ratio":0.5})"},
      {tarsel::light_control_api.topic, tarsel::light_control_api["set_led_light_color"].api_id(),
       R"({"r":1,"g":2,"b":3})"},
      {tarsel::z2_camera_api.topic, tarsel::z2_camera_api["get_status"].api_id(), ""},
  };
  // Each call goes through a fresh RpcClient, as an SDK client would, to show well-formed traffic
  // is still served after the raw malformed samples.
  for (const auto& [service, api_id, body] : calls) {
    SCOPED_TRACE(std::string(service) + " " + std::to_string(api_id));
    auto client = dds::RpcClient::create(
        {std::string(service), tarsel::Duration::from_secs(5), tarsel::Duration::from_millis(0), 0});
    ASSERT_TRUE(client);
    const auto give_up = Clock::now() + 10s;
    while (!(*client)->service_matched() && Clock::now() < give_up) std::this_thread::sleep_for(5ms);
    // RawBody keeps the reply as text. Only that it parses as JSON is checked, because earlier
    // tests leave state that changes its content.
    const auto answer = (*client)->call<tarsel::testing::RawBody>(api_id, body);
    ASSERT_TRUE(answer) << answer.error().text();
    EXPECT_TRUE(json::accept(answer->json)) << answer->json;
  }
}

TEST(RawRequests, EmptyAndVeryLongUuidsAreAnsweredUnderTheirUuid) {
  Session& s = running();
  const std::pair<std::string, std::string> cases[] = {
      {"", R"({"mode":0})"},
      {std::string(100'000, 'u'), R"({"mode":0})"},
  };
  // Sets mode 0 through api 2000 first, so each 2017 below, which answers with the mode, replies
  // {"mode":0} whatever earlier tests left.
  s.peer.exchange(topic::loco, {"set-damping", header(2000), R"({"mode":0})"});
  for (const auto& [uuid, body] : cases) {
    SCOPED_TRACE("uuid of " + std::to_string(uuid.size()) + " characters");
    // An empty uuid and one of 100,000 characters must each come back unchanged and be found in
    // the log.
    const auto answer = s.peer.exchange(topic::loco, {uuid, header(2017), ""});
    ASSERT_TRUE(answer);
    EXPECT_EQ(status_of(*answer), 0);
    EXPECT_EQ(answer->body, body);
    EXPECT_TRUE(s.logged(uuid));
  }
}

TEST(RawRequests, GripperMessagesAreLoggedWhateverTheirValues) {
  Session& s = running();
  // Fields are hand, position, force and speed, as the expected line below prints them. Negative,
  // large and zero values must all be logged as sent.
  const dds::GripperControl commands[] = {{7, -1, 2'000'000'000, -3}, {0, 0, 0, 0}};
  auto writer = dds::TopicWriter<dds::GripperControl>::open(s.node, dds::gripper_control_topic(),
                                                            dds::gripper_control_topic().qos);
  ASSERT_TRUE(writer);
  const auto give_up = Clock::now() + 10s;
  while (writer->matched_readers() == 0 && Clock::now() < give_up) std::this_thread::sleep_for(5ms);
  for (const auto& command : commands) {
    ASSERT_TRUE(writer->write(command));
    // hand is converted to int, so a one-byte integer type would still print as a number, not a
    // character.
    EXPECT_TRUE(s.sim.line_starting(
        tarsel::sim::str("rt/gripper_control hand=", int{command.hand}, " position=", command.position,
                         " force=", command.force, " speed=", command.speed),
        10s));
  }
  // A loco request after the gripper samples must still be answered with status 0.
  EXPECT_EQ(status_of(*s.peer.exchange(topic::loco, {unique_uuid("after-gripper"), header(2017), ""})), 0);
}

// Any test run after this one starts another simulator.
TEST(RawRequests, SimulatorExitsZeroOnSigintAfterBadRequests) {
  send_every_bad_request(running());
  // Moving the session out leaves the global null. The log is deleted when ended goes out of scope
  // at the end of this test.
  const auto ended = std::move(session);
  // interrupt's result must be 0, the exit status the test name requires after the earlier bad
  // requests.
  EXPECT_EQ(ended->sim.interrupt(), 0);
}

}  // namespace
