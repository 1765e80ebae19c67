#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "dds/rpc.h"
#include "types/duration.h"

namespace tarsel::doctor {

// A getter's call to a service: its answer, summarised, or the error it ended with.
struct CallOutcome {
  std::string_view operation;
  bool answered = false;  // a response came back, whatever its status
  bool timed_out = false;
  double round_trip_ms = 0;
  std::string result;  // the answer in a few words, or the error's text
};

struct ServiceReport {
  std::string_view service;  // "motion", "AI", ...
  std::string_view topic;
  dds::RpcClient::Matches matches;
  std::optional<CallOutcome> call;    // present, with a getter: the getter's call
  std::optional<std::string> failed;  // the client could not be created: the SDK's error text

  bool present() const { return matches.request_readers > 0 && matches.response_writers > 0; }
  bool present_once() const { return matches.request_readers == 1 && matches.response_writers == 1; }
};

// The six services as this computer's loopback shows them: a client of each, created at once
// with no start-up wait; the matches `wait` after; then, for each present service with a getter,
// one call of it. Nothing it calls moves the robot or changes its state.
std::vector<ServiceReport> survey_services(Duration wait);

}  // namespace tarsel::doctor
