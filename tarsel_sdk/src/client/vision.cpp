/*
 * Implements the vision client: the JSON bodies of its parameter records, the reader of one
 * detection, and the shaping of a detection answer. get_detection_object_with_ratio first takes
 * the reply as any JSON value through AnyAnswer. detections_of then picks the list out of it, and
 * a reader failure becomes a serialization error. get_detection_object calls the same path with
 * the default focus ratio from GetDetectionObjectParameter.
 */
#include "client/vision.h"

#include "client/request_body.h"
#include "types/expected_macros.h"
#include "types/json_reader.h"
#include "types/json_writer.h"
#include "types/text.h"

namespace tarsel {

namespace {

using Api = VisionApiId;

// DetectResults::from_json and detections_of share this reader, so a lone detection and a list
// element follow the same rules: corners as 64-bit integers, conf as a float, position and
// rgb_mean as lists.
constexpr auto detect_results = json::record<DetectResults>(
    "struct DetectResults", json::field("xmin", &DetectResults::xmin, json::i64),
    json::field("ymin", &DetectResults::ymin, json::i64), json::field("xmax", &DetectResults::xmax, json::i64),
    json::field("ymax", &DetectResults::ymax, json::i64),
    json::field("position", &DetectResults::position, json::list(json::f32)),
    json::field("tag", &DetectResults::tag, json::string), json::field("conf", &DetectResults::conf, json::f32),
    json::field("rgb_mean", &DetectResults::rgb_mean, json::list(json::i32)));

// The detection answer as any JSON value; its shape is judged after the call, so that a bad
// element is reported as such rather than as an unreadable response.
struct AnyAnswer {
  json::Value value;
  static std::expected<AnyAnswer, std::string> from_json(std::string_view text) {
    auto value = json::parse_value(text);
    // Only text that is not JSON fails here, with the parser's message; any well-formed value,
    // even a bare number, passes on to detections_of.
    if (!value) return std::unexpected(std::move(value).error());
    return AnyAnswer{*std::move(value)};
  }
};

}  // namespace

std::expected<std::vector<DetectResults>, std::string> detections_of(const json::Value& answer) {
  constexpr auto detection_list = json::list(detect_results);
  if (answer.get<json::Value::Array>() != nullptr) return detection_list(answer);
  if (const auto* object = answer.get<json::Value::Object>()) {
    // The last one counts when "objects" repeats, as in a JSON map read into a dictionary.
    for (auto member = object->rbegin(); member != object->rend(); ++member) {
      // Walking from the end meets the last "objects" first: for {"objects": [], "objects": [d]}
      // the result is [d]. An "objects" that is not a list fails instead of giving none.
      if (member->key == "objects") return detection_list(member->value);
    }
  }
  // Null, a number, a string or an object without "objects" all give an empty list, not an error.
  return std::vector<DetectResults>{};
}

std::expected<std::string, std::string> StartVisionServiceParameter::to_json() const {
  return json::write(json::Object{{"enable_position", enable_position},
                                  {"enable_color", enable_color},
                                  {"enable_face_detection", enable_face_detection}});
}

std::expected<std::string, std::string> GetDetectionObjectParameter::to_json() const {
  return json::write(json::Object{{"focus_ratio", focus_ratio}});
}

std::expected<DetectResults, std::string> DetectResults::from_json(std::string_view text) {
  return detect_results.from_json(text);
}

Result<void> VisionClient::start_vision_service(const StartVisionServiceParameter& param) {
  return call_with_body<"start_vision_service">(record_body(param));
}

// Unlike the other operations without arguments, this one sends an empty object.
Result<void> VisionClient::stop_vision_service() { return call_with_body<"stop_vision_service">("{}"); }

Result<std::vector<DetectResults>> VisionClient::get_detection_object_with_ratio(float focus_ratio) {
  TARSEL_ASSIGN_OR_RETURN(AnyAnswer answer, (call<"get_detection_object_with_ratio", AnyAnswer>(focus_ratio)));
  auto detections = detections_of(answer.value);
  // The RPC itself succeeded, so a badly shaped answer is reported as a serialization error
  // carrying the reader's message.
  if (!detections) return fail(TarselError::Serialization{std::move(detections).error()});
  return *std::move(detections);
}

Result<std::vector<DetectResults>> VisionClient::get_detection_object() {
  // Uses the record's default, 0.33.
  return get_detection_object_with_ratio(GetDetectionObjectParameter{}.focus_ratio);
}

}  // namespace tarsel
