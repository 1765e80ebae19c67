#include "client/vision.h"
#include "client/register.h"
#include "lib.h"
#include "toolkit/client_class.h"
#include "toolkit/value_class.h"
#include "types/expected_macros.h"
#include "types/text.h"

// The vision client and its detection results.
namespace tarsel::py {
namespace {

constexpr Field<DetectResults> detect_fields[] = {
    field<&DetectResults::xmin, Int64>("xmin"),
    field<&DetectResults::ymin, Int64>("ymin"),
    field<&DetectResults::xmax, Int64>("xmax"),
    field<&DetectResults::ymax, Int64>("ymax"),
    field<&DetectResults::position, ListOf<Float32>>("position"),
    field<&DetectResults::tag, Text>("tag"),
    field<&DetectResults::conf, Float32>("conf"),
    field<&DetectResults::rgb_mean, ListOf<Int32>>("rgb_mean"),
};
std::string detect_repr(const DetectResults& d) {
  return "DetectResults(tag='" + d.tag + "', conf=" + text::float32(d.conf) + ", bbox=(" + std::to_string(d.xmin) +
         ", " + std::to_string(d.ymin) + ", " + std::to_string(d.xmax) + ", " + std::to_string(d.ymax) + "))";
}

Result<void> start_vision_service(VisionClient& client, bool enable_position, bool enable_color,
                                  bool enable_face_detection) {
  return client.start_vision_service({enable_position, enable_color, enable_face_detection});
}

using Client = ClientClass<VisionClient>;
PyMethodDef client_methods[] = {
    Client::method<"start_vision_service($self, enable_position, enable_color, enable_face_detection)",
                   start_vision_service, Bool, Bool, Bool>(),
    Client::method<"stop_vision_service($self)", &VisionClient::stop_vision_service>(),
    Client::method<"get_detection_object_with_ratio($self, focus_ratio)",
                   &VisionClient::get_detection_object_with_ratio, Float32>(),
    Client::method<"get_detection_object($self)", &VisionClient::get_detection_object>(),
    {},
};

}  // namespace

PyResult<void> register_vision(PyObject* module) {
  static const ValueClassSpec<DetectResults> detect{
      "DetectResults", "DetectResults(xmin, ymin, xmax, ymax, position, tag, conf, rgb_mean)\n--\n\n", detect_fields,
      Access::read_only, detect_repr};
  TARSEL_RETURN_IF_ERROR(add_class(module, ValueClass<DetectResults>::create(detect)));
  return add_class(module,
                   Client::create("VisionClient", "VisionClient(startup_wait_sec=None)\n--\n\n", client_methods));
}

}  // namespace tarsel::py
