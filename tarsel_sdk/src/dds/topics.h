#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include <fastdds/dds/core/policy/QosPolicies.hpp>

#include "dds/messages.h"
#include "types/error.h"

namespace eprosima::fastdds::dds {
class DomainParticipant;
class Topic;
}  // namespace eprosima::fastdds::dds

namespace tarsel::dds {

// The policies a topic sets; an empty entry leaves the DDS default.
struct TopicQos {
  std::optional<eprosima::fastdds::dds::ReliabilityQosPolicy> reliability;
  std::optional<eprosima::fastdds::dds::HistoryQosPolicy> history;
  std::optional<eprosima::fastdds::dds::DurabilityQosPolicy> durability;
  // Local only: resource limits are not matched between writers and readers.
  std::optional<eprosima::fastdds::dds::ResourceLimitsQosPolicy> resource_limits;

  // Copies the set entries onto a topic, writer or reader QoS.
  template <class DdsQos> void apply_to(DdsQos& qos) const {
    if (reliability) qos.reliability() = *reliability;
    if (history) qos.history() = *history;
    if (durability) qos.durability() = *durability;
    if (resource_limits) qos.resource_limits() = *resource_limits;
  }
};

// Every profile is RELIABLE with a 100 ms max blocking time.
enum class QosProfile {
  reliable_10,            // KEEP_LAST 10
  reliable_10_transient,  // KEEP_LAST 10, TRANSIENT_LOCAL
  reliable_all,           // KEEP_ALL
};
TopicQos qos_of(QosProfile profile);

[[nodiscard]] Result<eprosima::fastdds::dds::Topic*> create_topic(
    eprosima::fastdds::dds::DomainParticipant& participant, const std::string& name, std::string_view type_name,
    const eprosima::fastdds::dds::TypeSupport& type, const TopicQos& qos);

// A no-key topic carrying Msg, whose DDS type name is Msg::type_name.
template <class Msg> struct TopicSpec {
  static constexpr std::string_view type_name = Msg::type_name;
  std::string name;
  TopicQos qos;

  // Registers Msg's type on the participant and creates the topic.
  [[nodiscard]] Result<eprosima::fastdds::dds::Topic*> create_topic(
      eprosima::fastdds::dds::DomainParticipant& participant) const {
    return dds::create_topic(participant, name, type_name, type_support<Msg>(), qos);
  }
};

// The catalogue. Each RPC service is one service topic name; its request and response topics
// append "Req" and "Resp".
namespace service_topic {
inline constexpr std::string_view loco = "rt/LocoApiTopic";
inline constexpr std::string_view ai = "rt/AiApiTopic";
inline constexpr std::string_view lui = "rt/LuiApiTopic";
inline constexpr std::string_view vision = "rt/VisionApiTopic";
inline constexpr std::string_view light_control = "rt/LightControlApiTopic";
inline constexpr std::string_view z2_camera = "rt/Z2CameraControl";
inline constexpr std::array all{loco, ai, lui, vision, light_control, z2_camera};
}  // namespace service_topic

inline constexpr QosProfile request_profile = QosProfile::reliable_10;
inline constexpr QosProfile response_profile = QosProfile::reliable_10_transient;

TopicSpec<RpcReqMsg> request_topic(std::string_view base);
TopicSpec<RpcRespMsg> response_topic(std::string_view base);

// One-way topics of the robot motion client.
TopicSpec<GripperControl> gripper_control_topic();
TopicSpec<LightControlMsg> light_control_topic();
TopicSpec<SafeMode> safe_mode_topic();

}  // namespace tarsel::dds
