#pragma once

#include <chrono>
#include <compare>
#include <cstdint>

namespace tarsel {

// Whole seconds and nanoseconds: wide enough for any non-negative float second count below
// 2^64, which std::chrono::nanoseconds is not.
struct Duration {
  std::uint64_t secs = 0;
  std::uint32_t nanos = 0;  // always below 1'000'000'000

  static constexpr Duration from_secs(std::uint64_t s) { return {s, 0}; }
  static constexpr Duration from_millis(std::uint64_t ms) {
    return {ms / 1000, static_cast<std::uint32_t>(ms % 1000 * 1'000'000)};
  }

  constexpr bool is_zero() const { return secs == 0 && nanos == 0; }
  // Whole milliseconds, rounded down, as the log fields show durations.
  constexpr std::uint64_t as_millis() const { return secs * 1000 + nanos / 1'000'000; }
  // For sleeps and deadlines; saturates where std::chrono cannot represent the value.
  std::chrono::nanoseconds as_chrono() const;

  friend constexpr auto operator<=>(const Duration&, const Duration&) = default;
};

}  // namespace tarsel
