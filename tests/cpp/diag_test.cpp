/*
 * Tests the diagnostics layer. Filter parses a comma-separated list of directives and resolves a
 * level for each target. The line formatter renders a spdlog message into one text line, plain or
 * coloured. format_line builds its message with a fixed time and thread id, so the whole output
 * can be compared exactly.
 */
#include <gtest/gtest.h>
#include <spdlog/details/log_msg.h>
#include <spdlog/formatter.h>

#include <regex>
#include <string>

#include "diag/filter.h"
#include "diag/line.h"
#include "diag/log.h"

namespace tarsel::diag {
namespace {

constexpr Level off = Level::off;

// One specification, with the level it must give each of three targets.
struct FilterCase {
  const char* spec;
  Level rpc;      // level for "tarsel_sdk::rpc"
  Level runtime;  // level for "tarsel_sdk_bindings::runtime"
  Level other;    // level for "fastdds::rtps"
};

TEST(Filter, ParsesDirectivesAndPicksTheMostSpecific) {
  // A bare level applies to every target. A target=level directive overrides it for that name and
  // its :: children, and tarsel_sdk does not reach tarsel_sdk_bindings. Targets no directive
  // covers are off. Level names ignore case, Warning is accepted, and empty entries are skipped.
  const FilterCase cases[] = {
      {"tarsel_sdk::rpc=debug", Level::debug, off, off},
      {"warn", Level::warn, Level::warn, Level::warn},
      {"WARN", Level::warn, Level::warn, Level::warn},
      {"tarsel_sdk=info", Level::info, off, off},  // covers its `::` children only
      {"tarsel_sdk::rpc=warn,trace", Level::warn, Level::trace, Level::trace},
      {"trace, tarsel_sdk::rpc=off", off, Level::trace, Level::trace},
      {"tarsel_sdk_bindings::runtime=trace,tarsel_sdk::rpc=debug", Level::debug, Level::trace, off},
      {"tarsel_sdk::rpc=debug,tarsel_sdk::rpc=error", Level::error, off, off},  // later wins
      {"error,,", Level::error, Level::error, Level::error},
      {"tarsel_sdk::rpc=Warning", Level::warn, off, off},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.spec);
    const auto filter = Filter::parse(c.spec);
    ASSERT_TRUE(filter.has_value());
    EXPECT_EQ(filter->level_for("tarsel_sdk::rpc"), c.rpc);
    EXPECT_EQ(filter->level_for("tarsel_sdk_bindings::runtime"), c.runtime);
    EXPECT_EQ(filter->level_for("fastdds::rtps"), c.other);
  }
}

TEST(Filter, RefusesMalformedSpecifications) {
  // The whole specification is refused when any one entry is bad. Bad entries include empty text,
  // an unknown level, a target without a level, a level without a target, a space or bracket in a
  // target, and two = signs.
  for (const char* spec : {"", "  ", ",", "verbose", "tarsel_sdk::rpc", "=debug", "rpc=loud", "tarsel sdk=debug",
                           "a[span]=debug", "rpc=debug=info", "debug,nonsense",
                           "tarsel_sdk::rpc=d\xc3\xa9"
                           "bug"}) {
    SCOPED_TRACE(spec);
    EXPECT_FALSE(Filter::parse(spec).has_value());
  }
}

TEST(Filter, MaxLevelIsTheMostVerboseDirective) {
  // max_level is the most verbose level any directive names, so warn,x=trace,y=error gives trace.
  EXPECT_EQ(Filter::parse("tarsel_sdk::rpc=debug")->max_level(), Level::debug);
  EXPECT_EQ(Filter::parse("warn,x=trace,y=error")->max_level(), Level::trace);
  EXPECT_EQ(Filter::parse("off")->max_level(), Level::off);
}

std::string format_line(bool colour, spdlog::level::level_enum level) {
  spdlog::details::log_msg msg("tarsel_sdk::rpc", level, "send rpc request api_id=2017");
  // The time carries 42 microseconds and the thread id is fixed, so every run shows .000042 and
  // ThreadId(4242).
  msg.time = spdlog::log_clock::time_point(std::chrono::microseconds(1'781'270'689'000'042));
  msg.thread_id = 4242;
  spdlog::memory_buf_t out;
  make_line_formatter(colour)->format(msg, out);
  return {out.data(), out.size()};
}

TEST(LineFormatter, WritesTheFieldsInOrderOnOneLine) {
  EXPECT_EQ(format_line(false, spdlog::level::debug),
            "2026-06-12T13:24:49.000042Z DEBUG ThreadId(4242) tarsel_sdk::rpc: "
            "send rpc request api_id=2017\n");
  // The timestamp takes 27 characters. After it, the level is right-aligned to five columns
  // between spaces, so WARN gets one extra leading space.
  EXPECT_EQ(format_line(false, spdlog::level::warn).substr(27, 7), "  WARN ");  // padded to five
}

TEST(LineFormatter, ColoursWrapTheParts) {
  const std::string line = format_line(true, spdlog::level::warn);
  // Escape 33 wraps the level, and escape 2 wraps the target with its colon. Each is closed by the
  // reset escape.
  EXPECT_NE(line.find("\x1b[33m WARN\x1b[0m"), std::string::npos) << line;
  EXPECT_NE(line.find("\x1b[2mtarsel_sdk::rpc:\x1b[0m send rpc request"), std::string::npos) << line;
  EXPECT_EQ(line.back(), '\n');
}

TEST(LineFormatter, NamesTheSpansTheThreadIsIn) {
  static Target target{"tarsel_sdk::test"};
  // Nothing is installed in this process, so a span is never entered.
  Span span(target, Level::trace, "wait_for_future");
  EXPECT_TRUE(entered_spans().empty());
  EXPECT_EQ(format_line(false, spdlog::level::debug).find("wait_for_future"), std::string::npos);
}

}  // namespace
}  // namespace tarsel::diag
