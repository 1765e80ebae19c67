#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <fastdds/dds/topic/TypeSupport.hpp>

// The messages exchanged with the robot's services and their bytes on the wire: the 4-byte
// encapsulation header (00 01 00 00 when written: CDR little-endian), then the fields in CDR.
namespace tarsel::dds {

struct RpcReqMsg {
  static constexpr std::string_view type_name = "tarsel_msgs::msg::dds_::RpcReqMsg_";
  std::string uuid;
  std::string header;
  std::string body;
  bool operator==(const RpcReqMsg&) const = default;
};

struct RpcRespMsg {
  static constexpr std::string_view type_name = "tarsel_msgs::msg::dds_::RpcRespMsg_";
  std::string uuid;
  std::string header;
  std::string body;
  bool operator==(const RpcRespMsg&) const = default;
};

struct GripperControl {
  static constexpr std::string_view type_name = "tarsel_interface::msg::dds_::GripperControl_";
  std::uint8_t hand = 0;  // 0 left, 1 right
  std::int32_t position = 0;
  std::int32_t force = 0;
  std::int32_t speed = 0;
  bool operator==(const GripperControl&) const = default;
};

// Only writers of the next two exist (nothing is ever written); the layouts are ours.
struct LightControlMsg {
  static constexpr std::string_view type_name = "tarsel_interface::msg::dds_::LightControlMsg_";
  std::uint8_t r = 0;
  std::uint8_t g = 0;
  std::uint8_t b = 0;
  bool operator==(const LightControlMsg&) const = default;
};

struct SafeMode {
  static constexpr std::string_view type_name = "tarsel_msgs::msg::dds_::BinaryData_";
  std::vector<std::uint8_t> data;
  bool operator==(const SafeMode&) const = default;
};

// Bytes of the whole serialized payload, encapsulation header included.
template <class Msg> std::size_t encoded_size(const Msg& message);
// Writes encoded_size(message) bytes to `out`; false if `out` is too small or a string is
// longer than its 32-bit length field can say.
template <class Msg> bool encode_into(const Msg& message, std::span<std::uint8_t> out);
// Empty when encode_into would fail (a string too long for its length field).
template <class Msg> std::vector<std::uint8_t> encode(const Msg& message);

// Reads a payload in CDR_LE or CDR_BE. nullopt for anything malformed: short payload, a string
// length beyond the payload, a string without its NUL or not UTF-8, another encapsulation.
// Never allocates more than the payload's size.
template <class Msg> std::optional<Msg> decode(std::span<const std::uint8_t> payload);

// The first string of an RpcReqMsg or RpcRespMsg payload (its uuid) as it stands in the bytes,
// without reading the rest; nullopt where decode would refuse the string itself.
std::optional<std::string_view> peek_uuid(std::span<const std::uint8_t> payload);

// The DDS type (a TopicDataType) named Msg::type_name, serializing with the functions above.
template <class Msg> eprosima::fastdds::dds::TypeSupport type_support();

}  // namespace tarsel::dds
