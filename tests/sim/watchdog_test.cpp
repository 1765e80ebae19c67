// The watchdog over the robot model, without DDS: which departures stop a walking robot.
#include <chrono>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "dds/topics.h"
#include "robot.h"
#include "watchdog.h"

namespace {

using nlohmann::json;
using tarsel::dds::ParticipantKey;
using tarsel::sim::Clock;
using tarsel::sim::Robot;
using tarsel::sim::Watchdog;
using namespace std::chrono_literals;
namespace topic = tarsel::dds::service_topic;

// Two programs' participant keys; the expected warning below spells program_a's twelve bytes in
// hex, 010fa1000000000000000001, so changing these bytes means changing that text.
const ParticipantKey program_a{0x01, 0x0f, 0xa1, 0, 0, 0, 0, 0, 0, 0, 0, 0x01};
const ParticipantKey program_b{0x01, 0x0f, 0xb2, 0, 0, 0, 0, 0, 0, 0, 0, 0x02};

// Sends api 2001 with the given velocities, requires status 0, and only then tells the watchdog
// which participant gave the walk command.
void walk(Robot& robot, Watchdog& watchdog, const ParticipantKey& by, const char* velocities) {
  ASSERT_EQ(robot.handle(topic::loco, R"({"api_id":2001})", velocities).status, 0);
  watchdog.walk_commanded(by);
}

// Whether the body still moves: its place in the odometry frame a minute apart.
bool moving(Robot& robot) {
  // Asks api 2011 for the pose at a given time and keeps only "position". Two samples a minute
  // apart differ only if a velocity is still in force.
  const auto place = [&](Clock::time_point at) {
    return json::parse(robot.handle(topic::loco, R"({"api_id":2011})", R"({"dst":0,"src":4})", at).body)["position"];
  };
  const auto now = Clock::now();
  return place(now + 60s) != place(now + 120s);
}

// One scenario: the walk commands to replay, whose departure to report, and whether that departure
// must stop the robot.
struct Departure {
  const char* name;
  std::vector<std::pair<ParticipantKey, const char*>> commands;  // walk commands, in order
  ParticipantKey leaving;
  bool stops;
};

class WatchdogDeparture : public testing::TestWithParam<Departure> {};

// Moving after the departure is expected only when moving before it and the case does not stop.
// For walker_stopped_itself, the standing command makes walking_before false, so moving must stay
// false, with no warning.
TEST_P(WatchdogDeparture, StopsOnlyWhenTheLastWalkersProgramLeavesWhileWalking) {
  const Departure& departure = GetParam();
  Robot robot;
  std::vector<std::string> warnings;
  Watchdog watchdog(robot, [&](const std::string& warning) { warnings.push_back(warning); });
  // Mode 2 is set first, so that the walk commands that follow are accepted with status 0.
  ASSERT_EQ(robot.handle(topic::loco, R"({"api_id":2000})", R"({"mode":2})").status, 0);
  for (const auto& [by, velocities] : departure.commands) walk(robot, watchdog, by, velocities);
  const bool walking_before = moving(robot);

  watchdog.participant_left(departure.leaving);

  EXPECT_EQ(moving(robot), walking_before && !departure.stops);
  if (departure.stops) {
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_EQ(warnings[0],
              "watchdog: the program that set the robot walking (participant 010fa1000000000000000001) left while "
              "it walked; the robot stopped");
  } else {
    EXPECT_TRUE(warnings.empty());
  }
  // Told once: the same program leaving again changes nothing.
  watchdog.participant_left(departure.leaving);
  EXPECT_EQ(warnings.size(), departure.stops ? 1u : 0u);
}

constexpr const char* forward = R"({"vx":0.3,"vy":0.0,"vyaw":0.0})";
constexpr const char* turning = R"({"vx":0.0,"vy":0.0,"vyaw":0.2})";
constexpr const char* standing = R"({"vx":0.0,"vy":0.0,"vyaw":0.0})";

// Each case's name becomes its test name's suffix, so names must stay unique and valid
// identifiers.
INSTANTIATE_TEST_SUITE_P(
    Departures, WatchdogDeparture,
    testing::Values(Departure{"walker_leaves_walking", {{program_a, forward}}, program_a, true},
                    Departure{"walker_leaves_turning", {{program_a, turning}}, program_a, true},
                    Departure{"another_program_leaves", {{program_a, forward}}, program_b, false},
                    Departure{"walker_stopped_itself", {{program_a, forward}, {program_a, standing}}, program_a, false},
                    Departure{
                        "a_later_walker_took_over", {{program_a, forward}, {program_b, turning}}, program_a, false},
                    Departure{"nobody_walked", {}, program_a, false}),
    [](const testing::TestParamInfo<Departure>& info) { return info.param.name; });

}  // namespace
