/*
 * Sends one request at a time to an RPC service over its Req and Resp topics and turns the
 * matching answer into a body or a typed error. A call waits for the startup delay once, queues on
 * a ticket lock, draws a random request id, opens the answer gate for that id, waits for a matched
 * service reader, writes, then takes answers until the deadline. Stale answers and status -1
 * answers are counted and skipped, and the counts feed the time-out's stated reason. The helpers
 * also parse header status, trim bodies and shorten log text.
 */
#include "dds/rpc.h"

#include <sys/random.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <random>
#include <span>
#include <thread>
#include <utility>

#include "dds/answer_gate.h"
#include "diag/log.h"
#include "types/json_reader.h"
#include "types/text.h"

namespace tarsel::dds {
namespace {

using Clock = std::chrono::steady_clock;
using diag::Level;

diag::Target rpc_log{"tarsel_sdk::rpc"};

constexpr std::size_t header_preview_chars = 200;
constexpr std::size_t body_preview_chars = 300;

// Fills every byte from the kernel, retrying when a signal interrupts the call; on any other
// failure the bytes still unfilled come from std::random_device instead.
void fill_random(std::span<unsigned char> bytes) {
  while (!bytes.empty()) {
    const ssize_t got = getrandom(bytes.data(), bytes.size(), 0);
    if (got > 0) {
      bytes = bytes.subspan(static_cast<std::size_t>(got));
    } else if (errno != EINTR) {
      std::random_device device;
      for (unsigned char& byte : bytes) byte = static_cast<unsigned char>(device());
      return;
    }
  }
}

// A random version-4 UUID, lower-case. Straight from the kernel: libuuid re-seeds on every
// call and costs several times more per request.
std::string new_request_id() {
  std::array<unsigned char, 16> bytes;
  fill_random(bytes);
  bytes[6] = static_cast<unsigned char>((bytes[6] & 0x0F) | 0x40);  // version 4
  bytes[8] = static_cast<unsigned char>((bytes[8] & 0x3F) | 0x80);  // RFC 4122 variant
  constexpr char digits[] = "0123456789abcdef";
  std::string text;
  text.reserve(36);
  // Dashes go before bytes 4, 6, 8 and 10, giving the 8-4-4-4-12 layout of 36 characters reserved
  // above.
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (i == 4 || i == 6 || i == 8 || i == 10) text += '-';
    text += digits[bytes[i] >> 4];
    text += digits[bytes[i] & 0x0F];
  }
  return text;
}

// For api_id 7 this yields {"api_id":7}.
std::string request_header(std::int32_t api_id) { return "{\"api_id\":" + std::to_string(api_id) + "}"; }

// Saturates rather than overflowing: a timeout too large to add to now gives the latest
// representable time point.
Clock::time_point deadline_after(Duration timeout) {
  const Clock::time_point now = Clock::now();
  const auto span = timeout.as_chrono();
  if (span >= Clock::time_point::max() - now) return Clock::time_point::max();
  return now + std::chrono::duration_cast<Clock::duration>(span);
}

// Accepts an optional sign and decimal digits only, so "+42" gives 42 and "-1" gives -1, while "",
// "4 2" and "0x10" give nothing.
std::optional<std::int32_t> parse_status_text(std::string_view text) {
  std::string_view digits = text;
  if (digits.starts_with('+') || digits.starts_with('-')) digits.remove_prefix(1);
  if (digits.empty() || !std::ranges::all_of(digits, [](char c) { return c >= '0' && c <= '9'; })) {
    return std::nullopt;
  }
  // from_chars rejects a leading '+' but takes '-', so only the plus is stripped; a value beyond
  // int32, such as "99999999999", fails with out of range and gives nothing.
  if (text.starts_with('+')) text.remove_prefix(1);
  std::int32_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// A JSON number outside the int32 range gives no status rather than a truncated one.
template <class N> std::optional<std::int32_t> narrow_status(N number) {
  if (!std::in_range<std::int32_t>(number)) return std::nullopt;
  return static_cast<std::int32_t>(number);
}

// A failure status's message: the body, unless it is blank; then the header.
std::string failure_message(const RpcRespMsg& response) {
  // The header is used only when trimming succeeds and leaves nothing; if trimming yields no
  // value, the body is kept as it is.
  const auto trimmed = text::trim_white_space(response.body);
  return trimmed && trimmed->empty() ? response.header : response.body;
}

// Status 0 is success and hands back the body; 100 becomes a time-out with a zero duration; any
// code not listed becomes RequestFailed carrying the code itself.
[[nodiscard]] Result<std::string> outcome_of(std::int32_t status, RpcRespMsg response) {
  switch (status) {
    case 0: return std::move(response.body);
    case 100: return fail(RpcError::Timeout{Duration{}});
    case 400: return fail(RpcError::BadRequest{failure_message(response)});
    case 409: return fail(RpcError::StateConflict{failure_message(response)});
    case 429: return fail(RpcError::TooFrequent{failure_message(response)});
    case 500: return fail(RpcError::InternalServerError{failure_message(response)});
    case 501: return fail(RpcError::ServerRefused{failure_message(response)});
    case 502: return fail(RpcError::StateTransitionFailed{failure_message(response)});
    default: return fail(RpcError::RequestFailed{failure_message(response), status});
  }
}

// Answers a call still reads once its deadline has passed: those already waiting, at most as
// many as the reader keeps. Past that the call ends, however fast answers keep coming.
constexpr std::size_t late_takes = 10;

// Holds the lock for one call, releasing it on every path out.
class CallLock {
 public:
  // Blocks in the FairMutex, so the constructor returns only once this caller's ticket is being
  // served.
  explicit CallLock(FairMutex& mutex) : mutex_(mutex) { mutex_.lock(); }
  ~CallLock() { mutex_.unlock(); }
  CallLock(const CallLock&) = delete;
  CallLock& operator=(const CallLock&) = delete;

 private:
  FairMutex& mutex_;
};

// Opens the gate for one request's answers, closing it on every path out of the call.
class GateOpening {
 public:
  // Declared after the CallLock in call_raw, so it is destroyed first: the gate is closed before
  // the next queued call can take the lock and open it again.
  GateOpening(AnswerGate& gate, std::int32_t api_id, std::string_view uuid) : gate_(gate) { gate_.open(api_id, uuid); }
  ~GateOpening() { gate_.close(); }
  GateOpening(const GateOpening&) = delete;
  GateOpening& operator=(const GateOpening&) = delete;

 private:
  AnswerGate& gate_;
};

// Why a call heard no final answer, from what its endpoints and the gate saw.
std::string_view timeout_reason(std::size_t request_readers, std::size_t response_writers,
                                std::uint32_t intermediate_answers, std::uint32_t other_answers) {
  // Checked in this order, so a missing request reader is reported even when answers of other
  // kinds also arrived.
  if (request_readers == 0) return "no service matched the request topic";
  if (response_writers > 1) return "more than one service answers this topic";
  if (intermediate_answers > 0) return "only intermediate answers arrived";
  if (other_answers > 0) return "only answers to other requests arrived";
  return "a service matched but sent no answer";
}

}  // namespace

// Only a JSON object or an empty array is accepted; a non-empty array reports its length and any
// other top-level kind reports its type.
std::expected<EmptyResponse, std::string> EmptyResponse::from_json(std::string_view text) {
  // Any size of answer is read without building it: only the top-level kind matters.
  auto outline = json::outline(text);
  if (!outline) return std::unexpected(std::move(outline).error());
  if (outline->top.get<json::Value::Object>()) return EmptyResponse{};
  if (outline->top.get<json::Value::Array>()) {
    if (outline->length == 0) return EmptyResponse{};
    return std::unexpected(json::invalid_length(outline->length, "struct EmptyResponse with 0 elements"));
  }
  return std::unexpected(json::invalid_type(outline->top, "struct EmptyResponse"));
}

std::string base_topic_name(std::string_view service_topic) {
  // When trimming yields no value, the untrimmed text is used; a name left blank falls back to the
  // loco service topic.
  std::string_view name = text::trim_white_space(service_topic).value_or(service_topic);
  if (name.empty()) return std::string(service_topic::loco);
  // "rt/LocoApiTopicReq" and "rt/LocoApiTopicResp" both give "rt/LocoApiTopic"; a name that is
  // exactly "Resp" is kept whole because of the length check.
  if (name.ends_with("Req")) {
    name.remove_suffix(3);
  } else if (name.size() > 4 && name.ends_with("Resp")) {
    name.remove_suffix(4);
  }
  return std::string(name);
}

std::optional<std::int32_t> parse_status_from_header(std::string_view header) {
  const auto trimmed = text::trim_white_space(header);
  const auto outline = json::outline(trimmed.value_or(header), "status");
  // Gives nothing unless the header is a JSON object with a "status" member; that member may be a
  // string or an integer, and any other kind gives nothing.
  if (!outline || !outline->top.get<json::Value::Object>() || !outline->member) return std::nullopt;
  const json::Value& status = *outline->member;
  if (const auto* text = status.get<std::string>()) return parse_status_text(*text);
  if (const auto* number = status.get<std::int64_t>()) return narrow_status(*number);
  if (const auto* number = status.get<std::uint64_t>()) return narrow_status(*number);
  return std::nullopt;
}

std::string_view response_json(std::string_view body) {
  const std::string_view trimmed = text::trim_white_space(body).value_or(body);
  // A blank body becomes "{}", so EmptyResponse::from_json accepts an answer that carries no body.
  return trimmed.empty() ? std::string_view("{}") : trimmed;
}

std::string preview_for_log(std::string_view text, std::size_t max_chars) {
  std::size_t end = 0;
  std::size_t chars = 0;
  // Counts characters, not bytes: a UTF-8 character starts at every byte that is not 10xxxxxx.
  while (end < text.size() && chars < max_chars) {
    // The outer step takes one byte, then the inner loop swallows that character's continuation
    // bytes: with max_chars 2, "héllo" keeps "hé", which is three bytes, and gets "...".
    ++end;
    while (end < text.size() && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) ++end;
    ++chars;
  }
  std::string preview;
  for (char c : text.substr(0, end)) {
    if (c == '\n')
      preview += "\\n";
    else
      preview += c;
  }
  if (end < text.size()) preview += "...";
  return preview;
}

void FairMutex::lock() {
  std::unique_lock guard(mutex_);
  // Tickets are handed out under the inner mutex, so callers are served strictly in the order they
  // reached this line.
  const std::uint64_t ticket = next_ticket_++;
  turn_.wait(guard, [&] { return serving_ == ticket; });
}

void FairMutex::unlock() {
  {
    std::lock_guard guard(mutex_);
    ++serving_;
  }
  // Every waiter wakes, and only the one whose ticket now equals serving_ leaves its wait.
  turn_.notify_all();
}

Result<std::shared_ptr<RpcClient>> RpcClient::create(RpcClientOptions options) {
  // The node is built first because the writer and the reader are opened on it; any failure
  // returns early with that step's error.
  TARSEL_ASSIGN_OR_RETURN(DdsNode node, DdsNode::create(options.domain_id));
  std::string base = base_topic_name(options.service_topic);
  const auto request = request_topic(base);
  // The request writer: the topic's reliability, KEEP_LAST 10, nothing else.
  const TopicQos writer_qos{request.qos.reliability, request.qos.history, std::nullopt};
  TARSEL_ASSIGN_OR_RETURN(auto writer, TopicWriter<RpcReqMsg>::open(node, request, writer_qos));
  // The gate is heap-held so its address stays fixed when the client takes ownership; the gated
  // reader keeps filtering through that address.
  auto gate = std::make_unique<AnswerGate>(base);
  TARSEL_ASSIGN_OR_RETURN(auto reader, TopicReader<RpcRespMsg>::open_gated(node, response_topic(base), *gate));
  return std::shared_ptr<RpcClient>(new RpcClient(std::move(options), std::move(base), std::move(node), std::move(gate),
                                                  std::move(writer), std::move(reader)));
}

RpcClient::RpcClient(RpcClientOptions options, std::string base, DdsNode node, std::unique_ptr<AnswerGate> gate,
                     TopicWriter<RpcReqMsg> writer, TopicReader<RpcRespMsg> reader)
    : node_(std::move(node)),
      gate_(std::move(gate)),
      writer_(std::move(writer)),
      reader_(std::move(reader)),
      service_topic_(std::move(base)),
      default_timeout_(options.default_timeout),
      startup_wait_(options.startup_wait) {}

// Defined here, where AnswerGate is complete, because the unique_ptr deleter needs the full type.
RpcClient::~RpcClient() = default;

void RpcClient::wait_for_startup() {
  // The exchange makes only the first call ever sleep; a zero startup wait skips the sleep
  // entirely.
  if (startup_wait_.is_zero() || startup_done_.exchange(true, std::memory_order_acq_rel)) return;
  diag::event(rpc_log, Level::debug, "initial startup wait before first rpc call",
              {{"service_topic", service_topic_}, {"startup_wait_ms", startup_wait_.as_millis()}});
  std::this_thread::sleep_for(startup_wait_.as_chrono());
}

Result<std::string> RpcClient::timed_out(std::int32_t api_id, const std::string& request_id, Duration timeout,
                                         const Arrivals& arrived) const {
  const auto [request_readers, response_writers] = matches();
  // Adds the gate's count of answers for other requests to the stale ones this call took itself.
  const std::uint32_t other_answers = gate_->others() + arrived.stale;
  diag::event(rpc_log, Level::warn, "rpc timeout",
              {{"service_topic", service_topic_},
               {"api_id", std::int64_t{api_id}},
               {"request_uuid", request_id},
               {"timeout_ms", timeout.as_millis()},
               {"reason", timeout_reason(request_readers, response_writers, arrived.intermediate, other_answers)},
               {"request_readers", std::int64_t(request_readers)},
               {"response_writers", std::int64_t(response_writers)},
               {"intermediate_answers", std::int64_t{arrived.intermediate}},
               {"other_answers", std::int64_t{other_answers}}});
  return fail(RpcError::Timeout{timeout});
}

// Takes the startup wait before the lock, so the first call's sleep does not count against any
// call's deadline.
Result<std::string> RpcClient::call_raw(std::int32_t api_id, std::string body, std::optional<Duration> timeout) {
  wait_for_startup();
  CallLock lock(call_mutex_);

  const std::string request_id = new_request_id();
  RpcReqMsg request{request_id, request_header(api_id), std::move(body)};
  if (diag::enabled(rpc_log, Level::debug)) {
    diag::event(rpc_log, Level::debug, "send rpc request",
                {{"service_topic", service_topic_},
                 {"api_id", std::int64_t{api_id}},
                 {"request_uuid", request_id},
                 {"header", preview_for_log(request.header, header_preview_chars)},
                 {"body", preview_for_log(request.body, body_preview_chars)}});
  }
  // The deadline is fixed before the reader wait, so waiting for a match uses up part of the same
  // timeout.
  const Duration in_force = timeout.value_or(default_timeout_);
  const Clock::time_point deadline = deadline_after(in_force);
  const GateOpening opening(*gate_, api_id, request_id);
  // Written before the service's reader is matched, the request would be dropped by the
  // volatile writer, and the call would wait for the answer to a request nobody received.
  Arrivals arrived;
  // With no reader matched by the deadline, the arrivals are still empty, so the reason depends on
  // the match counts alone.
  if (!writer_.wait_for_reader(deadline)) return timed_out(api_id, request_id, in_force, arrived);
  if (!writer_.write(request)) {
    return fail(RpcError::BadRequest{"Failed to send request: Fast DDS refused the sample on topic '" +
                                     writer_.topic_name() + "'"});
  }

  RpcRespMsg response;
  std::size_t taken_late = 0;
  while (true) {
    // Past the deadline each turn adds one to taken_late; takes 1 to 10 still go ahead, and the
    // 11th turn sets overdue, so at most ten late answers are read.
    const bool overdue = Clock::now() >= deadline && ++taken_late > late_takes;
    const auto taken = overdue ? std::expected<bool, std::string>(false) : reader_.take_next(response, deadline);
    if (!taken) {
      diag::event(rpc_log, Level::warn, "rpc receive error",
                  {{"service_topic", service_topic_},
                   {"api_id", std::int64_t{api_id}},
                   {"request_uuid", request_id},
                   {"error", taken.error()}});
      return fail(DdsError::ReceiveFailed{taken.error()});
    }
    // A false take means no answer came before the deadline, or the late allowance ran out.
    if (!*taken) return timed_out(api_id, request_id, in_force, arrived);
    // The gate passes this request's answers only, but one that came twice for the previous
    // call may still be waiting.
    if (response.uuid != request_id) {
      ++arrived.stale;
      diag::event(rpc_log, Level::debug, "ignoring response for a different request uuid",
                  {{"service_topic", service_topic_},
                   {"api_id", std::int64_t{api_id}},
                   {"request_uuid", request_id},
                   {"response_uuid", response.uuid}});
      continue;
    }
    // A header without a usable status counts as status 0, so such an answer is treated as
    // success.
    const std::int32_t status = parse_status_from_header(response.header).value_or(0);
    if (diag::enabled(rpc_log, Level::debug)) {
      diag::event(rpc_log, Level::debug, "recv rpc response",
                  {{"service_topic", service_topic_},
                   {"api_id", std::int64_t{api_id}},
                   {"request_uuid", request_id},
                   {"response_uuid", response.uuid},
                   {"status_code", std::int64_t{status}},
                   {"header", preview_for_log(response.header, header_preview_chars)},
                   {"body", preview_for_log(response.body, body_preview_chars)}});
    }
    // Status -1 marks an intermediate answer; the loop keeps waiting for the final one under the
    // same deadline.
    if (status == -1) {
      ++arrived.intermediate;
      diag::event(rpc_log, Level::debug, "ignoring intermediate status=-1",
                  {{"service_topic", service_topic_}, {"api_id", std::int64_t{api_id}}, {"request_uuid", request_id}});
      continue;
    }
    return outcome_of(status, std::move(response));
  }
}

}  // namespace tarsel::dds
