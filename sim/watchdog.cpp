/*
 * Remembers which participant sent the last accepted walk command, and stops the robot when that
 * participant leaves while it walks. Leaving by any other participant changes nothing.
 */
#include "watchdog.h"

#include <array>
#include <cstdio>

namespace tarsel::sim {

void Watchdog::walk_commanded(const dds::ParticipantKey& by) {
  std::lock_guard lock(mutex_);
  walker_ = by;
}

void Watchdog::participant_left(const dds::ParticipantKey& who) {
  {
    std::lock_guard lock(mutex_);
    // Only the remembered walker counts; a later walk command from another participant replaced
    // it.
    if (walker_ != who) return;
    walker_.reset();
  }
  // The lock was released first, so the watchdog's mutex is never held while the robot takes its
  // own; a robot already standing gets no warning.
  if (!robot_.stop_walking()) return;
  warn_("watchdog: the program that set the robot walking (participant " + participant_text(who) +
        ") left while it walked; the robot stopped");
}

std::string participant_text(const dds::ParticipantKey& key) {
  std::string text;
  for (const std::uint8_t byte : key) {
    // Two hex digits plus the terminating null; byte 0x0a becomes "0a".
    std::array<char, 3> digits{};
    std::snprintf(digits.data(), digits.size(), "%02x", byte);
    text += digits.data();
  }
  return text;
}

}  // namespace tarsel::sim
