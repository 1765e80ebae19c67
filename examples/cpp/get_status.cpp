// The motion client from C++: robot info and status, a mode change, and a refused call.
//
// Against a running simulator (after `ninja -C build`):
//
//     build/examples/cpp/get_status
//
// or with one started for it:
//
//     python3 examples/run_with_sim.py build/sim/tarsel-sim build/examples/cpp/get_status
//
// Built against an installed SDK:
//
//     c++ -std=c++23 get_status.cpp $(pkg-config --cflags --libs tarsel_sdk) -o get_status
//
// Exits 0 when every step behaved as expected, 1 otherwise.
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

#include "client/loco.h"
#include "types/duration.h"
#include "types/error.h"
#include "types/robot.h"

namespace {

// The upper-case member name, as Python shows it; "unknown" for an integer the SDK does not know.
template <tarsel::RobotEnum E> std::string_view member_name(std::optional<E> value) {
  if (!value) return "unknown";
  for (const auto& member : tarsel::EnumInfo<E>::members) {
    if (member.value == *value) return member.name;
  }
  return "unknown";
}

std::string describe(const tarsel::GetRobotInfoResponse& info) {
  return info.name + " '" + info.nickname + "' model " + info.model + ", version " + info.version + ", serial " +
         info.serial_number;
}

std::string describe(const tarsel::GetStatusResponse& status) {
  std::string actions;
  for (tarsel::Action action : status.current_actions_enum()) {
    if (!actions.empty()) actions += ", ";
    actions += member_name(std::optional(action));
  }
  return "mode " + std::string(member_name(status.current_mode_enum())) + ", body " +
         std::string(member_name(status.current_body_control_enum())) + ", actions " +
         (actions.empty() ? "none" : actions);
}

std::string describe(const tarsel::GetModeResponse& mode) { return std::string(member_name(mode.mode_enum())); }

int failures = 0;

// Prints one step's outcome; a failure is counted and the program goes on.
template <class T> void report(const char* step, const tarsel::Result<T>& result) {
  if (!result) {
    ++failures;
    std::printf("FAIL %s: %s\n", step, result.error().text().c_str());
  } else if constexpr (std::is_void_v<T>) {
    std::printf("ok   %s\n", step);
  } else {
    std::printf("ok   %s: %s\n", step, describe(*result).c_str());
  }
}

}  // namespace

int main() {
  // A short wait lets DDS discovery finish before the first request goes out.
  auto created = tarsel::TarselClient::with_startup_wait(tarsel::Duration::from_secs(1));
  if (!created) {
    std::fprintf(stderr, "cannot create the motion client: %s\n", created.error().text().c_str());
    return 1;
  }
  tarsel::TarselClient& robot = **created;

  report("robot info", robot.get_robot_info());
  report("status", robot.get_status());
  report("change mode to PREPARE", robot.change_mode(tarsel::RobotMode::prepare));
  report("mode is now", robot.get_mode());
  report("status", robot.get_status());
  report("back to DAMPING", robot.change_mode(tarsel::RobotMode::damping));

  // Walking needs WALKING mode, so the robot refuses; success would be the failure here.
  if (auto moved = robot.move_robot(0.2f, 0.0f, 0.0f); moved) {
    ++failures;
    std::printf("FAIL move in DAMPING was accepted\n");
  } else {
    std::printf("ok   move in DAMPING is refused: %s\n", moved.error().text().c_str());
  }

  std::printf(failures == 0 ? "finished\n" : "finished with %d failed step(s)\n", failures);
  return failures == 0 ? 0 : 1;
}
