/*
 * Drives the five service clients against a ScriptedResponder on a topic unique to each test. It
 * checks the exact request each operation sends and how each operation reads its answer. The
 * ClientsCall fixture starts the responder with a script, creates the clients on the same topic,
 * and waits until each one has matched before the test body goes on. The operations table pairs
 * each row of the service tables with a call, the body it must send and the answer the script
 * returns. expect_a_case_for_each_row makes every table row require such an entry.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "client/ai.h"
#include "client/light_control.h"
#include "client/vision.h"
#include "client/z2_camera.h"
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

// Holds one client of each kind, all bound to the same topic. matched() requires every one of them
// to see the responder.
struct Clients {
  std::shared_ptr<AiClient> ai;
  std::shared_ptr<LuiClient> lui;
  std::shared_ptr<VisionClient> vision;
  std::shared_ptr<LightControlClient> light;
  std::shared_ptr<Z2CameraClient> camera;

  bool created() const { return ai && lui && vision && light && camera; }
  bool matched() const {
    return ai->service_matched() && lui->service_matched() && vision->service_matched() && light->service_matched() &&
           camera->service_matched();
  }
};

// All five clients and one responder on a service topic of the test's own; the API number in
// each request's header tells the operations apart.
class ClientsCall : public ::testing::Test {
 protected:
  // The topic carries the current test's name, so tests in one run never see each other's traffic.
  // The responder is created before the clients that will match it.
  void start(ScriptedResponder::Script script) {
    const std::string topic =
        std::string("rt/Clients") + ::testing::UnitTest::GetInstance()->current_test_info()->name();
    responder_ = std::make_unique<ScriptedResponder>(topic, std::move(script));
    clients_ = {client_on<AiClient>(topic), client_on<LuiClient>(topic), client_on<VisionClient>(topic),
                client_on<LightControlClient>(topic), client_on<Z2CameraClient>(topic)};
    ASSERT_TRUE(clients_.created());
    // Waits through testing::eventually until all five clients report a matched service, so the
    // first call has a responder to reach.
    ASSERT_TRUE(testing::eventually([&] { return clients_.matched(); }));
  }

  std::unique_ptr<ScriptedResponder> responder_;
  Clients clients_;
};

// An operation as one of the tables names it.
struct TableRow {
  std::string_view topic;
  std::string_view name;
  std::int32_t api_id;
};

// Evaluated at compile time, so the topic, name and API number of a row always come from the table
// itself.
template <class Api, std::size_t N> consteval TableRow row_of(const ServiceApi<Api, N>& table, std::string_view name) {
  const Operation<Api>& operation = table[name];
  return {table.topic, operation.name, operation.api_id()};
}

struct OperationCase {
  TableRow operation;
  std::function<Result<void>(Clients&)> call;
  std::string body;         // exactly as sent
  std::string answer = "";  // the response body
};

// Two chats that exercise the writer. quiet_chat has a negative duration, empty lists and a prompt
// that needs escapes. busy_chat fills every list, including -128 and 127 in ignore_bracket_text,
// and flips both flags.
const StartAiChatParameter quiet_chat{true, {-500, {}}, {"say \"hi\" \\ bye\n", "", ""}, {"", {}}, false};
const StartAiChatParameter busy_chat{
    false, {1200, {"stop", "wait"}}, {"p", "w", "n"}, {"zh_female", {-128, -1, 127}}, true};

// One case per call, in the order they are sent. Operations without arguments send an empty body,
// except stop_vision_service, which sends {}. get_detection_object sends the default ratio 0.33,
// and a NaN ratio goes out as null. The two reading operations are wrapped so that the case still
// yields a Result<void>.
const std::vector<OperationCase> operations = {
    {row_of(ai_api, "start_ai_chat"), [](Clients& c) { return c.ai->start_ai_chat(quiet_chat); },
     R"({"interrupt_mode":true,"asr_config":{"interrupt_speech_duration":-500,"interrupt_keywords":[]},)"
     R"("llm_config":{"system_prompt":"say \"hi\" \\ bye\n","welcome_msg":"","prompt_name":""},)"
     R"("tts_config":{"voice_type":"","ignore_bracket_text":[]},"enable_face_tracking":false})"},
    {row_of(ai_api, "start_ai_chat"), [](Clients& c) { return c.ai->start_ai_chat(busy_chat); },
     R"({"interrupt_mode":false,"asr_config":{"interrupt_speech_duration":1200,"interrupt_keywords":["stop","wait"]},)"
     R"("llm_config":{"system_prompt":"p","welcome_msg":"w","prompt_name":"n"},)"
     R"("tts_config":{"voice_type":"zh_female","ignore_bracket_text":[-128,-1,127]},"enable_face_tracking":true})"},
    {row_of(ai_api, "stop_ai_chat"), [](Clients& c) { return c.ai->stop_ai_chat(); }, ""},
    {row_of(ai_api, "speak"), [](Clients& c) { return c.ai->speak({"a \"b\"\t\\ c\nd"}); },
     R"({"msg":"a \"b\"\t\\ c\nd"})"},
    {row_of(ai_api, "start_face_tracking"), [](Clients& c) { return c.ai->start_face_tracking(); }, ""},
    {row_of(ai_api, "stop_face_tracking"), [](Clients& c) { return c.ai->stop_face_tracking(); }, ""},
    {row_of(lui_api, "start_asr"), [](Clients& c) { return c.lui->start_asr(); }, ""},
    {row_of(lui_api, "stop_asr"), [](Clients& c) { return c.lui->stop_asr(); }, ""},
    {row_of(lui_api, "start_tts"), [](Clients& c) { return c.lui->start_tts({"zh_male"}); },
     R"({"voice_type":"zh_male"})"},
    {row_of(lui_api, "stop_tts"), [](Clients& c) { return c.lui->stop_tts(); }, ""},
    {row_of(lui_api, "send_tts_text"), [](Clients& c) { return c.lui->send_tts_text({""}); }, R"({"text":""})"},
    {row_of(vision_api, "start_vision_service"),
     [](Clients& c) {
       return c.vision->start_vision_service({true, false, true});
     },
     R"({"enable_position":true,"enable_color":false,"enable_face_detection":true})"},
    {row_of(vision_api, "stop_vision_service"), [](Clients& c) { return c.vision->stop_vision_service(); }, "{}"},
    {row_of(vision_api, "get_detection_object"),
     [](Clients& c) { return answered(c.vision->get_detection_object(), std::vector<DetectResults>{}); },
     R"({"focus_ratio":0.33})", "[]"},
    {row_of(vision_api, "get_detection_object_with_ratio"),
     [](Clients& c) {
       return outcome(c.vision->get_detection_object_with_ratio(std::numeric_limits<float>::quiet_NaN()));
     },
     R"({"focus_ratio":null})", "{}"},
    {row_of(light_control_api, "set_led_light_color"),
     [](Clients& c) { return c.light->set_led_light_color(255, 0, 128); }, R"({"r":255,"g":0,"b":128})"},
    {row_of(light_control_api, "stop_led_light_control"), [](Clients& c) { return c.light->stop_led_light_control(); },
     ""},
    {row_of(z2_camera_api, "change_mode"),
     [](Clients& c) { return c.camera->change_mode(CameraSetMode::high_resolution); }, R"({"mode":1})"},
    {row_of(z2_camera_api, "change_mode"),
     [](Clients& c) { return c.camera->change_mode(CameraSetMode::normal_enable); }, R"({"mode":2})"},
    {row_of(z2_camera_api, "get_status"),
     [](Clients& c) { return answered(c.camera->get_status(), Z2CameraGetStatusResponse{7}); }, "", R"({"status":7})"},
};

TEST_F(ClientsCall, EveryOperationSendsItsRequestAndReadsItsAnswer) {
  // row is shared with the responder's thread, whose script answers each request with the answer
  // of the case being run.
  std::atomic<std::size_t> row = 0;
  start([&](const dds::RpcReqMsg&) { return std::vector<Reply>{{.body = operations.at(row).answer}}; });
  for (std::size_t i = 0; i < operations.size(); ++i) {
    const OperationCase& operation = operations[i];
    SCOPED_TRACE(std::string(operation.operation.name) + ", case " + std::to_string(i));
    // Set before the call, so the request it sends is answered with this case's body.
    row = i;
    const Result<void> result = operation.call(clients_);
    EXPECT_TRUE(result.has_value()) << result.error().text();
    const auto received = responder_->received();
    // The responder keeps every request it has received, so after case i it holds exactly i + 1.
    ASSERT_EQ(received.size(), i + 1);
    // The header must be exactly an object holding the table's api_id, and nothing else.
    EXPECT_EQ(received[i].request.header, "{\"api_id\":" + std::to_string(operation.operation.api_id) + "}");
    EXPECT_EQ(received[i].request.body, operation.body);
  }
}

// A new operation in a table fails here until it has a case above.
template <class Api, std::size_t N> void expect_a_case_for_each_row(const ServiceApi<Api, N>& table) {
  // A case counts only when both its topic and its operation name match, so a name shared by two
  // services needs a case for each.
  for (const Operation<Api>& row : table) {
    EXPECT_TRUE(std::ranges::any_of(
        operations,
        [&](const OperationCase& c) { return c.operation.topic == table.topic && c.operation.name == row.name; }))
        << table.topic << " " << row.name << " has no case";
  }
}

TEST(ClientOperations, EveryOperationOfTheTablesHasACase) {
  expect_a_case_for_each_row(ai_api);
  expect_a_case_for_each_row(lui_api);
  expect_a_case_for_each_row(vision_api);
  expect_a_case_for_each_row(light_control_api);
  expect_a_case_for_each_row(z2_camera_api);
}

TEST_F(ClientsCall, TextThatIsNotUtf8IsNotSent) {
  start([](const dds::RpcReqMsg&) { return std::vector<Reply>{{}}; });
  StartAiChatParameter chat = busy_chat;
  // Appends a keyword that ends in a lone lead byte, so the truncation is found inside a nested
  // list of the body.
  chat.asr_config.interrupt_keywords.push_back("ok\xc3");
  const std::vector<std::pair<std::function<Result<void>(Clients&)>, std::string>> cases = {
      {[&](Clients& c) { return c.ai->start_ai_chat(chat); }, "incomplete UTF-8 string; last byte: 0xC3"},
      {[](Clients& c) { return c.ai->speak({"a\xff"}); }, "invalid UTF-8 byte at index 1: 0xFF"},
      {[](Clients& c) { return c.lui->start_tts({"\xff"}); }, "invalid UTF-8 byte at index 0: 0xFF"},
      {[](Clients& c) { return c.lui->send_tts_text({"\xc3("}); }, "invalid UTF-8 byte at index 1: 0x28"},
  };
  for (const auto& [call, message] : cases) {
    const Result<void> result = call(clients_);
    ASSERT_FALSE(result.has_value());
    EXPECT_EQ(result.error().text(), "Serialization error: " + message);
  }
  // Each call failed while writing its body, so the responder never received a request.
  EXPECT_TRUE(responder_->received().empty());
}

// person is the object form, with an extra member that reading ignores. cup is the eight-element
// array form, with a negative xmin and empty lists. both mixes the two forms in one array.
const std::string person =
    R"({"xmin":10,"ymin":20,"xmax":110,"ymax":220,"position":[0.5,-1.25,2],"tag":"person","conf":1,)"
    R"("rgb_mean":[255,128,0],"extra":{"a":1}})";
const std::string cup = R"([-5,0,640,480,[],"cup",0.75,[]])";
const std::string both = "[" + person + "," + cup + "]";
const std::vector<DetectResults> both_read = {
    {10, 20, 110, 220, {0.5f, -1.25f, 2.0f}, "person", 1.0f, {255, 128, 0}},
    {-5, 0, 640, 480, {}, "cup", 0.75f, {}},
};

TEST_F(ClientsCall, DetectionAnswerShapes) {
  struct Case {
    const char* name;
    std::string answer;
    std::vector<DetectResults> expected;
    std::string error = "";  // when the call fails
  };
  // An answer that is neither an array nor an object with an objects member reads as no
  // detections. Errors come only from a present but malformed list: null in place of the list, a
  // fractional integer, a missing field in an element that follows a good one, or an array of
  // seven elements where eight are needed.
  const std::vector<Case> cases = {
      {"empty body", "", {}},
      {"blank body", " \n", {}},
      {"empty object", "{}", {}},
      {"object without objects", R"({"other":)" + both + "}", {}},
      {"null", "null", {}},
      {"number", "3", {}},
      {"string", R"("objects")", {}},
      {"array", both, both_read},
      {"objects member", R"({"objects":)" + both + R"(,"other":1})", both_read},
      {"objects null", R"({"objects":null})", {}, "Serialization error: invalid type: null, expected a sequence"},
      {"fractional xmin",
       R"({"objects":[{"xmin":10.5,"ymin":0,"xmax":0,"ymax":0,"position":[],"tag":"",)"
       R"("conf":0,"rgb_mean":[]}]})",
       {},
       "Serialization error: invalid type: floating point `10.5`, expected i64"},
      {"missing xmin after a good element",
       "[" + person + R"(,{"ymin":0,"xmax":0,"ymax":0,"position":[],"tag":"","conf":0,"rgb_mean":[]}])",
       {},
       "Serialization error: missing field `xmin`"},
      {"seven-element array",
       R"([[1,2,3,4,[],"t",0.5]])",
       {},
       "Serialization error: invalid length 7, expected struct DetectResults with 8 elements"},
  };
  std::atomic<std::size_t> row = 0;
  start([&](const dds::RpcReqMsg&) { return std::vector<Reply>{{.body = cases.at(row).answer}}; });
  for (std::size_t i = 0; i < cases.size(); ++i) {
    const Case& c = cases[i];
    SCOPED_TRACE(c.name);
    row = i;
    const Result<std::vector<DetectResults>> result = clients_.vision->get_detection_object();
    // An empty error text marks a case that must succeed.
    if (c.error.empty()) {
      ASSERT_TRUE(result.has_value()) << result.error().text();
      EXPECT_EQ(*result, c.expected);
    } else {
      ASSERT_FALSE(result.has_value());
      EXPECT_EQ(result.error().text(), c.error);
    }
  }
}

}  // namespace
}  // namespace tarsel
