#pragma once

#include <concepts>
#include <cstdint>
#include <expected>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "client/operation.h"
#include "client/service_client.h"
#include "dds/rpc.h"
#include "dds/topics.h"
#include "types/duration.h"
#include "types/error.h"
#include "types/json_reader.h"

namespace tarsel {

enum class VisionApiId : std::int32_t {
  start_vision_service = 3000,
  stop_vision_service = 3001,
  get_detection_object = 3002,
};

inline constexpr auto vision_api = service_api<VisionApiId>(
    dds::service_topic::vision, "vision",
    {
        {VisionApiId::start_vision_service,
         "start_vision_service",
         {"enable_position", "enable_color", "enable_face_detection"}},
        {VisionApiId::stop_vision_service, "stop_vision_service"},
        {VisionApiId::get_detection_object, "get_detection_object_with_ratio", {"focus_ratio"}},
        {VisionApiId::get_detection_object, "get_detection_object"},
    });

struct StartVisionServiceParameter {
  bool enable_position = false;
  bool enable_color = false;
  bool enable_face_detection = false;
  std::expected<std::string, std::string> to_json() const;
  friend bool operator==(const StartVisionServiceParameter&, const StartVisionServiceParameter&) = default;
};

struct GetDetectionObjectParameter {
  float focus_ratio = 0.33f;
  std::expected<std::string, std::string> to_json() const;
  friend bool operator==(const GetDetectionObjectParameter&, const GetDetectionObjectParameter&) = default;
};

// One detected object: its box in pixels, position, label, confidence and mean colour.
struct DetectResults {
  std::int64_t xmin = 0;
  std::int64_t ymin = 0;
  std::int64_t xmax = 0;
  std::int64_t ymax = 0;
  std::vector<float> position;
  std::string tag;
  float conf = 0;
  std::vector<std::int32_t> rgb_mean;
  // An object with all eight keys or an array of the eight values in declaration order.
  static std::expected<DetectResults, std::string> from_json(std::string_view text);
  friend bool operator==(const DetectResults&, const DetectResults&) = default;
};

// The detections a get_detection_object answer holds: the answer itself when it is a list, an
// object's last "objects" member, none in any other answer; the reader's message for a bad one.
std::expected<std::vector<DetectResults>, std::string> detections_of(const json::Value& answer);

// The robot's vision service. Each operation is one blocking RPC with the default time-out.
class VisionClient : public ServiceClient<VisionClient> {
 public:
  static constexpr const auto& api = vision_api;

  [[nodiscard]] Result<void> start_vision_service(const StartVisionServiceParameter& param);
  [[nodiscard]] Result<void> stop_vision_service();
  // The answer is the list itself or an object holding it under "objects"; any other answer
  // means nothing was detected. An element that does not read fails the whole call.
  [[nodiscard]] Result<std::vector<DetectResults>> get_detection_object_with_ratio(float focus_ratio);
  [[nodiscard]] Result<std::vector<DetectResults>> get_detection_object();

 private:
  friend ServiceClient;
  using ServiceClient::ServiceClient;
};

}  // namespace tarsel
