#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <iomanip>
#include <limits>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "client/light_control.h"
#include "client/vision.h"
#include "client/z2_camera.h"
#include "dds/rpc.h"

#include <nlohmann/json.hpp>

namespace tarsel {
namespace {

static_assert(dds::ResponseRecord<Z2CameraGetStatusResponse> && dds::ResponseRecord<DetectResults>);

std::string outcome(const std::expected<std::string, std::string>& written) {
  return written ? *written : "error: " + written.error();
}

// The clients send these operations from their arguments; the records stay what callers can
// build a body from, with the same text.
TEST(ClientRecordsTest, ParameterRecordsWriteTheirOperationsBodies) {
  const std::pair<std::expected<std::string, std::string>, std::string> cases[] = {
      {SetLedLightColorParameter{255, 0, 128}.to_json(), R"({"r":255,"g":0,"b":128})"},
      {ChangeModeParameter{CameraSetMode::normal_enable}.to_json(), R"({"mode":2})"},
      {GetDetectionObjectParameter{}.to_json(), R"({"focus_ratio":0.33})"},
      {GetDetectionObjectParameter{std::numeric_limits<float>::quiet_NaN()}.to_json(), R"({"focus_ratio":null})"},
  };
  for (const auto& [written, expected] : cases) EXPECT_EQ(outcome(written), expected);
}

// nlohmann's digits (Grisu2) read back as the same double but are not always the shortest
// (1e23) or the closest (-669.36407470703125) that do, so std::to_chars would differ: each text
// is pinned here and compared with nlohmann's own dump.
TEST(CompactJsonWriterTest, WritesDoublesAsNlohmannDumpsThem) {
  constexpr double nan = std::numeric_limits<double>::quiet_NaN();
  constexpr double infinity = std::numeric_limits<double>::infinity();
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
    EXPECT_EQ(json::double_text(value), nlohmann::json(value).dump()) << name;
    EXPECT_EQ(outcome(json::write(json::Object{{"d", value}})), R"({"d":)" + text + "}") << name;
  }
}

TEST(ClientRecordsTest, CameraStatusAnswer) {
  const auto show = [](const std::expected<Z2CameraGetStatusResponse, std::string>& read) -> std::string {
    if (!read) return "error: " + read.error();
    const auto known = read->status_enum();
    std::string out = std::to_string(read->status);
    out += ' ';
    out += known ? std::to_string(std::to_underlying(*known)) : "unknown";
    return out;
  };
  const std::vector<std::pair<std::string, std::string>> cases = {
      {R"({"status":3})", "3 3"},
      {R"({"status":7})", "7 unknown"},
      {R"({"other":"x","status":0})", "0 0"},
      {"[2]", "2 2"},
      {R"({"status":1.0})", "error: invalid type: floating point `1.0`, expected i32"},
      {R"({"status":"1"})", "error: invalid type: string \"1\", expected i32"},
      {R"({"status":2147483648})", "error: invalid value: integer `2147483648`, expected i32"},
      {"{}", "error: missing field `status`"},
      {R"({"status":1,"status":2})", "error: duplicate field `status`"},
      {"[]", "error: invalid length 0, expected struct GetStatusResponse with 1 element"},
      {"null", "error: invalid type: null, expected struct GetStatusResponse"},
  };
  for (const auto& [text, expected] : cases) {
    EXPECT_EQ(show(Z2CameraGetStatusResponse::from_json(text)), expected) << text;
  }
}

template <RobotEnum E> std::string members_text() {
  std::string out(EnumInfo<E>::name);
  out += ':';
  for (const EnumMember<E>& member : EnumInfo<E>::members) {
    out += ' ' + std::string(member.name) + '=' + std::to_string(member.integer());
  }
  return out;
}

TEST(ClientRecordsTest, CameraEnumerationTables) {
  EXPECT_EQ(members_text<CameraSetMode>(),
            "CameraSetMode: CAMERA_MODE_NORMAL=0 CAMERA_MODE_HIGH_RESOLUTION=1 CAMERA_MODE_NORMAL_ENABLE=2 "
            "CAMERA_MODE_HIGH_RESOLUTION_ENABLE=3");
  EXPECT_EQ(members_text<CameraControlStatus>(),
            "CameraControlStatus: CAMERA_STATUS_NORMAL=0 CAMERA_STATUS_HIGH_RESOLUTION=1 CAMERA_STATUS_ERROR=2 "
            "CAMERA_STATUS_NULL=3");
}

}  // namespace
}  // namespace tarsel
