// Answers every request at once with {"status":0} and a small JSON body, echoing its uuid.
//   rpc_responder raw RAW_TOPIC              plain Fast DDS reader and writer
//   rpc_responder sdk SDK_TOPIC              RpcService
//   rpc_responder both RAW_TOPIC SDK_TOPIC   both, on one participant, a thread each
//   rpc_responder loco RAW_TOPIC             both, the RpcService on rt/LocoApiTopic answering
//                                            get_mode (api 2017) with {"mode":2} and any other
//                                            api with status 1; the raw side gives {"mode":2} too
//   rpc_responder defaults SERVICE_TOPIC     plain Fast DDS reader and writer on a participant
//                                            with Fast DDS's default QoS, answering every request
//                                            with {"mode":2}
//   rpc_responder flood SERVICE_TOPIC [N]    writes answers for uuids no client sent to the
//                                            service's response topic, N per second (default:
//                                            back to back); prints how many it wrote when stopped
// Prints "ready" once its endpoints exist; runs until SIGTERM or SIGINT.

#include <algorithm>
#include <atomic>
#include <csignal>
#include <cstdio>
#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <thread>

#include <fastdds/dds/domain/DomainParticipantFactory.hpp>
#include <fastdds/dds/domain/qos/DomainParticipantQos.hpp>

#include "bench_util.h"
#include "dds/service.h"
#include "raw_dds.h"

namespace tarsel::bench {
namespace {

std::atomic<bool> stop{false};
void on_signal(int) { stop.store(true); }

// Short waits so a signal is noticed promptly.
constexpr auto poll_period = std::chrono::milliseconds(100);

// What get_mode expects: the raw side answers with it as well, so both carry the same bytes.
constexpr std::string_view get_mode_header = R"({"api_id":2017})";
constexpr std::string_view get_mode_body = R"({"mode":2})";

void serve_raw(const RawReader& requests, const RawWriter& responses, std::string_view body) {
  dds::RpcReqMsg request;
  dds::RpcRespMsg response{"", std::string(response_header), std::string(body)};
  while (!stop) {
    if (!requests.take(&request, Clock::now() + poll_period)) continue;
    response.uuid = request.uuid;
    responses.writer->write(&response);
  }
}

std::unique_ptr<dds::RpcService> open_service(const dds::DdsNode& node, const std::string& base) {
  auto service = dds::RpcService::create(node, base);
  if (!service) throw std::runtime_error(service.error().text());
  return *std::move(service);
}

void serve_sdk(dds::RpcService& service, std::string_view body) {
  const auto period = Duration::from_millis(poll_period.count());
  dds::RpcRespMsg response{"", std::string(response_header), std::string(body)};
  while (!stop) {
    auto request = service.next_request(period);
    if (!request) continue;
    response.uuid = std::move(request->uuid);
    // A refused answer shows as the client's time-out, which the bench reports.
    (void)service.respond(response);
  }
}

// An exact match on the header the SDK writes: cheap, so the Python round trip pays no JSON
// parsing here that the floor does not.
void serve_loco(dds::RpcService& service) {
  const auto period = Duration::from_millis(poll_period.count());
  dds::RpcRespMsg answer{"", std::string(response_header), std::string(get_mode_body)};
  dds::RpcRespMsg refusal{"", R"({"status":1})", "bench responder answers get_mode only"};
  while (!stop) {
    auto request = service.next_request(period);
    if (!request) continue;
    dds::RpcRespMsg& response = request->header == get_mode_header ? answer : refusal;
    response.uuid = std::move(request->uuid);
    (void)service.respond(response);
  }
}

// A service as a Fast DDS program that sets no participant QoS runs it: the factory's default,
// kept whole, so it announces itself every 3 s where the SDK's participants do every 1 s. Nothing
// needs changing for the SDK to find it in a namespace whose only interface is the loopback:
// Fast DDS then binds 0.0.0.0 and announces 127.0.0.1, where the SDK's participants look.
class DefaultQosService {
 public:
  explicit DefaultQosService(const std::string& base)
      : participant_(
            fdds::DomainParticipantFactory::get_instance()->create_participant(0, fdds::PARTICIPANT_QOS_DEFAULT)) {
    if (!participant_) throw std::runtime_error("no participant with Fast DDS's default QoS");
    const auto requests = dds::request_topic(base);
    const auto responses = dds::response_topic(base);
    fdds::DataReaderQos reader_qos = fdds::DATAREADER_QOS_DEFAULT;
    requests.qos.apply_to(reader_qos);
    fdds::DataWriterQos writer_qos = fdds::DATAWRITER_QOS_DEFAULT;
    responses.qos.apply_to(writer_qos);
    fdds::Subscriber* subscriber = participant_->create_subscriber(fdds::SUBSCRIBER_QOS_DEFAULT);
    fdds::Publisher* publisher = participant_->create_publisher(fdds::PUBLISHER_QOS_DEFAULT);
    if (!subscriber || !publisher) throw std::runtime_error("no publisher or subscriber with default QoS");
    reader_ = subscriber->create_datareader(topic(requests), reader_qos);
    writer_ = publisher->create_datawriter(topic(responses), writer_qos);
    if (!reader_ || !writer_) throw std::runtime_error("no data reader or writer for " + base);
  }
  ~DefaultQosService() {
    participant_->delete_contained_entities();
    fdds::DomainParticipantFactory::get_instance()->delete_participant(participant_);
  }
  DefaultQosService(const DefaultQosService&) = delete;
  DefaultQosService& operator=(const DefaultQosService&) = delete;

  void serve(std::string_view body) {
    dds::RpcReqMsg request;
    dds::RpcRespMsg response{"", std::string(response_header), std::string(body)};
    while (!stop) {
      if (!take_sample(*reader_, &request, Clock::now() + poll_period)) continue;
      response.uuid = request.uuid;
      writer_->write(&response);
    }
  }

 private:
  fdds::Topic* topic(const auto& topic_def) {
    auto created = topic_def.create_topic(*participant_);
    if (!created) throw std::runtime_error(created.error().text());
    return *created;
  }

  fdds::DomainParticipant* participant_;
  fdds::DataReader* reader_ = nullptr;
  fdds::DataWriter* writer_ = nullptr;
};

int serve_with_default_qos(const std::string& base) {
  DefaultQosService service(base);
  std::puts("ready");
  std::fflush(stdout);
  service.serve(get_mode_body);
  return 0;
}

// Another service's traffic as every client of the service receives it: per_second answers a
// second, in a burst each millisecond, or back to back when per_second is 0.
int flood(const dds::DdsNode& node, const std::string& base, std::uint64_t per_second) {
  const auto topic = dds::response_topic(base);
  auto writer = dds::TopicWriter<dds::RpcRespMsg>::open(node, topic, topic.qos);
  if (!writer) throw std::runtime_error(writer.error().text());
  std::puts("ready");
  std::fflush(stdout);
  dds::RpcRespMsg response{"", std::string(response_header), std::string(response_body)};
  const auto tick = std::chrono::milliseconds(1);
  const std::uint64_t per_tick = std::max<std::uint64_t>(1, per_second / 1000);
  auto next_tick = Clock::now();
  std::uint64_t written = 0;
  while (!stop) {
    for (std::uint64_t i = 0; i < per_tick; ++i) {
      response.uuid = counter_uuid(written);
      if (writer->write(response)) ++written;
    }
    if (per_second == 0) continue;
    next_tick += tick;
    std::this_thread::sleep_until(next_tick);
  }
  std::printf("flooded %llu answers\n", static_cast<unsigned long long>(written));
  return 0;
}

int run(std::string_view mode, const std::string& first, const std::optional<std::string>& second) {
  if (mode == "defaults") return serve_with_default_qos(first);
  auto node = dds::DdsNode::create(0);
  if (!node) throw std::runtime_error(node.error().text());
  if (mode == "flood") return flood(*node, first, second ? std::stoull(*second) : 0);
  // Every endpoint exists before "ready", so the parent only has to wait for matching.
  std::optional<RawReader> requests;
  std::optional<RawWriter> responses;
  if (mode != "sdk") {
    requests.emplace(*node, dds::request_topic(first));
    responses.emplace(*node, dds::response_topic(first));
  }
  std::unique_ptr<dds::RpcService> service;
  if (mode == "sdk") service = open_service(*node, first);
  if (mode == "both") service = open_service(*node, second.value());
  if (mode == "loco") service = open_service(*node, std::string(dds::service_topic::loco));
  std::puts("ready");
  std::fflush(stdout);

  // Joined on the way out, before the endpoints it uses go.
  std::jthread raw_thread;
  const std::string_view body = mode == "loco" ? get_mode_body : response_body;
  if (requests) raw_thread = std::jthread([&] { serve_raw(*requests, *responses, body); });
  if (mode == "loco")
    serve_loco(*service);
  else if (service)
    serve_sdk(*service, body);
  return 0;
}

}  // namespace
}  // namespace tarsel::bench

int main(int argc, char** argv) {
  using namespace tarsel::bench;
  const std::string_view mode = argc > 1 ? argv[1] : "";
  const bool valid =
      ((mode == "raw" || mode == "sdk" || mode == "loco" || mode == "defaults" || mode == "flood") && argc == 3) ||
      ((mode == "both" || mode == "flood") && argc == 4);
  if (!valid) {
    std::fprintf(stderr,
                 "usage: %s raw|sdk|loco|defaults|flood TOPIC | both RAW_TOPIC SDK_TOPIC | flood TOPIC PER_SECOND\n",
                 argv[0]);
    return 2;
  }
  std::signal(SIGTERM, on_signal);
  std::signal(SIGINT, on_signal);
  try {
    return run(mode, argv[2], argc == 4 ? std::optional<std::string>(argv[3]) : std::nullopt);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "rpc_responder: %s\n", error.what());
    return 1;
  }
}
