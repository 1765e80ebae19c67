/*
 * Test services that each run on a DDS participant of their own. ScriptedResponder takes each
 * request from an RpcService, records it with its arrival time, writes the replies its script
 * returns in order, and then records when it finished. ResponseFlood writes bursts of responses
 * with made-up uuids straight onto a service's response topic. Each constructor starts its worker
 * thread only after the node and endpoint exist, and each destructor stops and joins that thread
 * first.
 */
#include "scripted_responder.h"

#include <stdexcept>

#include "dds/rpc.h"
#include "dds/topics.h"

namespace tarsel::testing {

namespace {
dds::DdsNode make_node() {
  auto node = dds::DdsNode::create(0);
  if (!node) throw std::runtime_error(node.error().text());
  return *std::move(node);
}

dds::TopicWriter<dds::RpcRespMsg> open_response_writer(const dds::DdsNode& node, std::string_view service_topic) {
  const auto topic = dds::response_topic(dds::base_topic_name(service_topic));
  auto writer = dds::TopicWriter<dds::RpcRespMsg>::open(node, topic, topic.qos);
  if (!writer) throw std::runtime_error(writer.error().text());
  return *std::move(writer);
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
  // The loop checks stop_ only between 50 ms waits and after all replies are written, so
  // destruction can wait out every pending reply delay.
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
    // An empty reply list leaves the request unanswered but still appends a time, so answered_
    // index i always matches received_ index i.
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

ResponseFlood::ResponseFlood(std::string_view service_topic, int per_millisecond)
    : per_millisecond_(per_millisecond), node_(make_node()), writer_(open_response_writer(node_, service_topic)) {
  thread_ = std::jthread([this](std::stop_token stop) { flood(stop); });
}

ResponseFlood::~ResponseFlood() {
  thread_.request_stop();
  thread_.join();
}

void ResponseFlood::flood(std::stop_token stop) {
  dds::RpcRespMsg response{"", R"({"status":0})", R"("flood")"};
  auto next_burst = std::chrono::steady_clock::now();
  std::uint64_t n = 0;
  while (!stop.stop_requested()) {
    for (int i = 0; i < per_millisecond_; ++i, ++n) {
      // The last group is 100000000000 + n, twelve digits up to n = 899999999999; n = 0 gives
      // "00000000-0000-4000-8000-100000000000".
      response.uuid = "00000000-0000-4000-8000-" + std::to_string(100000000000 + n);
      (void)writer_.write(response);
    }
    // Counts every write issued, failed ones included, updated once per burst.
    written_ = n;
    // Advancing by a fixed step rather than from now makes sleep_until return at once after a late
    // burst, so the flood catches up to its average rate.
    next_burst += std::chrono::milliseconds(1);
    std::this_thread::sleep_until(next_burst);
  }
}

}  // namespace tarsel::testing
