/*
 * Tests json::write, which turns a json::Item tree into compact JSON or an error text. It also
 * tests json::double_text, which must spell a double exactly as nlohmann::json's dump does.
 * outcome folds either result into one string, so each case is a single comparison.
 */
#include "types/json_writer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <iomanip>
#include <limits>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace tarsel {
namespace {

constexpr float inf = std::numeric_limits<float>::infinity();

std::string outcome(const std::expected<std::string, std::string>& written) {
  return written ? *written : "error: " + written.error();
}

TEST(CompactJsonWriterTest, WritesItems) {
  struct Case {
    const char* name;
    json::Item item;
    std::string expected;  // the text, or "error: <message>"
  };
  const std::vector<Case> cases = {
      {"keys in the order given", json::Object{{"z", 1}, {"a", true}, {"m", nullptr}, {"b", false}},
       R"({"z":1,"a":true,"m":null,"b":false})"},
      {"empty containers", json::Object{{"l", std::vector<std::string>{}}, {"o", json::Object{}}, {"s", ""}},
       R"({"l":[],"o":{},"s":""})"},
      {"nested", json::Object{{"o", json::Object{{"l", json::Item::List{1, "x", json::Object{}}}}}},
       R"({"o":{"l":[1,"x",{}]}})"},
      {"escapes", "q\"b\\s\nt\tc\x01 \x7f h\xc3\xa9",
       R"("q\"b\\s\nt\tc\u0001 )"
       "\x7f h\xc3\xa9\""},
      {"escaped key", json::Object{{"a\"b", 0}}, R"({"a\"b":0})"},
      {"8-bit integers", std::vector<std::int8_t>{-128, -1, 0, 127}, "[-128,-1,0,127]"},
      {"unsigned byte", std::uint8_t{255}, "255"},
      {"64-bit extremes",
       json::Item::List{std::numeric_limits<std::int64_t>::min(), std::numeric_limits<std::uint32_t>::max()},
       "[-9223372036854775808,4294967295]"},
      {"shortest float", std::vector<float>{0.33f, 0.1f, -2.5f, 1.0f, -0.0f, 16777216.0f, 1e20f, 1e-7f},
       "[0.33,0.1,-2.5,1,-0,16777216,100000000000000000000,0.0000001]"},
      {"non-finite floats", std::vector<float>{std::numeric_limits<float>::quiet_NaN(), inf, -inf}, "[null,null,null]"},
      {"invalid UTF-8 value", json::Object{{"msg", "a\xff"}}, "error: invalid UTF-8 byte at index 1: 0xFF"},
      {"invalid UTF-8 key", json::Object{{"\xc3(", 1}}, "error: invalid UTF-8 byte at index 1: 0x28"},
      {"truncated UTF-8 deep in a list", json::Object{{"l", std::vector<std::string>{"ok", "\xc3"}}},
       "error: incomplete UTF-8 string; last byte: 0xC3"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(outcome(json::write(c.item)), c.expected) << c.name;
  }
}

// nlohmann's digits (Grisu2) read back as the same double but are not always the shortest
// (1e23) or the closest (-669.36407470703125) that do, so std::to_chars would differ: each text
// is pinned here and compared with nlohmann's own dump.
TEST(CompactJsonWriterTest, WritesDoublesAsNlohmannDumpsThem) {
  constexpr double nan = std::numeric_limits<double>::quiet_NaN();
  constexpr double infinity = std::numeric_limits<double>::infinity();
  // Integral values keep a trailing .0. Exponents carry a sign and at least two digits, and fixed
  // form covers 1e-4 up to just below 1e15. Floats widened to double print every digit the double
  // needs, so 0.1f becomes 0.10000000149011612.
  const std::vector<std::pair<double, std::string>> cases = {
      {0.0, "0.0"},
      {-0.0, "-0.0"},
      {1.0, "1.0"},
      {100.0, "100.0"},
      {2.5, "2.5"},
      {0.1, "0.1"},
      {0.30000000000000004, "0.30000000000000004"},
      {1e-7, "1e-07"},
      {-1e-7, "-1e-07"},
      {1.5e300, "1.5e+300"},
      // powers of ten around the switch between fixed and exponent forms
      {1e-5, "1e-05"},
      {1e-4, "0.0001"},
      {1e-3, "0.001"},
      {999999999999999.0, "999999999999999.0"},
      {1e15, "1e+15"},
      {1e16, "1e+16"},
      {1e22, "1e+22"},
      {1e23, "9.999999999999999e+22"},
      {123456789012345680.0, "1.2345678901234568e+17"},
      // the ends of the range
      {std::numeric_limits<double>::denorm_min(), "5e-324"},
      {std::nextafter(std::numeric_limits<double>::min(), 0.0), "2.225073858507201e-308"},
      {std::numeric_limits<double>::min(), "2.2250738585072014e-308"},
      {std::numeric_limits<double>::max(), "1.7976931348623157e+308"},
      {std::numeric_limits<double>::lowest(), "-1.7976931348623157e+308"},
      // 32-bit values widened: every digit of the double shows
      {double{0.1f}, "0.10000000149011612"},
      {double{0.33f}, "0.33000001311302185"},
      {double{16777216.0f}, "16777216.0"},
      {double{std::numeric_limits<float>::max()}, "3.4028234663852886e+38"},
      {double{std::numeric_limits<float>::denorm_min()}, "1.401298464324817e-45"},
      // where the shortest round-trip digits differ from nlohmann's
      {-669.36407470703125, "-669.3640747070313"},
      {1.7752038422705802e-16, "1.7752038422705801e-16"},
      {45768369802051584.0, "4.5768369802051584e+16"},
      {1.0361033655379385e-28, "1.0361033655379384e-28"},
      {nan, "null"},
      {infinity, "null"},
      {-infinity, "null"},
  };
  for (const auto& [value, text] : cases) {
    const auto name = testing::Message() << std::setprecision(17) << value;
    EXPECT_EQ(json::double_text(value), text) << name;
    // Each pinned text is also compared with nlohmann's own dump, so the two cannot drift apart.
    EXPECT_EQ(json::double_text(value), nlohmann::json(value).dump()) << name;
    // A double inside an object is written with the same text as on its own.
    EXPECT_EQ(outcome(json::write(json::Object{{"d", value}})), R"({"d":)" + text + "}") << name;
  }
}

}  // namespace
}  // namespace tarsel
