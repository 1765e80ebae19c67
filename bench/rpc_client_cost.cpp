// What one RpcClient adds to a process: resident memory, threads, and construction time. The
// first client is shown apart, since Fast DDS's first participant pays one-time costs.
//   rpc_client_cost [--clients N] [--settle-ms N]

#include <malloc.h>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "bench_util.h"
#include "dds/rpc.h"

namespace tarsel::bench {
namespace {

struct Snapshot {
  long rss_kb;
  long threads;
};

Snapshot snapshot() { return {status_kb("VmRSS"), thread_count()}; }

std::shared_ptr<dds::RpcClient> make_client(int index, double& micros) {
  // A topic of its own, so the clients never match one another nor any other process.
  const auto start = Clock::now();
  auto client = dds::RpcClient::create(
      dds::RpcClientOptions{bench_topic("Cost" + std::to_string(index)), Duration::from_secs(5), Duration{}, 0});
  micros = micros_between(start, Clock::now());
  if (!client) throw std::runtime_error(client.error().text());
  return *std::move(client);
}

int run(int clients, int settle_ms) {
  const auto settle = [&] { std::this_thread::sleep_for(std::chrono::milliseconds(settle_ms)); };
  const Snapshot before = snapshot();

  std::vector<std::shared_ptr<dds::RpcClient>> alive;
  double first_us = 0;
  alive.push_back(make_client(0, first_us));
  const Snapshot at_first = snapshot();
  settle();
  const Snapshot first_settled = snapshot();

  std::vector<double> create_us;
  for (int i = 1; i <= clients; ++i) {
    double micros = 0;
    alive.push_back(make_client(i, micros));
    create_us.push_back(micros);
  }
  const Snapshot at_rest = snapshot();
  // Each participant discovers the others over the loopback; that memory comes in over time.
  settle();
  const Snapshot rest_settled = snapshot();

  alive.clear();
  settle();
  const Snapshot released = snapshot();
  // What is still resident once the allocator hands its free pages back is what was not freed.
  ::malloc_trim(0);
  const Snapshot trimmed = snapshot();

  const double n = clients;
  std::printf("per RpcClient (one participant each): the first, then %d more in the same process\n", clients);
  std::printf("  %-38s %9s %9s %9s\n", "", "RSS KiB", "threads", "create us");
  std::printf("  %-38s %9ld %9ld %9.0f\n", "first client, at creation", at_first.rss_kb - before.rss_kb,
              at_first.threads - before.threads, first_us);
  std::printf("  %-38s %9ld %9ld\n", "first client, after settling", first_settled.rss_kb - before.rss_kb,
              first_settled.threads - before.threads);
  std::printf("  %-38s %9.0f %9.1f %9.0f   (median; p90 %.0f)\n", "each further client, at creation",
              (at_rest.rss_kb - first_settled.rss_kb) / n, (at_rest.threads - first_settled.threads) / n,
              median(create_us), percentile(create_us, 0.9));
  std::printf("  %-38s %9.0f %9.1f\n", "each further client, after settling",
              (rest_settled.rss_kb - first_settled.rss_kb) / n, (rest_settled.threads - first_settled.threads) / n);
  std::printf("  %-38s %9ld %9ld   (%ld KiB after malloc_trim)\n", "all dropped, left vs start",
              released.rss_kb - before.rss_kb, released.threads - before.threads, trimmed.rss_kb - before.rss_kb);
  std::printf("  (settling: %d ms for the participants to discover one another; process started at %ld KiB)\n",
              settle_ms, before.rss_kb);
  return 0;
}

}  // namespace
}  // namespace tarsel::bench

int main(int argc, char** argv) {
  using namespace tarsel::bench;
  int clients = 20;
  int settle_ms = 1000;
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string flag = argv[i];
    if (flag == "--clients")
      clients = std::atoi(argv[i + 1]);
    else if (flag == "--settle-ms")
      settle_ms = std::atoi(argv[i + 1]);
    else {
      std::fprintf(stderr, "usage: %s [--clients N] [--settle-ms N]\n", argv[0]);
      return 2;
    }
  }
  if (clients <= 0) clients = 1;
  try {
    return run(clients, settle_ms);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "rpc_client_cost: %s\n", error.what());
    return 1;
  }
}
