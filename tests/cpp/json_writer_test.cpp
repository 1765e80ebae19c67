#include "types/json_writer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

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

}  // namespace
}  // namespace tarsel
