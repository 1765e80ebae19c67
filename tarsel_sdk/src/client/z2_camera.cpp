/*
 * Implements the head camera client: change_mode sends the mode's integer as its one argument, and
 * get_status reads the reply through a record reader that keeps the status as a raw 32-bit
 * integer.
 */
#include "client/z2_camera.h"

#include <utility>

#include "client/request_body.h"
#include "types/json_reader.h"
#include "types/json_writer.h"

namespace tarsel {
namespace {

constexpr auto get_status_response = json::record<Z2CameraGetStatusResponse>(
    "struct GetStatusResponse", json::field("status", &Z2CameraGetStatusResponse::status, json::i32));

}  // namespace

std::expected<std::string, std::string> ChangeModeParameter::to_json() const {
  // The underlying integer is written, so high_resolution_enable becomes {"mode": 3}.
  return json::write(json::Object{{"mode", std::to_underlying(mode)}});
}

std::expected<Z2CameraGetStatusResponse, std::string> Z2CameraGetStatusResponse::from_json(std::string_view text) {
  return get_status_response.from_json(text);
}

Result<void> Z2CameraClient::change_mode(CameraSetMode mode) { return call<"change_mode">(mode); }

Result<Z2CameraGetStatusResponse> Z2CameraClient::get_status() {
  return call<"get_status", Z2CameraGetStatusResponse>();
}

}  // namespace tarsel
