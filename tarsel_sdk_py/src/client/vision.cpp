/*
 * Exposes the vision client to Python. A small wrapper adapts three booleans to the SDK's start
 * call. A null-terminated method table binds each operation to its SDK call, with one converter
 * per parameter. A class table pairs a read-only DetectResults record with the client class, and
 * vision_classes hands that table to registration.
 */
#include <string>
#include <tuple>

#include "client/register.h"
#include "client/vision.h"
#include "toolkit/client_class.h"
#include "toolkit/registry.h"
#include "toolkit/value_class.h"

// The vision client and its detection results.
namespace tarsel::py {
namespace {

// The SDK call takes one aggregate of three flags. This wrapper lets Python pass them as three
// separate Bool arguments, in the order position, color, face detection.
[[nodiscard]] Result<void> start_vision_service(VisionClient& client, bool enable_position, bool enable_color,
                                                bool enable_face_detection) {
  return client.start_vision_service({enable_position, enable_color, enable_face_detection});
}

using Client = ClientClass<VisionClient, vision_api>;
// The empty {} entry ends the table for CPython. The array has static storage because the client
// class keeps the pointer for the life of the type.
PyMethodDef client_methods[] = {
    Client::method<"start_vision_service", start_vision_service, Bool, Bool, Bool>(),
    Client::method<"stop_vision_service", &VisionClient::stop_vision_service>(),
    Client::method<"get_detection_object_with_ratio", &VisionClient::get_detection_object_with_ratio, Float32>(),
    Client::method<"get_detection_object", &VisionClient::get_detection_object>(),
    {},
};

// A detection shows its tag, confidence and box only.
constexpr auto classes = std::tuple{
    value_class(
        "DetectResults", Access::read_only,
        {field<&DetectResults::xmin, Int64>("xmin"), field<&DetectResults::ymin, Int64>("ymin"),
         field<&DetectResults::xmax, Int64>("xmax"), field<&DetectResults::ymax, Int64>("ymax"),
         field<&DetectResults::position, ListOf<Float32>>("position"), field<&DetectResults::tag, Text>("tag"),
         field<&DetectResults::conf, Float32>("conf"), field<&DetectResults::rgb_mean, ListOf<Int32>>("rgb_mean")},
        {.repr =
             [](const DetectResults& d) {
               // Only tag, conf and the box (xmin, ymin, xmax, ymax) appear here. Position and
               // rgb_mean are still readable as fields.
               return "DetectResults(tag=" + Text::repr(d.tag) + ", conf=" + Float32::repr(d.conf) + ", bbox=(" +
                      Int64::repr(d.xmin) + ", " + Int64::repr(d.ymin) + ", " + Int64::repr(d.xmax) + ", " +
                      Int64::repr(d.ymax) + "))";
             }}),
    client_class<Client>("VisionClient", client_methods),
};

}  // namespace

// The rows come from the classes tuple above, so a new record or client class is added there.
std::span<const ClassRow> vision_classes() { return class_table<classes>(); }

}  // namespace tarsel::py
