#pragma once

#include <string>
#include <vector>

namespace tarsel::doctor {

enum class Severity {
  problem,  // calls fail while it lasts
  check,    // may move programs off the robot's discovery: worth a look
};

// Something on this computer that can keep calls from reaching the robot's services, and the one
// thing to do about it.
struct Finding {
  Severity severity;
  std::string subject;  // what was looked at: a variable, a file, "loopback", a service
  std::string seen;
  std::string hint;
};

// Settings in this environment and working directory that move or break DDS discovery for the
// programs started with them, and a loopback that is down. The SDK's own participants ignore
// the settings, but the robot's services and other DDS programs started from here do not.
std::vector<Finding> environment_findings();

}  // namespace tarsel::doctor
