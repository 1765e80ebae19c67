#include "scripted_responder.h"

#include <stdexcept>

namespace tarsel::testing {

namespace {
dds::DdsNode make_node() {
  auto node = dds::DdsNode::create(0);
  if (!node) throw std::runtime_error(node.error().text());
  return *std::move(node);
}
}  // namespace

ScriptedResponder::ScriptedResponder(std::string_view service_topic, Script script)
    : script_(std::move(script)), node_(make_node()) {
  auto service = dds::RpcService::create(node_, service_topic);
  if (!service) throw std::runtime_error(service.error().text());
  service_ = std::move(*service);
  thread_ = std::jthread([this] { serve(); });
}

ScriptedResponder::~ScriptedResponder() {
  stop_ = true;
  thread_.join();
}

void ScriptedResponder::serve() {
  while (!stop_) {
    auto request = service_->next_request(Duration::from_millis(50));
    if (!request) continue;
    {
      std::lock_guard guard(mutex_);
      received_.push_back({*request, std::chrono::steady_clock::now()});
    }
    for (const Reply& reply : script_(*request)) {
      std::this_thread::sleep_for(reply.delay);
      (void)service_->respond({reply.uuid.value_or(request->uuid), reply.header, reply.body});
    }
    std::lock_guard guard(mutex_);
    answered_.push_back(std::chrono::steady_clock::now());
  }
}

std::vector<Received> ScriptedResponder::received() const {
  std::lock_guard guard(mutex_);
  return received_;
}

std::chrono::steady_clock::time_point ScriptedResponder::answered_at(std::size_t index) const {
  std::lock_guard guard(mutex_);
  return answered_.at(index);
}

}  // namespace tarsel::testing
