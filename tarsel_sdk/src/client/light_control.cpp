#include "client/light_control.h"

#include <utility>

#include "dds/topics.h"
#include "types/expected_macros.h"
#include "types/json_writer.h"

namespace tarsel {

std::expected<std::string, std::string> SetLedLightColorParameter::to_json() const {
  return json::write(json::Object{{"r", r}, {"g", g}, {"b", b}});
}

Result<std::shared_ptr<LightControlClient>> LightControlClient::create() {
  return with_options({.service_topic = std::string(dds::service_topic::light_control)});
}

Result<std::shared_ptr<LightControlClient>> LightControlClient::with_startup_wait(Duration startup_wait) {
  return with_options({.service_topic = std::string(dds::service_topic::light_control), .startup_wait = startup_wait});
}

Result<std::shared_ptr<LightControlClient>> LightControlClient::with_options(dds::RpcClientOptions options) {
  TARSEL_ASSIGN_OR_RETURN(std::shared_ptr<dds::RpcClient> rpc, dds::RpcClient::create(std::move(options)));
  return std::shared_ptr<LightControlClient>(new LightControlClient(std::move(rpc)));
}

Result<void> LightControlClient::set_led_light_color(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
  return rpc_->call_serialized_void(LightControlApiId::set_led_light_color, SetLedLightColorParameter{r, g, b});
}

Result<void> LightControlClient::stop_led_light_control() {
  return rpc_->call_void(LightControlApiId::stop_led_light_control, std::string());
}

}  // namespace tarsel
