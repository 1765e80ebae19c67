/*
 * Tests the RPC client against ScriptedResponder, which answers each request with a scripted list
 * of replies, each with a header, body, uuid and delay. Most tests go through RpcCall::start: it
 * names a topic after the running test, creates the responder and then the client, and waits until
 * the client sees the service matched. RpcDiagnostics turns the rpc debug events on for the whole
 * process so they reach stderr, and tests capture stderr around calls to find event text. The pure
 * functions come first (topic names, status parsing, log previews, body decoding), then calls with
 * status mapping, uuid matching, intermediate answers, deadlines, threads, startup wait and
 * time-out reasons.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <chrono>
#include <memory>
#include <optional>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "client/request_body.h"
#include "dds/rpc.h"
#include "diag/log.h"
#include "scripted_responder.h"

namespace tarsel::dds {
namespace {

using namespace std::chrono_literals;
using testing::RawBody;
using testing::Reply;
using testing::ResponseFlood;
using testing::ScriptedResponder;
using Clock = std::chrono::steady_clock;

// The RPC events go to stderr in this process, so tests can read them back.
class RpcDiagnostics : public ::testing::Environment {
 public:
  // Runs once before any test, so every later call logs its rpc events at debug level.
  void SetUp() override { diag::install(*diag::Filter::parse("tarsel_sdk::rpc=debug"), false); }
};
// gtest takes ownership of the environment; the pointer is kept only so the registration runs at
// static initialisation.
[[maybe_unused]] const auto* const diagnostics = ::testing::AddGlobalTestEnvironment(new RpcDiagnostics);

// The enum's integer is sent as api_id, so ping is written as {"api_id":2001}.
enum class TestApi : std::int32_t { ping = 2001, other = 2017 };

// base_topic_name trims whitespace, including the ideographic space, and strips a trailing "Req"
// or "Resp". A blank name falls back to "rt/LocoApiTopic". "Req" strips to an empty base, while
// "Resp" stays as it is.
TEST(TopicNames, DeriveTheBaseName) {
  const std::pair<const char*, const char*> cases[] = {
      {"rt/LocoApiTopic", "rt/LocoApiTopic"},
      {"rt/LocoApiTopicReq", "rt/LocoApiTopic"},
      {"rt/LocoApiTopicResp", "rt/LocoApiTopic"},
      {"  rt/VisionApiTopic  ", "rt/VisionApiTopic"},
      {"\u3000rt/AiApiTopic\n", "rt/AiApiTopic"},
      {"", "rt/LocoApiTopic"},
      {" \t ", "rt/LocoApiTopic"},
      {"Req", ""},
      {"Resp", "Resp"},  // not longer than "Resp", so kept
      {"xResp", "x"},
      {"rt/Z2CameraControl", "rt/Z2CameraControl"},
  };
  for (const auto& [given, base] : cases) {
    EXPECT_EQ(base_topic_name(given), base) << given;
  }
  // Request and response topics append "Req" and "Resp" to the base, so an empty base gives those
  // bare suffixes.
  EXPECT_EQ(request_topic(base_topic_name("Req")).name, "Req");
  EXPECT_EQ(response_topic(base_topic_name("Req")).name, "Resp");
}

// Only the top-level "status" counts, and the last duplicate wins. It may be an i32-range integer
// or a string of an optional sign and digits with no spaces. Floats, even 0.0, are refused, as are
// null, booleans, arrays, a top-level array and any parse failure. Depth counts the outer object,
// so 127 inner brackets make 128 levels and still parse.
TEST(StatusFromHeader, ReadsOnlyWhatIsUsable) {
  const std::pair<std::string, std::optional<std::int32_t>> cases[] = {
      {R"({"status":0})", 0},
      {R"({"status":"0"})", 0},
      {R"(  {"status":409}  )", 409},
      {R"({"status":-1})", -1},
      {R"({"status":"+12"})", 12},
      {R"({"status":"-7"})", -7},
      {R"({"status":2147483647})", 2147483647},
      {R"({"status":-2147483648})", -2147483648},
      {R"({"status":2147483648})", std::nullopt},
      {R"({"status":"2147483648"})", std::nullopt},
      {R"({"status":18446744073709551616})", std::nullopt},
      {R"({"status":0.0})", std::nullopt},
      {R"({"status":1e2})", std::nullopt},
      {R"({"status":" 5"})", std::nullopt},
      {R"({"status":"5 "})", std::nullopt},
      {R"({"status":"1.0"})", std::nullopt},
      {R"({"status":""})", std::nullopt},
      {R"({"status":"-"})", std::nullopt},
      {R"({"status":null})", std::nullopt},
      {R"({"status":true})", std::nullopt},
      {R"({"status":[0]})", std::nullopt},
      {R"({"code":0})", std::nullopt},
      {R"([{"status":0}])", std::nullopt},
      {"not json", std::nullopt},
      {"", std::nullopt},
      {R"({"status":1,"status":"2"})", 2},
      {R"({"x":{"status":1},"status":3})", 3},
      {R"({"x":{"status":1}})", std::nullopt},
      {std::string(R"({"status":500})") + '\0', std::nullopt},
      {std::string(R"({"status":0})") + '\0' + R"({"status":500})", std::nullopt},
      {R"({"status":409,"x":)" + std::string(127, '[') + std::string(127, ']') + "}", 409},
      {R"({"status":409,"x":)" + std::string(128, '[') + std::string(128, ']') + "}", std::nullopt},
  };
  for (const auto& [header, status] : cases) {
    EXPECT_EQ(parse_status_from_header(header), status) << header;
  }
}

// The limit counts UTF-8 characters, not bytes, and "..." is added only when text is cut. Each
// line feed is written as backslash-n but still counts as one character; a limit of 0 on non-empty
// text gives only "...".
TEST(PreviewForLog, CutsByCharactersAndShowsLineFeeds) {
  const std::tuple<std::string, std::size_t, std::string> cases[] = {
      {"short", 10, "short"},
      {"exactly10!", 10, "exactly10!"},
      {"eleven char", 10, "eleven cha..."},
      {"a\nb", 10, "a\\nb"},
      {"\n\n\n", 2, "\\n\\n..."},
      {"h\xc3\xa9llo w\xc3\xb6rld", 5, "h\xc3\xa9llo..."},  // 5 characters, 7 bytes
      {"\xe6\x97\xa5\xe6\x9c\xac", 1, "\xe6\x97\xa5..."},
      {"", 0, ""},
      {"x", 0, "..."},
  };
  for (const auto& [text, max, preview] : cases) {
    EXPECT_EQ(preview_for_log(text, max), preview) << text;
  }
}

// A blank body, any object whatever its members, and the empty array all decode as EmptyResponse.
TEST(DecodeResponseBody, EmptyResponseTakesObjectsAndTheEmptyArray) {
  for (const char* body : {"", "   ", "{}", R"({"a":1,"b":[2]})", "[]", " \n{} "}) {
    EXPECT_TRUE(decode_response_body<EmptyResponse>(body).has_value()) << body;
  }
  const std::pair<std::string, const char*> refused[] = {
      {"ok", "Failed to deserialize response body: parse error"},
      {"null", "Failed to deserialize response body: invalid type: null, expected struct EmptyResponse"},
      {"5", "Failed to deserialize response body: invalid type: integer `5`, expected struct EmptyResponse"},
      {R"("x")", "Failed to deserialize response body: invalid type: string \"x\", expected struct EmptyResponse"},
      {"[1]", "Failed to deserialize response body: invalid length 1, expected struct EmptyResponse with 0 elements"},
      {"{} {}", "Failed to deserialize response body: trailing characters"},
      {std::string("{}\0{}", 5), "Failed to deserialize response body: trailing characters"},
      {std::string("[]\0", 3), "Failed to deserialize response body: trailing characters"},
      {std::string(129, '['), "Failed to deserialize response body: recursion limit exceeded"},
  };
  for (const auto& [body, start] : refused) {
    const auto decoded = decode_response_body<EmptyResponse>(body);
    ASSERT_FALSE(decoded.has_value()) << body;
    // Each failure is wrapped as a status-0 request failure around "Failed to deserialize response
    // body: " and the reader's message.
    EXPECT_TRUE(decoded.error().text().starts_with(std::string("RPC error: Request failed with status 0: ") + start))
        << decoded.error().text();
  }
}

// A client and a responder on a service topic of the test's own, matched before the test runs.
class RpcCall : public ::testing::Test {
 protected:
  // The responder is made first so a service is there when the client starts. startup_wait
  // defaults to none and the timeout to five seconds. The topic is unique to the test, so suites
  // do not see each other's traffic.
  void start(ScriptedResponder::Script script, Duration startup_wait = {}, Duration timeout = Duration::from_secs(5)) {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    topic_ = std::string("rt/Test") + info->name();
    responder_ = std::make_unique<ScriptedResponder>(topic_, std::move(script));
    auto client = RpcClient::create({topic_, timeout, startup_wait, 0});
    ASSERT_TRUE(client.has_value()) << client.error().text();
    client_ = *std::move(client);
    // Waiting for the match keeps the first call from racing discovery.
    ASSERT_TRUE(testing::eventually([&] { return client_->service_matched(); }));
  }

  std::string topic_;
  std::unique_ptr<ScriptedResponder> responder_;
  std::shared_ptr<RpcClient> client_;
};

// A default Reply answers with header {"status":0} and an empty body, as the logged response
// shows. The request must carry a lowercase version-4 uuid, a header holding only api_id, and the
// body as given.
TEST_F(RpcCall, WritesTheRequestAsDescribed) {
  start([](const RpcReqMsg&) { return std::vector<Reply>{{}}; });
  ::testing::internal::CaptureStderr();
  ASSERT_TRUE(client_->call<EmptyResponse>(TestApi::ping, R"({"x":1})").has_value());
  const std::string log = ::testing::internal::GetCapturedStderr();

  const auto received = responder_->received();
  ASSERT_EQ(received.size(), 1u);
  const RpcReqMsg& request = received[0].request;
  EXPECT_TRUE(
      std::regex_match(request.uuid, std::regex("[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}")))
      << request.uuid;
  EXPECT_EQ(request.header, R"({"api_id":2001})");
  EXPECT_EQ(request.body, R"({"x":1})");

  // The send and recv events share these fields, and the response's uuid must equal the request's.
  const std::string fields = "service_topic=\"" + topic_ + "\" api_id=2001 request_uuid=\"" + request.uuid + "\"";
  EXPECT_NE(log.find("send rpc request " + fields + R"( header="{\"api_id\":2001}" body="{\"x\":1}")"),
            std::string::npos)
      << log;
  EXPECT_NE(log.find("recv rpc response " + fields + " response_uuid=\"" + request.uuid +
                     R"(" status_code=0 header="{\"status\":0}" body="")"),
            std::string::npos)
      << log;
  // With no startup wait configured, that event must not appear at all.
  EXPECT_EQ(log.find("initial startup wait"), std::string::npos) << log;
}

struct StatusCase {
  std::string header;
  std::string body;
  // An empty error means the call must succeed.
  std::string error;  // empty: success
};

// An unparsable header, a missing status or an unusable one all count as success. Known codes map
// to fixed messages followed by the body, and a blank body is replaced by the header text, as the
// second 429 case shows. Other codes, such as 503 or -7, give "Request failed with status N".
// Status 0 with a body that is not JSON fails to decode.
TEST_F(RpcCall, MapsEveryStatus) {
  const std::vector<StatusCase> cases = {
      {R"({"status":0})", "{}", ""},
      {R"({"status":"0"})", "", ""},
      {"{}", "", ""},
      {"not json", "", ""},
      {R"({"status":0.0})", "", ""},
      {R"({"status":2147483648})", "", ""},
      {R"({"status":100})", "ignored", "RPC error: RPC request timed out after 0ns"},
      {R"({"status":400})", "bad", "RPC error: Bad request: bad"},
      {R"({"status":409})", "walking", "RPC error: Request conflicts with current robot state: walking"},
      {R"({"status":429})", "too fast", "RPC error: Request rejected because it is too frequent: too fast"},
      {R"({"status":429})", " \n", R"(RPC error: Request rejected because it is too frequent: {"status":429})"},
      {R"({"status":500})", "boom", "RPC error: Internal server error: boom"},
      {R"({"status":501})", "no", "RPC error: Server refused request: no"},
      {R"({"status":502})", "stuck", "RPC error: State transition failed: stuck"},
      {R"({"status":503})", "x", "RPC error: Request failed with status 503: x"},
      {R"({"status":"-7"})", "neg", "RPC error: Request failed with status -7: neg"},
      {R"({"status":0})", "ok", "RPC error: Request failed with status 0: Failed to deserialize response body: "},
  };
  start([&](const RpcReqMsg& request) {
    // The body carries the case's index, so the responder answers each call from its own row; at
    // throws on an index out of range.
    const auto& c = cases.at(std::stoul(request.body));
    return std::vector<Reply>{{c.header, c.body}};
  });
  for (std::size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(cases[i].header + " " + cases[i].body);
    const auto result = client_->call<EmptyResponse>(TestApi::ping, std::to_string(i));
    if (cases[i].error.empty()) {
      EXPECT_TRUE(result.has_value()) << result.error().text();
    } else {
      ASSERT_FALSE(result.has_value());
      EXPECT_TRUE(result.error().text().starts_with(cases[i].error)) << result.error().text();
    }
  }
}

// A reply with another uuid is logged with its response_uuid and skipped. The reply without a
// uuid, which carries the request's own, is returned. RawBody keeps the body's JSON text as
// received.
TEST_F(RpcCall, SkipsAnswersToOtherRequests) {
  start([](const RpcReqMsg&) {
    return std::vector<Reply>{{.body = R"("stranger")", .uuid = "00000000-0000-4000-8000-000000000000"},
                              {.body = R"("mine")"}};
  });
  ::testing::internal::CaptureStderr();
  const auto answer = client_->call<RawBody>(TestApi::other, "");
  const std::string log = ::testing::internal::GetCapturedStderr();
  ASSERT_TRUE(answer.has_value()) << answer.error().text();
  EXPECT_EQ(answer->json, R"("mine")");
  EXPECT_NE(log.find("ignoring response for a different request uuid service_topic=\"" + topic_ +
                     "\" api_id=2017 request_uuid="),
            std::string::npos)
      << log;
  EXPECT_NE(log.find(R"(response_uuid="00000000-0000-4000-8000-000000000000")"), std::string::npos) << log;
}

// Status -1 is intermediate: the call keeps waiting after it. "then done" gets its final answer 50
// ms later. "never done" gets only -1 and times out, and the event's reason and counts say so.
TEST_F(RpcCall, IntermediateAnswersKeepTheCallWaiting) {
  start([](const RpcReqMsg& request) {
    if (request.body == "then done") {
      return std::vector<Reply>{{.header = R"({"status":-1})"},
                                {.header = R"({"status":0})", .body = "[]", .delay = 50ms}};
    }
    return std::vector<Reply>{{.header = R"({"status":-1})"}};
  });
  ::testing::internal::CaptureStderr();
  EXPECT_TRUE(
      client_->call<EmptyResponse>(TestApi::ping, "then done", {.timeout = Duration::from_secs(2)}).has_value());
  const auto left_waiting =
      client_->call<EmptyResponse>(TestApi::ping, "never done", {.timeout = Duration::from_millis(300)});
  const std::string log = ::testing::internal::GetCapturedStderr();
  ASSERT_FALSE(left_waiting.has_value());
  EXPECT_EQ(left_waiting.error().text(), "RPC error: RPC request timed out after 300ms");
  EXPECT_NE(log.find("ignoring intermediate status=-1 service_topic=\"" + topic_ + "\" api_id=2001 request_uuid="),
            std::string::npos)
      << log;
  EXPECT_NE(log.find("rpc timeout service_topic=\"" + topic_ + "\" api_id=2001 request_uuid="), std::string::npos);
  EXPECT_NE(log.find("timeout_ms=300 reason=\"only intermediate answers arrived\" request_readers=1 "
                     "response_writers=1 intermediate_answers=1 other_answers=0\n"),
            std::string::npos)
      << log;
}

// Twelve -1 answers, 100 ms apart, span 1.2 s. The 350 ms deadline still runs from the call's
// start, so the call must end long before they stop.
TEST_F(RpcCall, IntermediateAnswersDoNotExtendTheDeadline) {
  start([](const RpcReqMsg&) { return std::vector<Reply>(12, Reply{.header = R"({"status":-1})", .delay = 100ms}); });
  const auto started = Clock::now();
  const auto result = client_->call<EmptyResponse>(TestApi::ping, "", {.timeout = Duration::from_millis(350)});
  const auto took = Clock::now() - started;
  ASSERT_FALSE(result.has_value());
  EXPECT_EQ(result.error().text(), "RPC error: RPC request timed out after 350ms");
  EXPECT_LT(took, 1000ms);  // the responder keeps answering -1 for 1.2 s
}

// The first call's answer comes at 500 ms, after its 150 ms deadline and during the second call.
// The second call must skip it by uuid and return its own "second".
TEST_F(RpcCall, ALateAnswerIsDiscardedByTheNextCall) {
  start([](const RpcReqMsg& request) {
    if (request.body == "slow") return std::vector<Reply>{{.body = R"("late")", .delay = 500ms}};
    return std::vector<Reply>{{.body = R"("second")"}};
  });
  const auto first = client_->call<RawBody>(2001, "slow", {.timeout = Duration::from_millis(150)});
  ASSERT_FALSE(first.has_value());
  EXPECT_EQ(first.error().text(), "RPC error: RPC request timed out after 150ms");
  const auto second = client_->call<RawBody>(2001, "fast", {.timeout = Duration::from_secs(3)});
  ASSERT_TRUE(second.has_value()) << second.error().text();
  EXPECT_EQ(second->json, R"("second")");
}

// How far past its deadline a call may return: scheduling slack on a loaded two-core machine.
constexpr auto deadline_margin = 300ms;

// Answers each request with its own body, so a call can tell its answer from another's.
std::vector<Reply> echo(const RpcReqMsg& request) { return {{.body = request.body}}; }

// Requests whose body starts with "late" are answered after this long, past their deadline.
constexpr auto late_delay = 400ms;
// Shorter than late_delay, so a late answer always comes after this deadline.
constexpr auto late_call_timeout = Duration::from_millis(200);

std::vector<Reply> late_for_late_requests(const RpcReqMsg& request) {
  // Requests not marked late are echoed at once.
  if (!request.body.starts_with("late")) return echo(request);
  return {{.body = request.body, .delay = late_delay}};
}

// The copy 20 ms later carries the same uuid and may arrive after the call has returned, so the
// next call must not take it.
std::vector<Reply> every_answer_twice(const RpcReqMsg& request) {
  return {{.body = request.body}, {.body = request.body, .delay = 20ms}};
}

// The answer amid a burst of answers to requests no one made, written back to back.
std::vector<Reply> answer_amid_strangers(const RpcReqMsg& request) {
  // 200 strangers with the real answer inserted at index 100: 100 before it and 100 after.
  std::vector<Reply> replies(200, Reply{.body = R"("stranger")", .uuid = "00000000-0000-4000-8000-000000000000"});
  replies.insert(replies.begin() + 100, Reply{.body = request.body});
  return replies;
}

// Ten thousand answers a second to requests no one made, a hundred times a busy service's
// rate. Kept below what a caller drains (with the debug events on): an unpaced writer in the
// same process outruns it, and then pushes answers out of any bounded queue. Under
// AddressSanitizer the caller drains several times slower, so the flood is slowed as much.
#ifdef __SANITIZE_ADDRESS__
constexpr int flood_per_millisecond = 2;
#else
constexpr int flood_per_millisecond = 10;
#endif

// Keeps stderr out of the test log while it lives.
class StderrHidden {
 public:
  // Stderr is captured from construction, and the destructor throws the captured text away.
  StderrHidden() { ::testing::internal::CaptureStderr(); }
  ~StderrHidden() { (void)::testing::internal::GetCapturedStderr(); }
  StderrHidden(const StderrHidden&) = delete;
  StderrHidden& operator=(const StderrHidden&) = delete;
};

struct Misbehaviour {
  // Also names the test instance; the generator below keeps only alphanumerics.
  std::string name;
  ScriptedResponder::Script script;
  bool answers_late = false;  // late requests get no answer in time
  bool flooded = false;       // another writer floods the response topic meanwhile
};

// Makes gtest print a parameter by its name instead of its bytes.
void PrintTo(const Misbehaviour& service, std::ostream* out) { *out << service.name; }

class MisbehavingService : public RpcCall, public ::testing::WithParamInterface<Misbehaviour> {};

// Every third call is a "late" one with a short deadline; each call must end by its deadline
// (plus the margin) with its own answer, or with a time-out when the service answers too late.
TEST_P(MisbehavingService, EachCallEndsInTimeWithItsOwnAnswer) {
  // The script, the lateness and the flood come from the parameter, so one body runs all five
  // services.
  const Misbehaviour& service = GetParam();
  start(service.script);
  std::unique_ptr<ResponseFlood> flood;
  std::optional<StderrHidden> quiet;
  if (service.flooded) {
    flood = std::make_unique<ResponseFlood>(topic_, flood_per_millisecond);
    // The flood must reach the client before the calls, or they might all run unflooded.
    ASSERT_TRUE(testing::eventually([&] { return flood->reaches_client(); }));
    quiet.emplace();  // one debug line per ignored answer
  }
  // Counted before the calls so the check after them can tell the flood kept writing.
  const std::uint64_t flooded_before = flood ? flood->written() : 0;
  for (int i = 0; i < 24; ++i) {
    // Calls 2, 5, 8 and so on to 23 are late: 8 of the 24.
    const bool late = i % 3 == 2;
    const std::string body = (late ? "late-" : "call-") + std::to_string(i);
    const Duration timeout = late ? late_call_timeout : Duration::from_secs(2);
    const auto started = Clock::now();
    const auto answer = client_->call<RawBody>(2001, body, {.timeout = timeout});
    const auto took = Clock::now() - started;
    SCOPED_TRACE(body);
    // Every call, answered or timed out, must end within its timeout plus deadline_margin.
    EXPECT_LT(took, timeout.as_chrono() + deadline_margin);
    // Late calls fail only when the service answers late; under the other scripts a "late-" body
    // is answered at once.
    if (late && service.answers_late) {
      ASSERT_FALSE(answer.has_value()) << answer->json;
      EXPECT_EQ(answer.error().text(), "RPC error: RPC request timed out after 200ms");
      // A time-out must not come before the deadline.
      EXPECT_GE(took, late_call_timeout.as_chrono());
    } else {
      ASSERT_TRUE(answer.has_value()) << answer.error().text();
      EXPECT_EQ(answer->json, body);
    }
  }
  if (flood) {
    // Calls no longer read the flood, so they may all fit between two of its bursts; the flood
    // must still be going, not held up by the client.
    EXPECT_TRUE(testing::eventually([&] { return flood->written() > flooded_before; })) << "the flood stopped";
  }
}

// Five services; each name becomes a test name with spaces dropped, as in "lateanswers".
INSTANTIATE_TEST_SUITE_P(RpcCall, MisbehavingService,
                         ::testing::Values(Misbehaviour{"late answers", late_for_late_requests, true},
                                           Misbehaviour{"every answer twice", every_answer_twice},
                                           Misbehaviour{"answer amid strangers", answer_amid_strangers},
                                           Misbehaviour{"flooded response topic", echo, false, true},
                                           Misbehaviour{"flooded response topic and late answers",
                                                        late_for_late_requests, true, true}),
                         [](const ::testing::TestParamInfo<Misbehaviour>& info) {
                           std::string name;
                           for (const char c : info.param.name) {
                             if (std::isalnum(static_cast<unsigned char>(c))) name += c;
                           }
                           return name;
                         });

// Three clients on one topic, with three threads each making 20 calls. The echo lets every call
// check that its answer is its own.
TEST_F(RpcCall, ThreadsSharingClientsEachGetTheirOwnAnswers) {
  start(echo);
  std::vector<std::shared_ptr<RpcClient>> clients{client_};
  for (int extra = 0; extra < 2; ++extra) {
    auto client = RpcClient::create({topic_, Duration::from_secs(5), {}, 0});
    ASSERT_TRUE(client.has_value()) << client.error().text();
    ASSERT_TRUE(testing::eventually([&] { return (*client)->service_matched(); }));
    clients.push_back(*std::move(client));
  }
  {
    std::vector<std::jthread> callers;
    for (std::size_t c = 0; c < clients.size(); ++c) {
      for (int t = 0; t < 3; ++t) {
        // The thread holds the client by reference; clients outlives the inner block, where the
        // jthreads join.
        callers.emplace_back([&client = *clients[c], c, t] {
          for (int i = 0; i < 20; ++i) {
            const std::string body =
                "client-" + std::to_string(c) + "-thread-" + std::to_string(t) + "-" + std::to_string(i);
            const auto answer = client.call<RawBody>(2001, body);
            // An ASSERT here ends only this thread's lambda, not the test.
            ASSERT_TRUE(answer.has_value()) << body << ": " << answer.error().text();
            EXPECT_EQ(answer->json, body);
          }
        });
      }
    }
  }
  // All threads have joined by now, so every request has been counted: 3 × 3 × 20 = 180.
  EXPECT_EQ(responder_->received().size(), clients.size() * 3 * 20);
}

// Calls on one client run one at a time. b starts 50 ms into a's 200 ms wait, yet its request is
// written only after a's answer.
TEST_F(RpcCall, CallsFromTwoThreadsRunOneAfterTheOther) {
  start([](const RpcReqMsg&) { return std::vector<Reply>{{.delay = 200ms}}; });
  std::jthread first([&] { EXPECT_TRUE(client_->call<EmptyResponse>(TestApi::ping, "a").has_value()); });
  std::this_thread::sleep_for(50ms);
  std::jthread second([&] { EXPECT_TRUE(client_->call<EmptyResponse>(TestApi::ping, "b").has_value()); });
  first.join();
  second.join();
  const auto received = responder_->received();
  ASSERT_EQ(received.size(), 2u);
  EXPECT_EQ(received[0].request.body, "a");
  EXPECT_GE(received[1].at, responder_->answered_at(0));  // b was written after a's answer
}

TEST_F(RpcCall, StartupWaitHappensOnceBeforeTheFirstCall) {
  // The first call waits the 300 ms startup wait, and the second call must not wait again.
  start([](const RpcReqMsg&) { return std::vector<Reply>{{}}; }, Duration::from_millis(300));
  ::testing::internal::CaptureStderr();
  const auto started = Clock::now();
  ASSERT_TRUE(client_->call<EmptyResponse>(TestApi::ping, "").has_value());
  const auto first_took = Clock::now() - started;
  ASSERT_TRUE(client_->call<EmptyResponse>(TestApi::ping, "").has_value());
  const std::string log = ::testing::internal::GetCapturedStderr();
  EXPECT_GE(first_took, 300ms);
  const std::string event =
      "initial startup wait before first rpc call service_topic=\"" + topic_ + "\" startup_wait_ms=300\n";
  const auto at = log.find(event);
  ASSERT_NE(at, std::string::npos) << log;
  // Searching again from just past the first match must find no second event.
  EXPECT_EQ(log.find(event, at + 1), std::string::npos) << "waited twice:\n" << log;
}

TEST_F(RpcCall, NoAnswerTimesOutAfterTheDefaultFiveSeconds) {
  start([](const RpcReqMsg&) { return std::vector<Reply>{}; });
  const auto started = Clock::now();
  const auto result = client_->call<EmptyResponse>(TestApi::ping, "");
  ASSERT_FALSE(result.has_value());
  // The default five seconds from start is what the message reports.
  EXPECT_EQ(result.error().text(), "RPC error: RPC request timed out after 5s");
  EXPECT_GE(Clock::now() - started, 5s);
}

// A client made before anyone serves its topic: the request waits for the service's reader
// instead of being dropped by the writer, and with nobody there the call ends at its time-out.
TEST(RpcStartup, TheRequestWaitsForTheServiceWithinTheDeadline) {
  // The client exists before any service, and the responder appears 500 ms later on another
  // thread.
  const std::string topic = "rt/TestRequestWaitsForTheService";
  auto client = RpcClient::create({topic, Duration::from_secs(5), Duration{}, 0});
  ASSERT_TRUE(client.has_value()) << client.error().text();
  std::unique_ptr<ScriptedResponder> responder;
  std::jthread late_service([&] {
    std::this_thread::sleep_for(500ms);
    responder =
        std::make_unique<ScriptedResponder>(topic, [](const RpcReqMsg&) { return std::vector<Reply>{{.body = "{}"}}; });
  });
  const auto answered = (*client)->call<EmptyResponse>(TestApi::ping, "");
  // Joining first makes the responder pointer, set by the thread, readable here.
  late_service.join();
  ASSERT_TRUE(answered.has_value()) << answered.error().text();
  EXPECT_EQ(responder->received().size(), 1u);
}

TEST(RpcStartup, WithNobodyServingTheCallEndsAtItsTimeOut) {
  auto client = RpcClient::create({"rt/TestNobodyServes", Duration::from_secs(5), Duration{}, 0});
  ASSERT_TRUE(client.has_value()) << client.error().text();
  const auto started = Clock::now();
  const auto result = (*client)->call<EmptyResponse>(TestApi::ping, "");
  ASSERT_FALSE(result.has_value());
  EXPECT_EQ(result.error().text(), "RPC error: RPC request timed out after 5s");
  EXPECT_GE(Clock::now() - started, 5s);
}

// The time-out's event tells apart why no answer came; the error's text stays the same.
TEST(RpcTimeoutEvent, SaysWhyNoAnswerCame) {
  // One silent script and one that answers only with other uuids; both leave each call unanswered.
  const ScriptedResponder::Script silent = [](const RpcReqMsg&) { return std::vector<Reply>{}; };
  const ScriptedResponder::Script strangers = [](const RpcReqMsg&) {
    return std::vector<Reply>(3, Reply{.uuid = "00000000-0000-4000-8000-000000000000"});
  };
  struct Case {
    std::string name;
    int services;  // responders on the topic, each running the script
    ScriptedResponder::Script script;
    std::string fields;  // the event's fields from reason= on
  };
  // Each case gets its own topic, so counts of readers, writers and answers come only from its own
  // services.
  const std::vector<Case> cases = {
      {"Nobody", 0, silent,
       R"(reason="no service matched the request topic" request_readers=0 response_writers=0 )"
       "intermediate_answers=0 other_answers=0"},
      {"Silent", 1, silent,
       R"(reason="a service matched but sent no answer" request_readers=1 response_writers=1 )"
       "intermediate_answers=0 other_answers=0"},
      {"Strangers", 1, strangers,
       R"(reason="only answers to other requests arrived" request_readers=1 response_writers=1 )"
       "intermediate_answers=0 other_answers=3"},
      {"TwoServices", 2, silent,
       R"(reason="more than one service answers this topic" request_readers=2 response_writers=2 )"
       "intermediate_answers=0 other_answers=0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string topic = "rt/TestTimeoutWhy" + c.name;
    std::vector<std::unique_ptr<ScriptedResponder>> services;
    for (int i = 0; i < c.services; ++i) services.push_back(std::make_unique<ScriptedResponder>(topic, c.script));
    auto client = RpcClient::create({topic, Duration::from_millis(500), Duration{}, 0});
    ASSERT_TRUE(client.has_value()) << client.error().text();
    if (c.services > 0) {
      // With no service there is nothing to match, so that case calls at once.
      ASSERT_TRUE(testing::eventually([&] { return (*client)->service_matched(); }));
    }
    ::testing::internal::CaptureStderr();
    const auto result = (*client)->call<EmptyResponse>(TestApi::ping, "");
    const std::string log = ::testing::internal::GetCapturedStderr();
    ASSERT_FALSE(result.has_value());
    EXPECT_EQ(result.error().text(), "RPC error: RPC request timed out after 500ms");
    EXPECT_NE(log.find("timeout_ms=500 " + c.fields + "\n"), std::string::npos) << log;
  }
}

struct Param {
  bool writable;
  // A record that either writes its JSON or fails with a message, which record_body passes on.
  std::expected<std::string, std::string> to_json() const {
    if (!writable) return std::unexpected("key must be a string");
    return R"({"speed":1})";
  }
};

TEST_F(RpcCall, SerializedParametersBecomeTheBody) {
  start([](const RpcReqMsg&) { return std::vector<Reply>{{.body = "{}"}}; });
  // A failed to_json becomes a "Serialization error: " with its message, and no request reaches
  // the responder.
  const auto refused = record_body(Param{false});
  ASSERT_FALSE(refused.has_value());
  EXPECT_EQ(refused.error().text(), "Serialization error: key must be a string");
  EXPECT_TRUE(responder_->received().empty());

  const auto body = record_body(Param{true});
  ASSERT_TRUE(body.has_value());
  // The written text becomes the request body unchanged.
  ASSERT_TRUE(client_->call<EmptyResponse>(TestApi::ping, *body).has_value());
  ASSERT_EQ(responder_->received().size(), 1u);
  EXPECT_EQ(responder_->received()[0].request.body, R"({"speed":1})");
}

}  // namespace
}  // namespace tarsel::dds
