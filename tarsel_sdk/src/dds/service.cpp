#include "dds/service.h"

#include <chrono>

#include "dds/rpc.h"
#include "types/expected_macros.h"

namespace tarsel::dds {
namespace {

// Requests the service keeps before it takes them, in place of the topic's 10 (history is not
// matched, so clients still speak the topic's QoS). The topic has no key, so every client's
// requests share one history: a writer whose samples wait behind a gap (a datagram the socket
// dropped in a flood) filled all 10 places, and after that no client's request was delivered
// until that writer's participant was dropped, up to 20 s after it died. At most this many
// requests of the largest size are held in memory.
constexpr std::int32_t request_backlog = 1000;

}  // namespace

Result<std::unique_ptr<RpcService>> RpcService::create(const DdsNode& node, std::string_view service_topic) {
  std::string base = base_topic_name(service_topic);
  auto request_spec = request_topic(base);
  request_spec.qos.history->depth = request_backlog;
  eprosima::fastdds::dds::ResourceLimitsQosPolicy limits;
  limits.max_samples = limits.max_samples_per_instance = request_backlog;
  limits.max_instances = 1;
  limits.allocated_samples = 100;
  request_spec.qos.resource_limits = limits;
  TARSEL_ASSIGN_OR_RETURN(auto requests, TopicReader<RpcReqMsg>::open(node, request_spec));
  const auto response = response_topic(base);
  TARSEL_ASSIGN_OR_RETURN(auto responses, TopicWriter<RpcRespMsg>::open(node, response, response.qos));
  return std::unique_ptr<RpcService>(new RpcService(std::move(base), std::move(requests), std::move(responses)));
}

RpcService::RpcService(std::string base, TopicReader<RpcReqMsg> requests, TopicWriter<RpcRespMsg> responses)
    : base_(std::move(base)), requests_(std::move(requests)), responses_(std::move(responses)) {}

std::optional<RpcReqMsg> RpcService::next_request(Duration timeout, ParticipantKey* sender) {
  using Clock = std::chrono::steady_clock;
  RpcReqMsg request;
  const auto taken = requests_.take_next(
      request, Clock::now() + std::chrono::duration_cast<Clock::duration>(timeout.as_chrono()), sender);
  if (taken && *taken) return request;
  return std::nullopt;
}

Result<void> RpcService::respond(const RpcRespMsg& response) { return responses_.publish(response); }

}  // namespace tarsel::dds
