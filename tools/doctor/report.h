#pragma once

#include <string>
#include <vector>

#include "environment.h"
#include "survey.h"
#include "types/duration.h"

namespace tarsel::doctor {

struct Diagnosis {
  Duration waited;
  std::vector<ServiceReport> services;
  std::vector<Finding> findings;  // the environment's, then each service's

  // Every service present exactly once: what the exit status says.
  bool every_service_once() const;
};

// Adds a finding for each service that is missing, doubled, half matched or silent.
Diagnosis diagnose(Duration waited, std::vector<ServiceReport> services, std::vector<Finding> environment);

// A table of the services, then each finding with its hint.
std::string render_text(const Diagnosis& diagnosis);
// The same as one JSON object, for scripts.
std::string render_json(const Diagnosis& diagnosis);

}  // namespace tarsel::doctor
