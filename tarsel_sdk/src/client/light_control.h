/*
 * Declares the LED service's two API numbers, the table that names them and their parameters on
 * the light-control topic, a color parameter record, and a client. The client's methods hand an
 * operation name to ServiceClient, which resolves it in the table at compile time and sends the
 * RPC.
 */
#pragma once

#include <cstdint>
#include <expected>
#include <memory>
#include <string>

#include "client/operation.h"
#include "client/service_client.h"
#include "dds/rpc.h"
#include "dds/topics.h"
#include "types/duration.h"
#include "types/error.h"

namespace tarsel {

enum class LightControlApiId : std::int32_t {
  set_led_light_color = 2000,
  stop_led_light_control = 2001,
};

// ServiceClient takes the request topic from this table, and set_led_light_color's body keys come
// from the names r, g, b here.
inline constexpr auto light_control_api =
    service_api<LightControlApiId>(dds::service_topic::light_control, "light control",
                                   {
                                       {LightControlApiId::set_led_light_color, "set_led_light_color", {"r", "g", "b"}},
                                       {LightControlApiId::stop_led_light_control, "stop_led_light_control"},
                                   });

struct SetLedLightColorParameter {
  std::uint8_t r = 0;
  std::uint8_t g = 0;
  std::uint8_t b = 0;
  // Gives the color as a JSON object with keys r, g and b, or the writer's message when writing
  // fails.
  std::expected<std::string, std::string> to_json() const;
  friend bool operator==(const SetLedLightColorParameter&, const SetLedLightColorParameter&) = default;
};

// The robot's LED service. Each operation is one blocking RPC with the default time-out.
class LightControlClient : public ServiceClient<LightControlClient> {
 public:
  static constexpr const auto& api = light_control_api;

  [[nodiscard]] Result<void> set_led_light_color(std::uint8_t r, std::uint8_t g, std::uint8_t b);
  [[nodiscard]] Result<void> stop_led_light_control();

 private:
  // Lets ServiceClient reach the private inherited constructor through its default assemble, and
  // read body_style, which stays in_order here.
  friend ServiceClient;
  using ServiceClient::ServiceClient;
};

}  // namespace tarsel
