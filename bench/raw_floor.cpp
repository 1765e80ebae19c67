// The raw Fast DDS ping-pong of rpc_roundtrip as a process another program drives, so that a
// Python round trip can be compared with the floor in the same run against the same responder.
//   raw_floor RAW_TOPIC
// Prints "ready" once matched with a responder (rpc_responder raw|both|loco). Then, for each
// line "N" read from stdin, makes N exchanges and writes one line of N "wall_us cpu_us" pairs;
// exits at end of input.

#include <cstdio>
#include <exception>
#include <iostream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "bench_util.h"
#include "raw_dds.h"

namespace tarsel::bench {
namespace {

int run(const std::string& topic) {
  auto node = dds::DdsNode::create(0);
  if (!node) throw std::runtime_error(node.error().text());
  RawClient raw(*node, topic);
  const auto deadline = Clock::now() + std::chrono::seconds(15);
  while (!raw.matched()) {
    if (Clock::now() > deadline) throw std::runtime_error("endpoints never matched");
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  std::puts("ready");
  std::fflush(stdout);

  std::vector<double> wall_us;
  std::vector<double> cpu_us;
  std::string line;
  while (std::getline(std::cin, line)) {
    const int count = std::stoi(line);
    wall_us.clear();
    cpu_us.clear();
    // Timed like rpc_roundtrip: the CPU clock is read outside the wall-clock window.
    for (int i = 0; i < count; ++i) {
      raw.next_request();
      const double cpu_before = thread_cpu_us();
      const auto start = Clock::now();
      raw.exchange();
      const auto end = Clock::now();
      cpu_us.push_back(thread_cpu_us() - cpu_before);
      wall_us.push_back(micros_between(start, end));
    }
    for (int i = 0; i < count; ++i) std::printf("%s%.3f %.3f", i ? " " : "", wall_us[i], cpu_us[i]);
    std::putchar('\n');
    std::fflush(stdout);
  }
  return 0;
}

}  // namespace
}  // namespace tarsel::bench

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s RAW_TOPIC\n", argv[0]);
    return 2;
  }
  try {
    return tarsel::bench::run(argv[1]);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "raw_floor: %s\n", error.what());
    return 1;
  }
}
