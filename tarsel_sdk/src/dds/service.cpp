#include "dds/service.h"

#include <chrono>

#include "dds/rpc.h"
#include "types/expected_macros.h"

namespace tarsel::dds {

Result<std::unique_ptr<RpcService>> RpcService::create(const DdsNode& node, std::string_view service_topic) {
  std::string base = base_topic_name(service_topic);
  TARSEL_ASSIGN_OR_RETURN(auto requests, TopicReader::open(node, request_topic(base)));
  const auto response = response_topic(base);
  TARSEL_ASSIGN_OR_RETURN(auto responses, TopicWriter::open(node, response, response.qos));
  return std::unique_ptr<RpcService>(new RpcService(std::move(base), std::move(requests), std::move(responses)));
}

RpcService::RpcService(std::string base, std::unique_ptr<TopicReader> requests, std::unique_ptr<TopicWriter> responses)
    : base_(std::move(base)), requests_(std::move(requests)), responses_(std::move(responses)) {}

std::optional<RpcReqMsg> RpcService::next_request(Duration timeout) {
  using Clock = std::chrono::steady_clock;
  RpcReqMsg request;
  const auto taken =
      requests_->take_next(&request, Clock::now() + std::chrono::duration_cast<Clock::duration>(timeout.as_chrono()));
  if (taken && *taken) return request;
  return std::nullopt;
}

Result<void> RpcService::respond(const RpcRespMsg& response) {
  if (responses_->write(&response)) return {};
  return fail(DdsError::PublishFailed{"Fast DDS refused the sample on topic '" + responses_->topic_name() + "'"});
}

}  // namespace tarsel::dds
