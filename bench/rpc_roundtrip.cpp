// Round trips between two processes on this machine: a plain Fast DDS ping-pong with the RPC
// topics' QoS and payloads (the floor), against RpcClient::call and an RpcService
// responder. The responder runs as a child process for the whole run, and the two kinds of
// round trip alternate (one call each by default, the order swapped every pair) so that both
// see the same machine load; neighbours in time are also compared pairwise.
//   rpc_roundtrip [--calls N] [--warmup N] [--blocks N] [--responder PATH] [--only raw|sdk]
// --only runs one kind alone, for a profiler.

#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "bench_util.h"
#include "dds/rpc.h"
#include "raw_dds.h"

namespace tarsel::bench {
namespace {

using namespace std::chrono_literals;

enum class BenchApi : std::int32_t { status = 2017 };

class Responder {
 public:
  Responder(const std::string& program, const std::string& raw_topic, const std::string& sdk_topic) {
    int out[2];
    if (::pipe(out) != 0) throw std::runtime_error("pipe failed");
    const pid_t parent = ::getpid();
    pid_ = ::fork();
    if (pid_ < 0) throw std::runtime_error("fork failed");
    if (pid_ == 0) {
      // Never outlive the bench, even when it crashes.
      ::prctl(PR_SET_PDEATHSIG, SIGTERM);
      if (::getppid() != parent) ::_exit(1);
      ::dup2(out[1], STDOUT_FILENO);
      ::close(out[0]);
      ::close(out[1]);
      ::execl(program.c_str(), program.c_str(), "both", raw_topic.c_str(), sdk_topic.c_str(),
              static_cast<char*>(nullptr));
      std::perror("exec rpc_responder");
      ::_exit(127);
    }
    ::close(out[1]);
    out_ = out[0];
  }
  ~Responder() {
    ::kill(pid_, SIGTERM);
    for (int i = 0; i < 50; ++i) {
      if (::waitpid(pid_, nullptr, WNOHANG) == pid_) {
        close_out();
        return;
      }
      std::this_thread::sleep_for(100ms);
    }
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
    close_out();
  }
  Responder(const Responder&) = delete;
  Responder& operator=(const Responder&) = delete;

  void wait_ready(std::chrono::milliseconds limit) const {
    std::string seen;
    const auto deadline = Clock::now() + limit;
    while (seen.find("ready\n") == std::string::npos) {
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
      pollfd fd{out_, POLLIN, 0};
      if (left.count() <= 0 || ::poll(&fd, 1, static_cast<int>(left.count())) <= 0) {
        throw std::runtime_error("responder did not get ready");
      }
      char chunk[256];
      const ssize_t n = ::read(out_, chunk, sizeof chunk);
      if (n <= 0) throw std::runtime_error("responder exited before it got ready");
      seen.append(chunk, static_cast<std::size_t>(n));
    }
  }

 private:
  void close_out() { ::close(out_); }
  pid_t pid_ = -1;
  int out_ = -1;
};

void wait_until(const char* what, auto&& ready) {
  const auto deadline = Clock::now() + 15s;
  while (!ready()) {
    if (Clock::now() > deadline) throw std::runtime_error(std::string(what) + ": endpoints never matched");
    std::this_thread::sleep_for(5ms);
  }
}

void sdk_call(dds::RpcClient& client) {
  const auto answer = client.call<dds::EmptyResponse>(BenchApi::status, "");
  if (!answer) throw std::runtime_error("RpcClient call failed: " + answer.error().text());
}

struct Samples {
  std::vector<double> wall_us;
  std::vector<double> cpu_us;  // of the calling thread alone
};

// The CPU clock is read outside the wall-clock window, so its cost stays out of the latency.
void timed(Samples& into, auto&& call) {
  const double cpu_before = thread_cpu_us();
  const auto start = Clock::now();
  call();
  const auto end = Clock::now();
  into.cpu_us.push_back(thread_cpu_us() - cpu_before);
  into.wall_us.push_back(micros_between(start, end));
}

std::string cpu_model() {
  std::ifstream info("/proc/cpuinfo");
  std::string line;
  while (std::getline(info, line)) {
    if (line.starts_with("model name")) return line.substr(line.find(':') + 2);
  }
  return "unknown CPU";
}

std::string load_average() {
  std::ifstream load("/proc/loadavg");
  std::string one;
  load >> one;
  return one;
}

struct Options {
  int calls = 5000;
  int warmup = 300;
  int blocks = 0;  // as many as calls
  std::string responder;
  std::string only;
};

Options parse(int argc, char** argv) {
  Options options;
  options.responder = (std::filesystem::read_symlink("/proc/self/exe").parent_path() / "rpc_responder").string();
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string_view flag = argv[i];
    if (flag == "--calls")
      options.calls = std::atoi(argv[i + 1]);
    else if (flag == "--warmup")
      options.warmup = std::atoi(argv[i + 1]);
    else if (flag == "--blocks")
      options.blocks = std::atoi(argv[i + 1]);
    else if (flag == "--responder")
      options.responder = argv[i + 1];
    else if (flag == "--only")
      options.only = argv[i + 1];
    else
      throw std::runtime_error("unknown option " + std::string(flag));
  }
  if (options.blocks == 0) options.blocks = options.calls;
  if (options.calls <= 0 || options.blocks <= 0 || options.warmup < 0) throw std::runtime_error("bad counts");
  if (!options.only.empty() && options.only != "raw" && options.only != "sdk")
    throw std::runtime_error("--only raw|sdk");
  return options;
}

void print_row(const char* name, const Samples& samples) {
  std::printf("  %-38s %9.1f %9.1f %9.1f %9.1f\n", name, median(samples.wall_us), percentile(samples.wall_us, 0.99),
              percentile(samples.wall_us, 0.0), median(samples.cpu_us));
}

int run(const Options& options) {
  const std::string raw_topic = bench_topic("Raw");
  const std::string sdk_topic = bench_topic("Sdk");
  // One responder process and one client participant serve both kinds, so both ride the same
  // Fast DDS threads and sockets and differ only in the code around write and take.
  Responder responder(options.responder, raw_topic, sdk_topic);
  responder.wait_ready(10s);

  // No startup sleep: matching is awaited below instead.
  auto created = dds::RpcClient::create(dds::RpcClientOptions{sdk_topic, Duration::from_secs(5), Duration{}, 0});
  if (!created) throw std::runtime_error(created.error().text());
  dds::RpcClient& sdk = **created;
  RawClient raw(sdk.node(), raw_topic);

  wait_until("raw", [&] { return raw.matched(); });
  wait_until("sdk", [&] { return sdk.service_matched(); });

  const bool run_raw = options.only != "sdk";
  const bool run_sdk = options.only != "raw";
  Samples raw_samples;
  Samples sdk_samples;
  auto raw_call = [&](Samples& into) {
    raw.next_request();
    timed(into, [&] { raw.exchange(); });
  };
  auto sdk_call_timed = [&](Samples& into) { timed(into, [&] { sdk_call(sdk); }); };

  Samples discarded;
  for (int i = 0; i < options.warmup; ++i) {
    if (run_raw) raw_call(discarded);
    if (run_sdk) sdk_call_timed(discarded);
  }
  // Blocks alternate which kind goes first, so drift in machine load falls on both alike.
  for (int block = 0; block < options.blocks; ++block) {
    const int count = options.calls / options.blocks + (block < options.calls % options.blocks ? 1 : 0);
    auto raw_block = [&] {
      for (int i = 0; run_raw && i < count; ++i) raw_call(raw_samples);
    };
    auto sdk_block = [&] {
      for (int i = 0; run_sdk && i < count; ++i) sdk_call_timed(sdk_samples);
    };
    if (block % 2 == 0) {
      raw_block();
      sdk_block();
    } else {
      sdk_block();
      raw_block();
    }
  }

  std::printf("machine: %u CPUs, %s, load %s\n", std::thread::hardware_concurrency(), cpu_model().c_str(),
              load_average().c_str());
  std::printf("round trip, two processes, %d each after %d warm-up, alternating in %d blocks\n", options.calls,
              options.warmup, options.blocks);
  std::printf("  %-38s %9s %9s %9s %9s\n", "", "median us", "p99 us", "min us", "cpu us");
  if (run_raw) print_row("(a) Fast DDS ping-pong (floor)", raw_samples);
  if (run_sdk) print_row("(b) RpcClient::call", sdk_samples);
  if (!options.only.empty()) return 0;
  const auto& raw_us = raw_samples.wall_us;
  const auto& sdk_us = sdk_samples.wall_us;
  std::printf("  %-38s %9.3f %9.3f %9s %9.3f   (target: median <= 1.15)\n", "ratio b/a",
              median(sdk_us) / median(raw_us), percentile(sdk_us, 0.99) / percentile(raw_us, 0.99), "",
              median(sdk_samples.cpu_us) / median(raw_samples.cpu_us));
  // Calls made next to each other saw the same load: their difference is the least noisy.
  std::vector<double> added;
  for (std::size_t i = 0; i < raw_us.size(); ++i) added.push_back(sdk_us[i] - raw_us[i]);
  std::printf("  %-38s %9.1f   (%.1f%% of a's median; cpu us: median of per-call calling-thread time)\n",
              "b - a, median over neighbouring pairs", median(added), 100.0 * median(added) / median(raw_us));
  return 0;
}

}  // namespace
}  // namespace tarsel::bench

int main(int argc, char** argv) {
  using namespace tarsel::bench;
  try {
    return run(parse(argc, argv));
  } catch (const std::exception& error) {
    std::fprintf(stderr, "rpc_roundtrip: %s\n", error.what());
    return 1;
  }
}
