#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <optional>
#include <string>
#include <utility>

#include <nlohmann/json.hpp>

#include "robot.h"

namespace tarsel::sim {

// How the simulator misbehaves for one api of one service.
struct Fault {
  std::optional<Reply> reply;  // answered instead of the model
  int delay_ms = 0;
  bool silent = false;
  int intermediate = 0;  // status -1 answers before the final one
  bool wrong_uuid_first = false;
  bool malformed_body = false;
  std::optional<int> rate_limit;  // calls per second
};

using FaultKey = std::pair<std::string, std::int64_t>;  // service topic, api id
using Faults = std::map<FaultKey, Fault>;

// All of these throw std::invalid_argument with a message naming the problem.
Fault parse_fault(const nlohmann::json& fault);
// {"faults": [{"service": ..., "api_id": ..., <fault>}, ...]}
Faults parse_scenario(const nlohmann::json& scenario);
// SERVICE:API_ID:JSON, as given to --fault.
std::pair<FaultKey, Fault> parse_fault_option(const std::string& text);

// Calls accepted within the last second, for one api.
class RateWindow {
 public:
  // Whether one more call at `now` stays within `limit` per second; counts it if so.
  bool admit(Clock::time_point now, int limit);

 private:
  std::deque<Clock::time_point> accepted_;
};

}  // namespace tarsel::sim
