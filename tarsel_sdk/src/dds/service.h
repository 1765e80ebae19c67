#pragma once

#include <memory>
#include <optional>
#include <string_view>

#include "dds/messages.h"
#include "dds/node.h"
#include "types/duration.h"
#include "types/error.h"

namespace tarsel::dds {

// The service side of RpcClient: reads a service's requests and writes its responses, with the
// same topics and QoS. What the simulator and the test responders are built on.
class RpcService {
 public:
  [[nodiscard]] static Result<std::unique_ptr<RpcService>> create(const DdsNode& node, std::string_view service_topic);

  // The next request, waiting at most `timeout`; `sender`, when given, is set to the
  // participant that wrote it.
  std::optional<RpcReqMsg> next_request(Duration timeout, ParticipantKey* sender = nullptr);
  [[nodiscard]] Result<void> respond(const RpcRespMsg& response);

  const std::string& base_topic() const { return base_; }
  // Whether a client's request writer and response reader are both matched.
  bool client_matched() const { return requests_.matched_writers() > 0 && responses_.matched_readers() > 0; }

 private:
  RpcService(std::string base, TopicReader<RpcReqMsg> requests, TopicWriter<RpcRespMsg> responses);

  std::string base_;
  TopicReader<RpcReqMsg> requests_;
  TopicWriter<RpcRespMsg> responses_;
};

}  // namespace tarsel::dds
