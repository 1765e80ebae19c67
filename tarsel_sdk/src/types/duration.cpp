/*
 * Converts to std::chrono nanoseconds, saturating at nanoseconds::max() when the total would
 * overflow; the bound is tested by division, so the test itself cannot overflow.
 */
#include "types/duration.h"

#include <limits>

namespace tarsel {

std::chrono::nanoseconds Duration::as_chrono() const {
  using Rep = std::chrono::nanoseconds::rep;
  constexpr auto limit = static_cast<std::uint64_t>(std::numeric_limits<Rep>::max());
  if (secs > (limit - nanos) / 1'000'000'000) return std::chrono::nanoseconds::max();
  return std::chrono::nanoseconds(static_cast<Rep>(secs * 1'000'000'000 + nanos));
}

}  // namespace tarsel
