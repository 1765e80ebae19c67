/*
 * Checks how the simulator reads faults and limits call rates. A --fault option string or a
 * scenario JSON becomes a map from service and api id to a fault. Bad input is refused with
 * std::invalid_argument, whose message names the problem. RateWindow admits at most a given number
 * of calls within the last second.
 */
#include "faults.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace tarsel::sim {
namespace {

using nlohmann::json;

TEST(Faults, OptionAndScenarioFillEveryField) {
  // The JSON part holds colons of its own, in its keys and in "a:b", so only the service and api
  // id may be split off before it.
  const auto [key, fault] = parse_fault_option(
      R"(rt/LocoApiTopic:2017:{"status":503,"body":"a:b","delay_ms":7,"silent":true,"intermediate":2,)"
      R"("wrong_uuid_first":true,"rate_limit":4})");
  EXPECT_EQ(key, (FaultKey{"rt/LocoApiTopic", 2017}));
  // Status and body together form reply. A fault without them leaves reply empty, as the scenario
  // case below checks.
  ASSERT_TRUE(fault.reply);
  EXPECT_EQ(fault.reply->status, 503);
  EXPECT_EQ(fault.reply->body, "a:b");
  EXPECT_EQ(fault.delay_ms, 7);
  EXPECT_TRUE(fault.silent);
  EXPECT_EQ(fault.intermediate, 2);
  EXPECT_TRUE(fault.wrong_uuid_first);
  EXPECT_EQ(fault.rate_limit, 4);

  const auto faults = parse_scenario(
      json::parse(R"({"faults":[{"service":"rt/Z2CameraControl","api_id":5002,"malformed_body":true}]})"));
  ASSERT_EQ(faults.size(), 1u);
  // The map is keyed by FaultKey, so at() looks up the service and api id pair and throws, failing
  // the test, if that pair is absent.
  const auto& malformed = faults.at({"rt/Z2CameraControl", 5002});
  EXPECT_TRUE(malformed.malformed_body);
  EXPECT_FALSE(malformed.reply);
}

TEST(Faults, InvalidInputIsRefusedWithItsReason) {
  struct Case {
    const char* fault;
    const char* message;
  };
  // Each message is searched for as a substring of what(), so a case pins only the distinctive
  // part of the reason.
  for (const auto& [fault, message] : {
           Case{"rt/LocoApiTopic:2017", "--fault 'rt/LocoApiTopic:2017': not SERVICE:API_ID:JSON"},
           Case{"rt/LocoApiTopic:x:{}", "--fault 'rt/LocoApiTopic:x:{}': api id 'x' is not an integer"},
           Case{R"(rt/LocoApiTopic:1:{"intermediate":1.5})",
                "fault \"intermediate\" must be a non-negative integer, got 1.5"},
           Case{R"(rt/LocoApiTopic:1:{"status":0,"malformed_body":true})", "cannot have both"},
           Case{R"(rt/LocoApiTopic:1:[])", "a fault must be a JSON object, got []"},
       }) {
    try {
      parse_fault_option(fault);
      // Reached only if parsing did not throw at all.
      ADD_FAILURE() << fault << " was accepted";
    } catch (const std::invalid_argument& refused) {
      EXPECT_NE(std::string(refused.what()).find(message), std::string::npos) << refused.what();
    }
  }
  // The value of faults must be an array, and the same service and api id pair listed twice is
  // refused rather than one entry replacing the other.
  EXPECT_THROW(parse_scenario(json::parse(R"({"faults":{}})")), std::invalid_argument);
  EXPECT_THROW(
      parse_scenario(json::parse(
          R"({"faults":[{"service":"rt/LocoApiTopic","api_id":1},{"service":"rt/LocoApiTopic","api_id":1}]})")),
      std::invalid_argument);
}

TEST(Faults, RateWindowAdmitsTheLimitPerSecond) {
  RateWindow window;
  const auto start = Clock::now();
  EXPECT_TRUE(window.admit(start, 2));
  EXPECT_TRUE(window.admit(start + std::chrono::milliseconds(100), 2));
  // With a limit of 2, the calls at 0 ms and 100 ms fill the window. At 900 ms both are still
  // within the last second, so the call is refused.
  EXPECT_FALSE(window.admit(start + std::chrono::milliseconds(900), 2));
  // The first call has left the window; refused calls never counted.
  EXPECT_TRUE(window.admit(start + std::chrono::milliseconds(1000), 2));
  // At 1050 ms the window holds the calls at 100 ms and 1000 ms, two of two, so this one is
  // refused.
  EXPECT_FALSE(window.admit(start + std::chrono::milliseconds(1050), 2));
}

}  // namespace
}  // namespace tarsel::sim
