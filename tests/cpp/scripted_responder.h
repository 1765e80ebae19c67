#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <expected>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "dds/node.h"
#include "dds/service.h"
#include "types/duration.h"
#include "types/error.h"

namespace tarsel::testing {

// Polls `done` until it holds or ten seconds pass; its last answer. For waiting on discovery.
template <class Done> bool eventually(Done done) {
  const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!done() && std::chrono::steady_clock::now() < give_up) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return done();
}

// A service client of any kind on `topic`: 5 s time-out, no start-up wait. Null (and a
// failed expectation) if it cannot be created.
template <class Client> std::shared_ptr<Client> client_on(const std::string& topic) {
  auto client = Client::with_options({topic, Duration::from_secs(5), Duration{}, 0});
  EXPECT_TRUE(client.has_value()) << client.error().text();
  return client ? *std::move(client) : nullptr;
}

// An answer's body kept as text, so a test sees which answer a call got.
struct RawBody {
  std::string json;
  static std::expected<RawBody, std::string> from_json(std::string_view text) { return RawBody{std::string(text)}; }
};

// A call's outcome without its value, so rows of one table can mix operations.
template <class R> [[nodiscard]] Result<void> outcome(const Result<R>& answer) {
  if (!answer) return fail(answer.error());
  return {};
}

// Success when the answer decoded to `expected` (a different answer fails the test).
template <class R> [[nodiscard]] Result<void> answered(const Result<R>& answer, const R& expected) {
  if (answer) {
    EXPECT_TRUE(*answer == expected);
  }
  return outcome(answer);
}

// One response the responder writes for a request.
struct Reply {
  std::string header = R"({"status":0})";
  std::string body;
  std::chrono::milliseconds delay{0};  // before writing
  std::optional<std::string> uuid;     // another request's id instead of the request's own
};

struct Received {
  dds::RpcReqMsg request;
  std::chrono::steady_clock::time_point at;
};

// A service on its own participant that answers each request as the test's script says
// (status, body, delay, wrong uuid, nothing at all), and records what it received.
class ScriptedResponder {
 public:
  using Script = std::function<std::vector<Reply>(const dds::RpcReqMsg&)>;

  ScriptedResponder(std::string_view service_topic, Script script);
  ~ScriptedResponder();

  std::vector<Received> received() const;
  // When the last reply to request `index` was written.
  std::chrono::steady_clock::time_point answered_at(std::size_t index) const;

 private:
  void serve();

  Script script_;
  dds::DdsNode node_;
  std::unique_ptr<dds::RpcService> service_;
  mutable std::mutex mutex_;
  std::vector<Received> received_;
  std::vector<std::chrono::steady_clock::time_point> answered_;
  std::atomic<bool> stop_{false};
  std::jthread thread_;
};

// Another service's traffic on a response topic: answers for uuids no client asked for, in a
// burst of per_millisecond answers every millisecond, from a participant of its own until it
// is destroyed.
class ResponseFlood {
 public:
  ResponseFlood(std::string_view service_topic, int per_millisecond);
  ~ResponseFlood();

  // Whether a client's response reader receives the flood.
  bool reaches_client() const { return writer_.matched_readers() > 0; }
  std::uint64_t written() const { return written_; }

 private:
  void flood(std::stop_token stop);

  int per_millisecond_;
  dds::DdsNode node_;
  dds::TopicWriter<dds::RpcRespMsg> writer_;
  std::atomic<std::uint64_t> written_{0};
  std::jthread thread_;
};

}  // namespace tarsel::testing
