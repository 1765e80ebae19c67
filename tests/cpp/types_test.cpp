/*
 * Table-driven GoogleTest cases pin the exact text produced for error values, floats, durations,
 * quoted strings, UTF-8 checks and white-space trimming, and pin how Duration converts to
 * std::chrono. Each test builds a vector of inputs paired with expected results and checks every
 * pair in a loop. SCOPED_TRACE labels each check so that a failure names its case. The tests share
 * no state, so they can run in any order.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "types/duration.h"
#include "types/error.h"
#include "types/text.h"

namespace tarsel {
namespace {

using namespace std::string_view_literals;  // for inputs holding NUL bytes

// Each error category puts its own prefix before the message, such as "DDS error: " or "RPC error:
// ". TarselError::Other yields its text alone. RpcError::Timeout formats its Duration the same way
// text::duration does, so 1500 ms reads "1.5s" and a zero duration reads "0ns".
TEST(TypesTest, ErrorTexts) {
  struct Case {
    TarselError error;
    std::string expected;
  };
  const std::vector<Case> cases = {
      {DdsError::InitializationFailed{"no network"}, "DDS error: Failed to initialize DDS: no network"},
      {DdsError::PublisherCreationFailed{"rt/LocoApiTopicReq", "x"},
       "DDS error: Failed to create publisher for topic 'rt/LocoApiTopicReq': x"},
      {DdsError::SubscriberCreationFailed{"rt/lowstate", "qos mismatch"},
       "DDS error: Failed to create subscriber for topic 'rt/lowstate': qos mismatch"},
      {DdsError::PublishFailed{"writer closed"}, "DDS error: Failed to publish message: writer closed"},
      {DdsError::ReceiveFailed{"reader closed"}, "DDS error: Failed to receive message: reader closed"},
      {DdsError::NotInitialized{}, "DDS error: DDS participant not initialized"},
      {DdsError(DdsError::NotInitialized{}), "DDS error: DDS participant not initialized"},
      {RpcError::Timeout{Duration::from_secs(5)}, "RPC error: RPC request timed out after 5s"},
      {RpcError::Timeout{Duration{}}, "RPC error: RPC request timed out after 0ns"},
      {RpcError::Timeout{Duration::from_millis(1500)}, "RPC error: RPC request timed out after 1.5s"},
      {RpcError::BadRequest{"missing velocity"}, "RPC error: Bad request: missing velocity"},
      {RpcError::InternalServerError{"crashed"}, "RPC error: Internal server error: crashed"},
      {RpcError::ServerRefused{"locked"}, "RPC error: Server refused request: locked"},
      {RpcError::StateConflict{"lying down"}, "RPC error: Request conflicts with current robot state: lying down"},
      {RpcError::TooFrequent{"x"}, "RPC error: Request rejected because it is too frequent: x"},
      {RpcError::StateTransitionFailed{"stuck"}, "RPC error: State transition failed: stuck"},
      {RpcError::InvalidStatusCode{-7}, "RPC error: Invalid RPC status code: -7"},
      {RpcError::InvalidStatusCode{3104}, "RPC error: Invalid RPC status code: 3104"},
      {RpcError::RequestFailed{"busy", 503}, "RPC error: Request failed with status 503: busy"},
      {RpcError::RequestFailed{"no", -7}, "RPC error: Request failed with status -7: no"},
      {CommandError::InvalidModeTransition{"Damping", "Walk \"fast\"\n\x1b"},
       R"(Command error: Invalid mode transition from "Damping" to "Walk \"fast\"\n\u{1b}")"},
      {CommandError::ParameterOutOfRange{"vx", 1.0f, 0.0f, 0.5f},
       "Command error: Command parameter out of range: vx = 1 (valid range: 0 to 0.5)"},
      {CommandError::ParameterOutOfRange{"vy", -0.7f, -0.3f, 0.3f},
       "Command error: Command parameter out of range: vy = -0.7 (valid range: -0.3 to 0.3)"},
      {CommandError::WrongMode{"walk", "Damping"},
       "Command error: Robot not in correct mode for command 'walk': current mode is \"Damping\""},
      {CommandError::JointIndexOutOfRange{29, 28}, "Command error: Joint index 29 out of range (valid: 0-28)"},
      {CommandError::NotSupported{"dance"}, "Command error: Command not supported: dance"},
      {StateError::NoData{}, "State error: No state data available"},
      {StateError::Stale{250}, "State error: State data is stale (last update: 250ms ago)"},
      {StateError::InvalidData{"bad crc"}, "State error: Invalid state data: bad crc"},
      {StateError::FrameNotFound{"left_hand"}, "State error: Frame 'left_hand' not found"},
      {TarselError::Validation{"speed must be finite"}, "Validation error: speed must be finite"},
      {TarselError::Timeout{1500}, "Operation timed out after 1500ms"},
      {TarselError::Serialization{"unexpected end"}, "Serialization error: unexpected end"},
      {TarselError::Other{"plain"}, "plain"},
  };
  for (const Case& c : cases) {
    // The expected string serves as the trace label, so a failure shows which case broke.
    SCOPED_TRACE(c.expected);
    EXPECT_EQ(c.error.text(), c.expected);
  }
}

// Floats print as the shortest decimal that reads back to the same float, never in exponent form.
// For example, 0.1f gives "0.1", 1e20f gives 21 digits, and denorm_min gives 45 decimal places.
// Negative zero keeps its sign, but both NaN signs print "NaN".
TEST(TypesTest, Float32) {
  constexpr float inf = std::numeric_limits<float>::infinity();
  constexpr float nan = std::numeric_limits<float>::quiet_NaN();
  const std::vector<std::pair<float, std::string>> cases = {
      {1.0f, "1"},
      {0.25f, "0.25"},
      {0.1f, "0.1"},
      {0.3f, "0.3"},
      {-1.5f, "-1.5"},
      {0.0f, "0"},
      {-0.0f, "-0"},
      {123456.79f, "123456.79"},
      {16777216.0f, "16777216"},
      {1e20f, "100000000000000000000"},
      {3.4028235e38f, "340282350000000000000000000000000000000"},
      {-3.4028235e38f, "-340282350000000000000000000000000000000"},
      {1e-7f, "0.0000001"},
      {1.17549435e-38f, "0.000000000000000000000000000000000000011754944"},
      {std::numeric_limits<float>::denorm_min(), "0.000000000000000000000000000000000000000000001"},
      {nan, "NaN"},
      {-nan, "NaN"},
      {inf, "inf"},
      {-inf, "-inf"},
  };
  for (const auto& [value, expected] : cases) {
    SCOPED_TRACE(expected);
    EXPECT_EQ(text::float32(value), expected);
  }
}

TEST(TypesTest, Quoted) {
  // Inputs are string_view so that the "sv" literal keeps its embedded NUL. Built from a plain
  // char pointer, "a\0b" would stop at the NUL and become just "a".
  const std::vector<std::pair<std::string_view, std::string>> cases = {
      {"", R"("")"},
      {"Damping", R"("Damping")"},
      {"a\"b\\c", R"("a\"b\\c")"},
      {"\n\t\r", R"("\n\t\r")"},
      {"a\0b"sv, R"("a\0b")"},
      {"\x01\x1b\x1f\x7f", R"("\u{1}\u{1b}\u{1f}\u{7f}")"},
      {"\u0085\u009f", R"("\u{85}\u{9f}")"},
      {"'é' \u00a0✓😀", "\"'é' \u00a0✓😀\""},
      {"a\xff"
       "b",
       "\"a\uFFFDb\""},
      {"\xE2\x82"
       "A",
       "\"\uFFFDA\""},                                       // a truncated character is one replacement
      {"\xC0\xAF", "\"\uFFFD\uFFFD\""},                      // overlong
      {"\xED\xA0\x80", "\"\uFFFD\uFFFD\uFFFD\""},            // surrogate
      {"\xF4\x90\x80\x80", "\"\uFFFD\uFFFD\uFFFD\uFFFD\""},  // above U+10FFFF
  };
  for (const auto& [input, expected] : cases) {
    SCOPED_TRACE(expected);
    EXPECT_EQ(text::quoted(input), expected);
  }
}

// Durations print in the largest unit among s, ms, µs and ns that is at least one, with trailing
// fraction zeros dropped. For example, 999'999'999 ns reads "999.999999ms".
TEST(TypesTest, DurationText) {
  // The maximum uint64 second count, paired with 999'999'999 ns, must print every digit without
  // overflowing.
  constexpr auto max_secs = std::numeric_limits<std::uint64_t>::max();
  const std::vector<std::pair<Duration, std::string>> cases = {
      {Duration::from_secs(5), "5s"},
      {Duration::from_secs(60), "60s"},
      {Duration::from_millis(1500), "1.5s"},
      {Duration::from_millis(250), "250ms"},
      {Duration{}, "0ns"},
      {{1, 1}, "1.000000001s"},
      {{1, 10}, "1.00000001s"},
      {{0, 999'999'999}, "999.999999ms"},
      {{0, 1'000'001}, "1.000001ms"},
      {{0, 1'500}, "1.5\u00B5s"},
      {{0, 1'000}, "1\u00B5s"},
      {{0, 999}, "999ns"},
      {{0, 1}, "1ns"},
      {{max_secs, 999'999'999}, "18446744073709551615.999999999s"},
  };
  for (const auto& [value, expected] : cases) {
    SCOPED_TRACE(expected);
    EXPECT_EQ(text::duration(value), expected);
  }
}

// as_chrono saturates rather than wrapping. nanoseconds::max equals 9'223'372'036 s plus
// 854'775'807 ns, so any duration at or beyond that maps to max, and one nanosecond less maps to
// max minus 1.
TEST(TypesTest, DurationAsChrono) {
  using std::chrono::nanoseconds;
  constexpr auto max = nanoseconds::max();
  const std::vector<std::pair<Duration, nanoseconds>> cases = {
      {Duration{}, nanoseconds(0)},
      {Duration::from_millis(1500), nanoseconds(1'500'000'000)},
      {{1, 1}, nanoseconds(1'000'000'001)},
      {{9'223'372'036, 854'775'806}, max - nanoseconds(1)},
      {{9'223'372'036, 854'775'807}, max},
      {{9'223'372'036, 854'775'808}, max},
      {{9'223'372'037, 0}, max},
      {{std::numeric_limits<std::uint64_t>::max(), 999'999'999}, max},
  };
  for (const auto& [value, expected] : cases) {
    // The expected value here is not a string, so the case is labelled with its formatted duration
    // instead.
    SCOPED_TRACE(text::duration(value));
    EXPECT_EQ(value.as_chrono(), expected);
  }
}

// Valid inputs include embedded NUL and code points up to U+10FFFF. Invalid ones include lone
// continuation bytes, truncated sequences, overlong forms (C0 80, E0 80 AF, F0 8F ...),
// surrogates, code points above U+10FFFF and an F5 lead byte.
TEST(TypesTest, IsValidUtf8) {
  const std::vector<std::pair<std::string_view, bool>> cases = {
      {"", true},
      {"rt/lowstate", true},
      {"a\0b"sv, true},
      {"é✓😀", true},
      {"\xF4\x8F\xBF\xBF", true},  // U+10FFFF
      {"\xEF\xBF\xBF", true},
      {"\x80", false},
      {"\xC3", false},
      {"\xF0\x9F\x98", false},
      {"\xE2\x82"
       "A",
       false},
      {"\xC0\x80", false},
      {"\xE0\x80\xAF", false},
      {"\xF0\x8F\xBF\xBF", false},
      {"\xED\xA0\x80", false},
      {"\xF4\x90\x80\x80", false},
      {"\xF5\x80\x80\x80", false},
      {"ok\xFF", false},
  };
  for (std::size_t i = 0; i < cases.size(); ++i) {
    // The trace uses the case index because many of these inputs are unprintable bytes.
    SCOPED_TRACE(i);
    EXPECT_EQ(text::is_valid_utf8(cases[i].first), cases[i].second);
  }
}

// Unicode White_Space is stripped from both ends, including NEL, NBSP, U+1680, U+2000 to U+200A,
// the line and paragraph separators and U+3000. U+200B and U+180E are kept because they are not
// White_Space. Invalid UTF-8 gives nullopt, even when the bad bytes lie between spaces.
TEST(TypesTest, TrimWhiteSpace) {
  const std::vector<std::pair<std::string_view, std::optional<std::string_view>>> cases = {
      {"", ""},
      {"   ", ""},
      {"  abc  ", "abc"},
      {"\t\n\v\f\r x y \r\n", "x y"},
      {"\u0085\u00A0\u1680mode\u2028\u2029", "mode"},
      {"\u2000\u200A\u202F\u205F\u3000x\u3000", "x"},
      {"\u200Bx\u180E", "\u200Bx\u180E"},  // not White_Space
      {"a\xFF", std::nullopt},
      {" \xC0\x80 ", std::nullopt},
  };
  for (const auto& [input, expected] : cases) {
    // Cases that expect nullopt are labelled "<invalid>".
    SCOPED_TRACE(expected.value_or("<invalid>"));
    const auto trimmed = text::trim_white_space(input);
    // ASSERT stops the case on a mismatch, so a nullopt result is never dereferenced below.
    ASSERT_EQ(trimmed, expected);
    // The bounds checks show that the result is a view inside the input's own bytes, not a new
    // string.
    if (trimmed) {
      EXPECT_GE(trimmed->data(), input.data());
      EXPECT_LE(trimmed->data() + trimmed->size(), input.data() + input.size());
    }
  }
}

}  // namespace
}  // namespace tarsel
