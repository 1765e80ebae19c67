/*
 * Builds the QoS policies for each named profile, creates DDS topics from them, and names the
 * request, response and one-way topics. TopicQos entries are set from profiles here and copied
 * onto Fast DDS QoS objects, so a topic and its endpoints share the same settings.
 */
#include "dds/topics.h"

#include <fastdds/dds/domain/DomainParticipant.hpp>
#include <fastdds/dds/topic/Topic.hpp>
#include <fastdds/dds/topic/TypeSupport.hpp>
#include <fastdds/dds/topic/qos/TopicQos.hpp>

namespace tarsel::dds {
namespace {

namespace fdds = eprosima::fastdds::dds;

fdds::ReliabilityQosPolicy reliable() {
  fdds::ReliabilityQosPolicy policy;
  // RELIABLE makes a writer retransmit lost samples; a writer waits at most the time below when
  // its history is full.
  policy.kind = fdds::RELIABLE_RELIABILITY_QOS;
  // 100 ms as the RTPS time format holds it.
  policy.max_blocking_time.seconds = 0;
  policy.max_blocking_time.fraction(0x19999999);
  return policy;
}

fdds::HistoryQosPolicy history(fdds::HistoryQosPolicyKind kind) {
  fdds::HistoryQosPolicy policy;
  policy.kind = kind;
  policy.depth = 10;  // ignored for KEEP_ALL
  return policy;
}

fdds::DurabilityQosPolicy transient_local() {
  fdds::DurabilityQosPolicy policy;
  policy.kind = fdds::TRANSIENT_LOCAL_DURABILITY_QOS;
  return policy;
}

}  // namespace

// Every profile shares the same reliability; they differ only in history kind and in whether
// durability is set.
TopicQos qos_of(QosProfile profile) {
  switch (profile) {
    case QosProfile::reliable_10: return {reliable(), history(fdds::KEEP_LAST_HISTORY_QOS), std::nullopt};
    case QosProfile::reliable_10_transient:
      return {reliable(), history(fdds::KEEP_LAST_HISTORY_QOS), transient_local()};
    case QosProfile::reliable_all: return {reliable(), history(fdds::KEEP_ALL_HISTORY_QOS), std::nullopt};
  }
  // Reached only for a value outside the enumeration, which leaves every policy at the DDS
  // default.
  return {};
}

Result<fdds::Topic*> create_topic(fdds::DomainParticipant& participant, const std::string& name,
                                  std::string_view type_name, const fdds::TypeSupport& type, const TopicQos& qos) {
  // The type is registered under its own type name before the topic that refers to that name is
  // created.
  if (participant.register_type(type, std::string(type_name)) != ReturnCode_t::RETCODE_OK) {
    return fail(DdsError::InitializationFailed{"Fast DDS refused to register type " + std::string(type_name) +
                                               " for topic '" + name + "'"});
  }
  // Built from nothing, not from the participant's default, which an XML profile can change.
  fdds::TopicQos topic_qos;
  qos.apply_to(topic_qos);
  fdds::Topic* topic = participant.create_topic(name, std::string(type_name), topic_qos);
  if (!topic) {
    return fail(DdsError::InitializationFailed{"Fast DDS could not create topic '" + name + "' of type " +
                                               std::string(type_name)});
  }
  return topic;
}

TopicSpec<RpcReqMsg> request_topic(std::string_view base) {
  return {std::string(base) + "Req", qos_of(request_profile)};
}
TopicSpec<RpcRespMsg> response_topic(std::string_view base) {
  // TRANSIENT_LOCAL lets answers written before a client's reader matched still reach it, up to
  // the ten kept.
  return {std::string(base) + "Resp", qos_of(response_profile)};
}

TopicSpec<GripperControl> gripper_control_topic() { return {"rt/gripper_control", qos_of(QosProfile::reliable_10)}; }
TopicSpec<LightControlMsg> light_control_topic() { return {"rt/light_control", qos_of(QosProfile::reliable_10)}; }
TopicSpec<SafeMode> safe_mode_topic() { return {"rt/enter_safe_mode", qos_of(QosProfile::reliable_all)}; }

}  // namespace tarsel::dds
