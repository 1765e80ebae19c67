#pragma once

#include <atomic>
#include <concepts>
#include <condition_variable>
#include <cstdint>
#include <expected>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

#include "dds/node.h"
#include "types/duration.h"
#include "types/error.h"
#include "types/expected_macros.h"

namespace tarsel::dds {

class AnswerGate;

struct RpcClientOptions {
  std::string service_topic;
  Duration default_timeout = Duration::from_secs(5);
  Duration startup_wait = Duration::from_secs(3);
  std::uint16_t domain_id = 0;
};

// An answer type reads itself from the response body's JSON text, giving the JSON reader's
// message on failure.
template <class R>
concept ResponseRecord = requires(std::string_view json) {
  { R::from_json(json) } -> std::same_as<std::expected<R, std::string>>;
};

template <class Api>
concept ApiEnumeration = std::is_enum_v<Api> && std::same_as<std::underlying_type_t<Api>, std::int32_t>;

// What a request's header carries: a service's API enumeration or a bare number.
struct ApiNumber {
  std::int32_t value;
  ApiNumber(std::int32_t number) : value(number) {}
  template <ApiEnumeration Api> ApiNumber(Api api) : value(static_cast<std::int32_t>(api)) {}
};

struct CallOptions {
  std::optional<Duration> timeout;  // the client's default_timeout when empty
};

// The answer of calls that return nothing: any JSON object or an empty array.
struct EmptyResponse {
  static std::expected<EmptyResponse, std::string> from_json(std::string_view json);
};

// The service's base name: trimmed, "Req" or "Resp" removed; blank means "rt/LocoApiTopic".
std::string base_topic_name(std::string_view service_topic);

// The status of a response header, if it holds a usable one.
std::optional<std::int32_t> parse_status_from_header(std::string_view header);

// The JSON text a body stands for: trimmed, and {} when nothing is left.
std::string_view response_json(std::string_view body);

template <ResponseRecord R> [[nodiscard]] Result<R> decode_response_body(std::string_view body) {
  auto decoded = R::from_json(response_json(body));
  if (!decoded) {
    return fail(RpcError::RequestFailed{"Failed to deserialize response body: " + decoded.error(), 0});
  }
  return *std::move(decoded);
}

// The first max_chars characters, "..." if cut, line feeds shown as \n.
std::string preview_for_log(std::string_view text, std::size_t max_chars);

// First come, first served: a ticket lock.
class FairMutex {
 public:
  void lock();
  void unlock();

 private:
  std::mutex mutex_;
  std::condition_variable turn_;
  std::uint64_t next_ticket_ = 0;
  std::uint64_t serving_ = 0;
};

// Request/response calls to one service over its Req and Resp topics. Each call blocks its
// thread until the matching final response, the time-out, or a failure. One call at a time per
// client; callers queue in arrival order.
class RpcClient {
 public:
  [[nodiscard]] static Result<std::shared_ptr<RpcClient>> create(RpcClientOptions options);
  ~RpcClient();

  // One exchange: `body` sent under the API number, the answer read as R (EmptyResponse when
  // nothing is expected back).
  template <ResponseRecord R> [[nodiscard]] Result<R> call(ApiNumber api, std::string body, CallOptions options = {}) {
    TARSEL_ASSIGN_OR_RETURN(const std::string answer, call_raw(api.value, std::move(body), options.timeout));
    return decode_response_body<R>(answer);
  }

  const DdsNode& node() const { return node_; }
  // The services' ends matched now: readers that hear this client's requests, writers it hears
  // answers from. One of each when exactly one service serves the topic.
  struct Matches {
    std::size_t request_readers = 0;
    std::size_t response_writers = 0;
  };
  Matches matches() const { return {writer_.matched_readers(), reader_.matched_writers()}; }
  // Whether a service's request reader and response writer are both matched, so a request
  // written now reaches it and its answer comes back.
  bool service_matched() const {
    const Matches now = matches();
    return now.request_readers > 0 && now.response_writers > 0;
  }
  const std::string& service_topic() const { return service_topic_; }

 private:
  RpcClient(RpcClientOptions options, std::string base, DdsNode node, std::unique_ptr<AnswerGate> gate,
            TopicWriter<RpcReqMsg> writer, TopicReader<RpcRespMsg> reader);

  // Runs one exchange; the body of a status-0 response, or the error.
  [[nodiscard]] Result<std::string> call_raw(std::int32_t api_id, std::string body, std::optional<Duration> timeout);
  void wait_for_startup();
  // What reached a call besides its final answer, for the time-out's event.
  struct Arrivals {
    std::uint32_t intermediate = 0;  // status -1
    std::uint32_t stale = 0;         // a previous call's, still waiting in the reader
  };
  // The time-out's event, with what tells its causes apart, and error.
  [[nodiscard]] Result<std::string> timed_out(std::int32_t api_id, const std::string& request_id, Duration timeout,
                                              const Arrivals& arrived) const;

  DdsNode node_;
  std::unique_ptr<AnswerGate> gate_;  // outlives the reader it filters for
  TopicWriter<RpcReqMsg> writer_;
  TopicReader<RpcRespMsg> reader_;
  std::string service_topic_;
  Duration default_timeout_;
  Duration startup_wait_;
  FairMutex call_mutex_;
  std::atomic<bool> startup_done_{false};
};

}  // namespace tarsel::dds
