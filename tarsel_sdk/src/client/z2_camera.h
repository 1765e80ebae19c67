/*
 * Declares the head camera service: its operation ids, names and argument keys, the mode and
 * status enumerations with the names their members go by, the parameter and response records, and
 * the client. The static api member ties Z2CameraClient to z2_camera_api, and ServiceClient
 * supplies the calls. ChangeModeParameter writes the same single key, "mode", that the table lists
 * for change_mode.
 */
#pragma once

#include <array>
#include <cstdint>
#include <expected>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "client/operation.h"
#include "client/service_client.h"
#include "dds/rpc.h"
#include "dds/topics.h"
#include "types/duration.h"
#include "types/error.h"
#include "types/robot.h"

namespace tarsel {

enum class Z2CameraApiId : std::int32_t {
  change_mode = 5001,
  get_status = 5002,
};

// Each entry pairs an id with an operation name and its argument keys; change_mode's single
// argument is named "mode", get_status takes none.
inline constexpr auto z2_camera_api =
    service_api<Z2CameraApiId>(dds::service_topic::z2_camera, "camera",
                               {
                                   {Z2CameraApiId::change_mode, "change_mode", {"mode"}},
                                   {Z2CameraApiId::get_status, "get_status"},
                               });

// Modes and statuses differ: get_status answers with CameraControlStatus, whose 0 and 1 match
// these but whose 2 and 3 mean error and null.
enum class CameraSetMode : std::int32_t {
  normal = 0,
  high_resolution = 1,
  normal_enable = 2,
  high_resolution_enable = 3,
};

enum class CameraControlStatus : std::int32_t { normal = 0, high_resolution = 1, error = 2, null = 3 };

template <> struct EnumInfo<CameraSetMode> {
  using E = CameraSetMode;
  static constexpr std::string_view name = "CameraSetMode";
  // One member per enumerator, giving each value the name it goes by, e.g.
  // CAMERA_MODE_NORMAL_ENABLE for 2.
  static constexpr std::array<EnumMember<E>, 4> members{{
      {"CAMERA_MODE_NORMAL", E::normal},
      {"CAMERA_MODE_HIGH_RESOLUTION", E::high_resolution},
      {"CAMERA_MODE_NORMAL_ENABLE", E::normal_enable},
      {"CAMERA_MODE_HIGH_RESOLUTION_ENABLE", E::high_resolution_enable},
  }};
};

template <> struct EnumInfo<CameraControlStatus> {
  using E = CameraControlStatus;
  static constexpr std::string_view name = "CameraControlStatus";
  static constexpr std::array<EnumMember<E>, 4> members{{
      {"CAMERA_STATUS_NORMAL", E::normal},
      {"CAMERA_STATUS_HIGH_RESOLUTION", E::high_resolution},
      {"CAMERA_STATUS_ERROR", E::error},
      {"CAMERA_STATUS_NULL", E::null},
  }};
};

struct ChangeModeParameter {
  CameraSetMode mode = CameraSetMode::normal;
  std::expected<std::string, std::string> to_json() const;
  friend bool operator==(const ChangeModeParameter&, const ChangeModeParameter&) = default;
};

struct Z2CameraGetStatusResponse {
  // Kept as the raw integer so that a status outside CameraControlStatus still reads; status_enum
  // gives the typed view.
  std::int32_t status = 0;
  // An object with "status" or a one-element array; a status outside the enumeration still reads.
  static std::expected<Z2CameraGetStatusResponse, std::string> from_json(std::string_view text);
  // Converts through enum_from; the optional covers a raw status that has no enumerator.
  std::optional<CameraControlStatus> status_enum() const { return enum_from<CameraControlStatus>(status); }
  friend bool operator==(const Z2CameraGetStatusResponse&, const Z2CameraGetStatusResponse&) = default;
};

// The robot's head camera service. Each operation is one blocking RPC with the default time-out.
class Z2CameraClient : public ServiceClient<Z2CameraClient> {
 public:
  static constexpr const auto& api = z2_camera_api;

  [[nodiscard]] Result<void> change_mode(CameraSetMode mode);
  [[nodiscard]] Result<Z2CameraGetStatusResponse> get_status();

 private:
  // With the inherited constructor private, only ServiceClient, as a friend, can construct this
  // client.
  friend ServiceClient;
  using ServiceClient::ServiceClient;
};

}  // namespace tarsel
