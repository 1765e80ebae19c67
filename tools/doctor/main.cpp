// tarsel-doctor: what on this computer keeps calls from reaching the robot's services.
//
//     tarsel-doctor [--json] [--wait SECONDS]
//
// Looks for each of the six services on 127.0.0.1 for SECONDS (default 3: a service built on
// Fast DDS with its defaults announces itself every 3 s), calls one getter of each present
// service that has one, and lists the settings that move DDS discovery elsewhere, each with a
// hint. It never moves the robot or changes its state. Exits 0 when every service is present
// exactly once, 1 otherwise, 2 on a usage error.
#include <charconv>
#include <cmath>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

#include "environment.h"
#include "report.h"
#include "survey.h"

namespace {

using tarsel::Duration;

constexpr std::string_view usage = "usage: tarsel-doctor [--json] [--wait SECONDS]\n";
constexpr double longest_wait_s = 60;

struct Arguments {
  bool json = false;
  Duration wait = Duration::from_secs(3);
};

std::optional<Duration> wait_from(std::string_view text) {
  double seconds = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), seconds);
  if (error != std::errc() || end != text.data() + text.size() || !(seconds >= 0 && seconds <= longest_wait_s)) {
    return std::nullopt;
  }
  return Duration::from_millis(static_cast<std::uint64_t>(std::llround(seconds * 1000)));
}

std::optional<Arguments> parse(int argc, char** argv) {
  Arguments arguments;
  for (int i = 1; i < argc; ++i) {
    const std::string_view argument = argv[i];
    if (argument == "--json") {
      arguments.json = true;
    } else if (argument == "--wait" && i + 1 < argc) {
      const auto wait = wait_from(argv[++i]);
      if (!wait) return std::nullopt;
      arguments.wait = *wait;
    } else {
      return std::nullopt;
    }
  }
  return arguments;
}

}  // namespace

int main(int argc, char** argv) {
  const auto arguments = parse(argc, argv);
  if (!arguments) {
    std::fputs(usage.data(), stderr);
    std::fputs("  --json          one JSON object instead of the table\n", stderr);
    std::fputs("  --wait SECONDS  how long services may take to be found, 0 to 60 (default 3)\n", stderr);
    return 2;
  }
  namespace doctor = tarsel::doctor;
  // The environment first: a loopback that is down explains every missing service below.
  auto environment = doctor::environment_findings();
  const doctor::Diagnosis diagnosis =
      doctor::diagnose(arguments->wait, doctor::survey_services(arguments->wait), std::move(environment));
  const std::string text = arguments->json ? doctor::render_json(diagnosis) : doctor::render_text(diagnosis);
  std::fputs(text.c_str(), stdout);
  return diagnosis.every_service_once() ? 0 : 1;
}
