#pragma once

#include <functional>
#include <mutex>
#include <optional>
#include <string>

#include "dds/node.h"
#include "robot.h"

namespace tarsel::sim {

// What a careful robot does when the program that set it walking is gone (ended or crashed
// without a stop): it stops. Told of each accepted walk command and of each participant that
// leaves the domain.
class Watchdog {
 public:
  // `warn` gets the text of each stop it makes.
  Watchdog(Robot& robot, std::function<void(const std::string&)> warn) : robot_(robot), warn_(std::move(warn)) {}

  // The program behind the last accepted walk command; only its leaving stops the robot.
  void walk_commanded(const dds::ParticipantKey& by);
  void participant_left(const dds::ParticipantKey& who);

 private:
  Robot& robot_;
  std::function<void(const std::string&)> warn_;
  std::mutex mutex_;
  std::optional<dds::ParticipantKey> walker_;
};

// A participant as its GUID prefix is written: 24 hex digits.
std::string participant_text(const dds::ParticipantKey& key);

}  // namespace tarsel::sim
