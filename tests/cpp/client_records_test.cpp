/*
 * Checks the JSON that the client record types write and read, with no transport involved.
 * Parameter records must produce the exact bodies the clients send. The camera status answer is
 * read from object or array form, with fixed error texts. The two camera enumerations must list
 * their members and integers in order.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "client/light_control.h"
#include "client/vision.h"
#include "client/z2_camera.h"
#include "dds/rpc.h"

namespace tarsel {
namespace {

// Compile-time check that both answer records satisfy the dds::ResponseRecord concept.
static_assert(dds::ResponseRecord<Z2CameraGetStatusResponse> && dds::ResponseRecord<DetectResults>);

std::string outcome(const std::expected<std::string, std::string>& written) {
  return written ? *written : "error: " + written.error();
}

// The clients send these operations from their arguments; the records stay what callers can
// build a body from, with the same text.
TEST(ClientRecordsTest, ParameterRecordsWriteTheirOperationsBodies) {
  // A default GetDetectionObjectParameter writes focus_ratio 0.33. A NaN ratio is written as null
  // rather than failing.
  const std::pair<std::expected<std::string, std::string>, std::string> cases[] = {
      {SetLedLightColorParameter{255, 0, 128}.to_json(), R"({"r":255,"g":0,"b":128})"},
      {ChangeModeParameter{CameraSetMode::normal_enable}.to_json(), R"({"mode":2})"},
      {GetDetectionObjectParameter{}.to_json(), R"({"focus_ratio":0.33})"},
      {GetDetectionObjectParameter{std::numeric_limits<float>::quiet_NaN()}.to_json(), R"({"focus_ratio":null})"},
  };
  for (const auto& [written, expected] : cases) EXPECT_EQ(outcome(written), expected);
}

TEST(ClientRecordsTest, CameraStatusAnswer) {
  // Prints the raw status followed by its CameraControlStatus integer, or "unknown" when
  // status_enum() finds no member. A failed read prints the read error instead.
  const auto show = [](const std::expected<Z2CameraGetStatusResponse, std::string>& read) -> std::string {
    if (!read) return "error: " + read.error();
    const auto known = read->status_enum();
    std::string out = std::to_string(read->status);
    out += ' ';
    out += known ? std::to_string(std::to_underlying(*known)) : "unknown";
    return out;
  };
  // A status outside the table, such as 7, still reads but has no enum value. Unknown members are
  // ignored, and a one-element array is read by position. The value must be a whole i32, so 1.0,
  // "1" and 2^31 are refused. A missing or repeated field, an empty array and null are also
  // refused.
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

// Renders an enumeration as its name followed by name=integer for each member, in table order.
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
