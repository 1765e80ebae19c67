// Reads the input as every answer the SDK reads off the wire: a response header's status, the
// empty answer, each answer record and the detection list. None may crash, and the readers must
// agree with each other: the outline with the full tree, a record with the same record in a
// list, a position with its own text written back.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <expected>
#include <string>
#include <string_view>

#include "client/vision.h"
#include "client/z2_camera.h"
#include "dds/rpc.h"
#include "types/json_reader.h"
#include "types/robot.h"

namespace {

using namespace tarsel;

[[noreturn]] void fail(std::string_view why, std::string_view text) {
  std::fprintf(stderr, "%.*s: %.*s\n", static_cast<int>(why.size()), why.data(), static_cast<int>(text.size()),
               text.data());
  std::abort();
}

// Whether the read succeeded; a failed one must say why.
template <class T> bool succeeded(const std::expected<T, std::string>& read, std::string_view text) {
  if (!read && read.error().empty()) fail("a read failed without a message", text);
  return read.has_value();
}

std::size_t length_of(const json::Value& value) {
  if (const auto* array = value.get<json::Value::Array>()) return array->size();
  if (const auto* object = value.get<json::Value::Object>()) return object->size();
  return 0;
}

const json::Value* last_member(const json::Value& value, std::string_view key) {
  const auto* object = value.get<json::Value::Object>();
  if (object == nullptr) return nullptr;
  for (auto member = object->rbegin(); member != object->rend(); ++member) {
    if (member->key == key) return &member->value;
  }
  return nullptr;
}

// The outline is the tree's top level: the same verdict, kind, length and member.
void check_outline(std::string_view text, const json::Read<json::Value>& tree, std::string_view key) {
  const auto outline = json::outline(text, key);
  if (outline.has_value() != tree.has_value()) fail("outline and tree disagree on the text", text);
  if (!tree) {
    if (outline.error() != tree.error()) fail("outline and tree fail differently", text);
    return;
  }
  if (json::describe(outline->top) != json::describe(*tree)) fail("outline top differs", text);
  if (outline->length != length_of(*tree)) fail("outline length differs", text);
  const json::Value* member = last_member(*tree, key);
  if (outline->member.has_value() != (member != nullptr)) fail("outline member presence differs", text);
  if (member && json::describe(*outline->member) != json::describe(*member)) fail("outline member differs", text);
}

// Any object or an empty array, nothing else.
void check_empty_response(std::string_view text, const json::Read<json::Value>& tree) {
  const bool empty_array = tree && tree->get<json::Value::Array>() && length_of(*tree) == 0;
  const bool expected = tree && (tree->get<json::Value::Object>() || empty_array);
  if (succeeded(dds::EmptyResponse::from_json(text), text) != expected) {
    fail(expected ? "empty answer refused" : "empty answer accepted", text);
  }
}

// The SDK writes positions as request values: what reads must come back the same from that text,
// unless a coordinate overflowed to infinity, which is written as null.
void check_position(std::string_view text) {
  const auto position = Position::from_json(text);
  if (!succeeded(position, text) || !std::isfinite(position->x) || !std::isfinite(position->y) ||
      !std::isfinite(position->z)) {
    return;
  }
  const auto again = Position::from_json(json_value(*position).dump());
  if (!again || !(*again == *position)) fail("position does not survive its own text", text);
}

// A detection that reads alone reads the same as a list of one.
void check_detections(std::string_view text) {
  const auto alone = DetectResults::from_json(text);
  const auto listed = json::parse_value("[" + std::string(text) + "]");
  if (!succeeded(alone, text) || !listed) return;  // the list may be one level too deep
  const auto detections = detections_of(*listed);
  if (!succeeded(detections, text) || detections->size() != 1 || !((*detections)[0] == *alone)) {
    fail("a detection reads differently in a list", text);
  }
}

template <class R> void read_record(std::string_view text) { (void)succeeded(R::from_json(text), text); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const auto tree = json::parse_value(text);
  (void)succeeded(tree, text);
  check_outline(text, tree, "status");
  if (const auto* object = tree ? tree->get<json::Value::Object>() : nullptr; object && !object->empty()) {
    check_outline(text, tree, object->front().key);
  }
  (void)dds::parse_status_from_header(text);
  check_empty_response(text, tree);
  read_record<GetModeResponse>(text);
  read_record<GetStatusResponse>(text);
  read_record<GetRobotInfoResponse>(text);
  read_record<LoadCustomTrainedTrajResponse>(text);
  read_record<Transform>(text);
  read_record<Quaternion>(text);
  read_record<Z2CameraGetStatusResponse>(text);
  check_position(text);
  check_detections(text);
  if (tree) (void)succeeded(detections_of(*tree), text);
  return 0;
}
