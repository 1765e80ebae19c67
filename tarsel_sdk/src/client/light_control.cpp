/*
 * Sends the LED service's two operations as RPCs, and writes a color parameter as a JSON object.
 */
#include "client/light_control.h"

#include <utility>

#include "client/request_body.h"
#include "types/json_writer.h"

namespace tarsel {

std::expected<std::string, std::string> SetLedLightColorParameter::to_json() const {
  return json::write(json::Object{{"r", r}, {"g", g}, {"b", b}});
}

Result<void> LightControlClient::set_led_light_color(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
  // This client keeps the base's in_order style, so the body's keys follow the table's order r, g,
  // b.
  return call<"set_led_light_color">(r, g, b);
}

// No arguments, so an empty body, not {}, goes out with the API number.
Result<void> LightControlClient::stop_led_light_control() { return call<"stop_led_light_control">(); }

}  // namespace tarsel
