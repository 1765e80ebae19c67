// Answers every request at once with {"status":0} and a small JSON body, echoing its uuid.
//   rpc_responder raw RAW_TOPIC              plain Fast DDS reader and writer
//   rpc_responder sdk SDK_TOPIC              RpcService
//   rpc_responder both RAW_TOPIC SDK_TOPIC   both, on one participant, a thread each
// Prints "ready" once its endpoints exist; runs until SIGTERM or SIGINT.

#include <atomic>
#include <csignal>
#include <cstdio>
#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <thread>

#include "bench_util.h"
#include "dds/service.h"
#include "raw_dds.h"

namespace tarsel::bench {
namespace {

std::atomic<bool> stop{false};
void on_signal(int) { stop.store(true); }

// Short waits so a signal is noticed promptly.
constexpr auto poll_period = std::chrono::milliseconds(100);

void serve_raw(const RawReader& requests, const RawWriter& responses) {
  dds::RpcReqMsg request;
  dds::RpcRespMsg response{"", std::string(response_header), std::string(response_body)};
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

void serve_sdk(dds::RpcService& service) {
  const auto period = Duration::from_millis(poll_period.count());
  dds::RpcRespMsg response{"", std::string(response_header), std::string(response_body)};
  while (!stop) {
    auto request = service.next_request(period);
    if (!request) continue;
    response.uuid = std::move(request->uuid);
    service.respond(response);
  }
}

int run(std::string_view mode, const std::string& first, const std::optional<std::string>& second) {
  auto node = dds::DdsNode::create(0);
  if (!node) throw std::runtime_error(node.error().text());
  // Every endpoint exists before "ready", so the parent only has to wait for matching.
  std::optional<RawReader> requests;
  std::optional<RawWriter> responses;
  if (mode != "sdk") {
    requests.emplace(*node, dds::request_topic(first));
    responses.emplace(*node, dds::response_topic(first));
  }
  std::unique_ptr<dds::RpcService> service;
  if (mode != "raw") service = open_service(*node, mode == "sdk" ? first : second.value());
  std::puts("ready");
  std::fflush(stdout);

  // Joined on the way out, before the endpoints it uses go.
  std::jthread raw_thread;
  if (requests) raw_thread = std::jthread([&] { serve_raw(*requests, *responses); });
  if (service) serve_sdk(*service);
  return 0;
}

}  // namespace
}  // namespace tarsel::bench

int main(int argc, char** argv) {
  using namespace tarsel::bench;
  const std::string_view mode = argc > 1 ? argv[1] : "";
  const bool valid = ((mode == "raw" || mode == "sdk") && argc == 3) || (mode == "both" && argc == 4);
  if (!valid) {
    std::fprintf(stderr, "usage: %s raw|sdk TOPIC | both RAW_TOPIC SDK_TOPIC\n", argv[0]);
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
