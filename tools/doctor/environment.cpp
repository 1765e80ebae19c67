#include "environment.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string_view>

#include <nlohmann/json.hpp>

namespace tarsel::doctor {
namespace {

// Unset and empty count alike as absent, so ROS_DOMAIN_ID="" yields no finding.
std::optional<std::string> variable(const char* name) {
  const char* value = std::getenv(name);
  if (value == nullptr || *value == '\0') return std::nullopt;
  return std::string(value);
}

std::string in_quotes(std::string_view text) { return std::string("\"").append(text).append("\""); }
std::string set_to(std::string_view value) { return std::string("set to ").append(in_quotes(value)); }

// Fast DDS takes the variable from this JSON file before the environment's.
std::optional<std::string> server_in_environment_file(const std::string& path) {
  // With exceptions off, a missing file or invalid JSON parses to a discarded value, which is not
  // an object, so the function returns nullopt instead of throwing.
  std::ifstream file(path);
  const auto json = nlohmann::json::parse(file, nullptr, /*allow_exceptions=*/false);
  if (!json.is_object()) return std::nullopt;
  const auto server = json.find("ROS_DISCOVERY_SERVER");
  if (server == json.end() || !server->is_string() || server->get<std::string>().empty()) return std::nullopt;
  return server->get<std::string>();
}

// Shared by both discovery-server findings; the effect text begins with a colon because it is
// appended directly after the setting's description.
const std::string discovery_server_hint =
    "unset it in the shell that starts the robot's services (the SDK and tarsel-sim ignore it)";
const std::string discovery_server_effect =
    ": a Fast DDS program started with it looks for that discovery server instead of its peers on 127.0.0.1, so "
    "the SDK never meets it";

// The variable and the environment file are checked independently, so one call can add two
// findings.
void check_discovery_server(std::vector<Finding>& found) {
  if (const auto server = variable("ROS_DISCOVERY_SERVER")) {
    found.push_back(
        {Severity::problem, "ROS_DISCOVERY_SERVER", set_to(*server) + discovery_server_effect, discovery_server_hint});
  }
  const auto file = variable("FASTDDS_ENVIRONMENT_FILE");
  if (!file) return;
  if (const auto server = server_in_environment_file(*file)) {
    found.push_back({Severity::problem, "FASTDDS_ENVIRONMENT_FILE",
                     in_quotes(*file) + " sets ROS_DISCOVERY_SERVER to " + in_quotes(*server) + discovery_server_effect,
                     "remove ROS_DISCOVERY_SERVER from the file, or unset FASTDDS_ENVIRONMENT_FILE where the robot's "
                     "services start"});
  }
}

void check_domain(std::vector<Finding>& found) {
  const auto domain = variable("ROS_DOMAIN_ID");
  // The comparison is on the text: "0" is accepted, but "00" would still be reported.
  if (!domain || *domain == "0") return;
  found.push_back({Severity::problem, "ROS_DOMAIN_ID",
                   set_to(*domain) + ": a ROS 2 program started with it joins that DDS domain, and the SDK "
                                     "uses domain 0 only",
                   "unset it, or set it to 0, where the robot's services start"});
}

void check_profiles(std::vector<Finding>& found) {
  if (const auto file = variable("FASTRTPS_DEFAULT_PROFILES_FILE")) {
    found.push_back({Severity::check, "FASTRTPS_DEFAULT_PROFILES_FILE",
                     set_to(*file) + ": Fast DDS programs started with it take their domain, transports "
                                     "and discovery from that XML file",
                     "check that the file keeps domain 0, UDP on 127.0.0.1 and simple discovery, or unset it"});
  }
  // A relative path, so only the current working directory is checked; an error from exists counts
  // as absent.
  const std::filesystem::path local = "DEFAULT_FASTRTPS_PROFILES.xml";
  std::error_code ignored;
  if (std::filesystem::exists(local, ignored)) {
    found.push_back(
        {Severity::check, local.string(),
         "in this directory: Fast DDS programs started here take their domain, transports and discovery "
         "from it",
         "check that it keeps domain 0, UDP on 127.0.0.1 and simple discovery, or start programs elsewhere"});
  }
  if (const auto uri = variable("CYCLONEDDS_URI")) {
    found.push_back({Severity::check, "CYCLONEDDS_URI",
                     set_to(*uri) + ": Cyclone DDS programs started with it take their domain, network "
                                    "and peers from it",
                     "check that it keeps domain 0 and lets them reach 127.0.0.1, or unset it"});
  }
}

bool loopback_up() {
  ifaddrs* interfaces = nullptr;
  if (getifaddrs(&interfaces) != 0) return false;
  bool up = false;
  for (const ifaddrs* each = interfaces; each != nullptr; each = each->ifa_next) {
    if (each->ifa_addr == nullptr || each->ifa_addr->sa_family != AF_INET) continue;
    const auto* address = reinterpret_cast<const sockaddr_in*>(each->ifa_addr);
    if (address->sin_addr.s_addr == htonl(INADDR_LOOPBACK) && (each->ifa_flags & IFF_UP)) up = true;
  }
  freeifaddrs(interfaces);
  return up;
}

void check_loopback(std::vector<Finding>& found) {
  if (loopback_up()) return;
  found.push_back({Severity::problem, "loopback",
                   "no network interface with 127.0.0.1 is up: the SDK sends and receives on 127.0.0.1 only",
                   "bring it up: ip link set lo up"});
}

}  // namespace

// Loopback comes first, so a down interface leads the list, ahead of the variable and file
// findings.
std::vector<Finding> environment_findings() {
  std::vector<Finding> found;
  check_loopback(found);
  check_discovery_server(found);
  check_domain(found);
  check_profiles(found);
  return found;
}

}  // namespace tarsel::doctor
