#pragma once

#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

// Helpers shared by the bench programs.
namespace tarsel::bench {

using Clock = std::chrono::steady_clock;

inline double micros_between(Clock::time_point from, Clock::time_point to) {
  return std::chrono::duration<double, std::micro>(to - from).count();
}

// Nearest-rank percentile; sorts a copy so callers keep arrival order.
inline double percentile(std::vector<double> samples, double fraction) {
  if (samples.empty()) return 0;
  std::sort(samples.begin(), samples.end());
  const auto rank = static_cast<std::size_t>(fraction * static_cast<double>(samples.size() - 1) + 0.5);
  return samples[std::min(rank, samples.size() - 1)];
}

inline double median(std::vector<double> samples) { return percentile(std::move(samples), 0.5); }

// The rusage times are tick-based and jump; the thread CPU clock is exact. Its time type is
// taken from clock_gettime itself.
template <class Time> double cpu_clock_us(int (*read_clock)(clockid_t, Time*)) {
  Time now{};
  read_clock(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) * 1e6 + static_cast<double>(now.tv_nsec) / 1e3;
}

inline double thread_cpu_us() { return cpu_clock_us(&::clock_gettime); }

// A kB field of /proc/self/status, such as VmRSS.
inline long status_kb(std::string_view field) {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.starts_with(field) && line.size() > field.size() && line[field.size()] == ':') {
      return std::strtol(line.c_str() + field.size() + 1, nullptr, 10);
    }
  }
  return -1;
}

inline long thread_count() {
  long count = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/task")) ++count;
  return count;
}

// The same shape as a random uuid, but cheap, so the raw loop pays nothing the DDS path does not.
inline std::string counter_uuid(std::uint64_t n) {
  char text[37];
  std::snprintf(text, sizeof text, "00000000-0000-4000-8000-%012llx",
                static_cast<unsigned long long>(n & 0xffffffffffffULL));
  return text;
}

// Unique per run, so concurrent runs and test suites on the same domain never match each other.
inline std::string bench_topic(std::string_view what) {
  return "rt/Bench" + std::string(what) + "ApiTopic" + std::to_string(::getpid());
}

inline constexpr std::string_view request_header = R"({"api_id":2017})";
inline constexpr std::string_view response_header = R"({"status":0})";
// About 60 bytes of JSON, the size of a typical status answer.
inline constexpr std::string_view response_body = R"({"mode":"walking","battery":87,"charging":false,"seq":12345})";

}  // namespace tarsel::bench
