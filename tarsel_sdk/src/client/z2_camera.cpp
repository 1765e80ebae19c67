#include "client/z2_camera.h"

#include <utility>

#include "dds/topics.h"
#include "types/expected_macros.h"
#include "types/json_reader.h"
#include "types/json_writer.h"

namespace tarsel {
namespace {

constexpr auto get_status_response = json::record<Z2CameraGetStatusResponse>(
    "struct GetStatusResponse", json::field("status", &Z2CameraGetStatusResponse::status, json::i32));

}  // namespace

std::expected<std::string, std::string> ChangeModeParameter::to_json() const {
  return json::write(json::Object{{"mode", std::to_underlying(mode)}});
}

std::expected<Z2CameraGetStatusResponse, std::string> Z2CameraGetStatusResponse::from_json(std::string_view text) {
  return get_status_response.from_json(text);
}

Result<std::shared_ptr<Z2CameraClient>> Z2CameraClient::create() {
  return with_options({.service_topic = std::string(dds::service_topic::z2_camera)});
}

Result<std::shared_ptr<Z2CameraClient>> Z2CameraClient::with_startup_wait(Duration startup_wait) {
  return with_options({.service_topic = std::string(dds::service_topic::z2_camera), .startup_wait = startup_wait});
}

Result<std::shared_ptr<Z2CameraClient>> Z2CameraClient::with_options(dds::RpcClientOptions options) {
  TARSEL_ASSIGN_OR_RETURN(std::shared_ptr<dds::RpcClient> rpc, dds::RpcClient::create(std::move(options)));
  return std::shared_ptr<Z2CameraClient>(new Z2CameraClient(std::move(rpc)));
}

Result<void> Z2CameraClient::change_mode(CameraSetMode mode) {
  return rpc_->call_serialized_void(Z2CameraApiId::change_mode, ChangeModeParameter{mode});
}

Result<Z2CameraGetStatusResponse> Z2CameraClient::get_status() {
  return rpc_->call_response<Z2CameraGetStatusResponse>(Z2CameraApiId::get_status, std::string());
}

}  // namespace tarsel
