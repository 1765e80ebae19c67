// Feeds the simulated robot a sequence of requests built from the input, one robot per input so
// the later requests meet the state the earlier ones left. Whatever arrives, the robot answers:
// 0 with a JSON body, or a refusal (400/409) with a message; a 500 means the model threw on
// input it should have refused.
#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include <fuzzer/FuzzedDataProvider.h>
#include <nlohmann/json.hpp>

#include "dds/topics.h"
#include "robot.h"

namespace {

namespace st = tarsel::dds::service_topic;
using tarsel::sim::Clock;
using tarsel::sim::Reply;

// The last one is served by nobody: the robot must refuse it, not guess.
constexpr std::array<std::string_view, 7> topics = {st::loco,          st::ai,        st::lui,         st::vision,
                                                    st::light_control, st::z2_camera, "rt/NoSuchTopic"};

[[noreturn]] void fail(std::string_view why, const Reply& reply) {
  std::fprintf(stderr, "%.*s: status %d, body %s\n", static_cast<int>(why.size()), why.data(), reply.status,
               reply.body.c_str());
  std::abort();
}

void check(const Reply& reply) {
  switch (reply.status) {
    case 0:
      if (!nlohmann::json::accept(reply.body)) fail("success body is not JSON", reply);
      return;
    case 400:
    case 409:
      if (reply.body.empty()) fail("refusal without a message", reply);
      return;
  }
  fail("unexpected status", reply);
}

// Mostly well-formed headers, so the fuzzer spends its time in the services' bodies.
std::string header_from(FuzzedDataProvider& input) {
  if (input.ConsumeBool()) return input.ConsumeRandomLengthString(64);
  return R"({"api_id":)" + std::to_string(input.ConsumeIntegral<std::int32_t>()) + "}";
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider input(data, size);
  tarsel::sim::Robot robot;
  auto now = Clock::time_point{} + std::chrono::hours(1);
  while (input.remaining_bytes() > 0) {
    const auto topic = topics[input.ConsumeIntegralInRange<std::size_t>(0, topics.size() - 1)];
    now += std::chrono::milliseconds(input.ConsumeIntegralInRange(0, 5000));
    const auto header = header_from(input);
    const auto body = input.ConsumeRandomLengthString(512);
    check(robot.handle(topic, header, body, now));
  }
  return 0;
}
