// Builds a service and a client the way the SDK does, then prints as JSON lines what the
// environment or the working directory could have changed: domain, transports, discovery,
// endpoint QoS, statistics writers, sockets, and whether the client found its service.
//   node_env_probe SERVICE_TOPIC [WAIT_SECONDS [--pause | --fastdds-first]]
// With --pause it then waits for a line on stdin and tries again (see main); with
// --fastdds-first Fast DDS loads its settings before the SDK does, as a host program that uses
// it directly would. Exits 0 once the facts are printed, matched or not; 2 when the SDK refused
// to start.
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include <fastdds/rtps/transport/ChainingTransportDescriptor.h>
#include <fastdds/rtps/transport/UDPv4TransportDescriptor.h>
#include <fastrtps/utils/IPLocator.h>
#include <fastrtps/xmlparser/XMLProfileManager.h>
#include <fastdds/dds/domain/DomainParticipant.hpp>
#include <fastdds/dds/domain/DomainParticipantFactory.hpp>
#include <fastdds/dds/domain/qos/DomainParticipantQos.hpp>
#include <fastdds/dds/log/Log.hpp>
#include <fastdds/dds/publisher/DataWriter.hpp>
#include <fastdds/dds/publisher/Publisher.hpp>
#include <fastdds/dds/publisher/qos/DataWriterQos.hpp>
#include <fastdds/dds/subscriber/DataReader.hpp>
#include <fastdds/dds/subscriber/Subscriber.hpp>
#include <fastdds/dds/subscriber/qos/DataReaderQos.hpp>
#include <fastdds/dds/topic/Topic.hpp>
#include <fastdds/dds/topic/TopicDescription.hpp>
#include <fastdds/dds/topic/qos/TopicQos.hpp>
#include <fastdds/statistics/topic_names.hpp>

#include "dds/node.h"
#include "dds/rpc.h"
#include "dds/service.h"

namespace {

namespace fdds = eprosima::fastdds::dds;
namespace rtps = eprosima::fastrtps::rtps;
using tarsel::dds::DdsNode;

// An error Fast DDS logs on demand, to see which log consumers are in place.
constexpr std::string_view unregistered_type = "tarsel_probe_unregistered_type";

std::string json_string(std::string_view text) {
  std::string out = "\"";
  for (const char c : text) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (static_cast<unsigned char>(c) < 0x20) {
      // Six characters plus the NUL fit in 8 bytes.
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
      out += escaped;
    } else {
      out += c;
    }
  }
  return out + "\"";
}

// Items must already be JSON; they are only joined with commas, with no escaping.
std::string array(const std::vector<std::string>& items) {
  std::string out = "[";
  for (std::size_t i = 0; i < items.size(); ++i) out += (i ? "," : "") + items[i];
  return out + "]";
}

std::string boolean(bool value) { return value ? "true" : "false"; }

// The IP address as text, a colon and the port number.
std::string locator_text(const rtps::Locator_t& locator) {
  return rtps::IPLocator::ip_to_string(locator) + ":" + std::to_string(locator.port);
}

std::string locators(const rtps::LocatorList_t& list) {
  std::vector<std::string> items;
  for (const auto& locator : list) items.push_back(json_string(locator_text(locator)));
  return array(items);
}

// Values outside the listed cases print as UNKNOWN rather than being dropped.
std::string discovery_name(rtps::DiscoveryProtocol_t protocol) {
  switch (protocol) {
    case rtps::DiscoveryProtocol_t::NONE: return "NONE";
    case rtps::DiscoveryProtocol_t::SIMPLE: return "SIMPLE";
    case rtps::DiscoveryProtocol_t::EXTERNAL: return "EXTERNAL";
    case rtps::DiscoveryProtocol_t::CLIENT: return "CLIENT";
    case rtps::DiscoveryProtocol_t::SERVER: return "SERVER";
    case rtps::DiscoveryProtocol_t::BACKUP: return "BACKUP";
    case rtps::DiscoveryProtocol_t::SUPER_CLIENT: return "SUPER_CLIENT";
  }
  return "UNKNOWN";
}

// UDPv4 descriptors show their interface allow list and initial peer range. A chaining descriptor
// prints the descriptor it wraps, recursively. Any other kind prints only as other.
std::string transport_text(const std::shared_ptr<eprosima::fastdds::rtps::TransportDescriptorInterface>& descriptor) {
  if (auto udp = std::dynamic_pointer_cast<eprosima::fastdds::rtps::UDPv4TransportDescriptor>(descriptor)) {
    std::vector<std::string> interfaces;
    for (const std::string& name : udp->interfaceWhiteList) interfaces.push_back(json_string(name));
    return "{\"kind\":\"UDPv4\",\"interfaces\":" + array(interfaces) +
           ",\"max_initial_peers_range\":" + std::to_string(udp->maxInitialPeersRange) + "}";
  }
  if (auto chained = std::dynamic_pointer_cast<eprosima::fastdds::rtps::ChainingTransportDescriptor>(descriptor)) {
    return "{\"kind\":\"chaining\",\"over\":" + transport_text(chained->low_level_descriptor) + "}";
  }
  return "{\"kind\":\"other\"}";
}

// The statistics writers Fast DDS put on the participant, seen through their topics.
std::vector<std::string> statistics_topics(fdds::DomainParticipant& participant) {
  namespace st = eprosima::fastdds::statistics;
  std::vector<std::string> found;
  // A fixed list of statistics topic names; each one the participant knows is reported, in this
  // order.
  for (const char* name :
       {st::HISTORY_LATENCY_TOPIC, st::NETWORK_LATENCY_TOPIC, st::PUBLICATION_THROUGHPUT_TOPIC,
        st::SUBSCRIPTION_THROUGHPUT_TOPIC, st::RTPS_SENT_TOPIC, st::RTPS_LOST_TOPIC, st::RESENT_DATAS_TOPIC,
        st::HEARTBEAT_COUNT_TOPIC, st::ACKNACK_COUNT_TOPIC, st::NACKFRAG_COUNT_TOPIC, st::GAP_COUNT_TOPIC,
        st::DATA_COUNT_TOPIC, st::PDP_PACKETS_TOPIC, st::EDP_PACKETS_TOPIC, st::DISCOVERY_TOPIC, st::SAMPLE_DATAS_TOPIC,
        st::PHYSICAL_DATA_TOPIC}) {
    if (participant.lookup_topicdescription(name) != nullptr) found.push_back(json_string(name));
  }
  return found;
}

void print_participant(std::string_view role, const DdsNode& node) {
  fdds::DomainParticipant& participant = node.participant();
  // One copy of the QoS, read for every field printed below.
  const fdds::DomainParticipantQos qos = participant.get_qos();
  std::vector<std::string> transports;
  for (const auto& descriptor : qos.transport().user_transports) transports.push_back(transport_text(descriptor));
  const auto& builtin = qos.wire_protocol().builtin;
  // One JSON line per participant; main calls it for the service's node and for the client's own
  // node.
  std::printf(
      "{\"fact\":\"participant\",\"role\":%s,\"domain\":%u,\"use_builtin_transports\":%s,\"user_transports\":%s,"
      "\"initial_peers\":%s,\"metatraffic_unicast\":%s,\"metatraffic_multicast\":%s,\"default_unicast\":%s,"
      "\"default_multicast\":%s,\"discovery\":%s,\"statistics_topics\":%s}\n",
      json_string(role).c_str(), participant.get_domain_id(), boolean(qos.transport().use_builtin_transports).c_str(),
      array(transports).c_str(), locators(builtin.initialPeersList).c_str(),
      locators(builtin.metatrafficUnicastLocatorList).c_str(),
      locators(builtin.metatrafficMulticastLocatorList).c_str(),
      locators(qos.wire_protocol().default_unicast_locator_list).c_str(),
      locators(qos.wire_protocol().default_multicast_locator_list).c_str(),
      json_string(discovery_name(qos.wire_protocol().builtin.discovery_config.discoveryProtocol)).c_str(),
      array(statistics_topics(participant)).c_str());
}

// Works for topic, writer and reader QoS alike. Any reliability other than RELIABLE prints as
// BEST_EFFORT, and any history other than KEEP_ALL prints as KEEP_LAST. Depth prints even under
// KEEP_ALL.
template <class Qos> std::string qos_summary(const Qos& qos) {
  const char* reliability = qos.reliability().kind == fdds::RELIABLE_RELIABILITY_QOS ? "RELIABLE" : "BEST_EFFORT";
  const char* history = qos.history().kind == fdds::KEEP_ALL_HISTORY_QOS ? "KEEP_ALL" : "KEEP_LAST";
  // Stays OTHER for a durability kind outside the four cases.
  const char* durability = "OTHER";
  switch (qos.durability().kind) {
    case fdds::VOLATILE_DURABILITY_QOS: durability = "VOLATILE"; break;
    case fdds::TRANSIENT_LOCAL_DURABILITY_QOS: durability = "TRANSIENT_LOCAL"; break;
    case fdds::TRANSIENT_DURABILITY_QOS: durability = "TRANSIENT"; break;
    case fdds::PERSISTENT_DURABILITY_QOS: durability = "PERSISTENT"; break;
  }
  return std::string("{\"reliability\":\"") + reliability + "\",\"history\":\"" + history +
         "\",\"depth\":" + std::to_string(qos.history().depth) + ",\"durability\":\"" + durability + "\"}";
}

template <class Qos>
void print_endpoint(std::string_view role, std::string_view kind, std::string_view topic, const Qos& qos) {
  std::printf("{\"fact\":\"endpoint\",\"role\":%s,\"kind\":%s,\"topic\":%s,\"qos\":%s}\n", json_string(role).c_str(),
              json_string(kind).c_str(), json_string(topic).c_str(), qos_summary(qos).c_str());
}

// Each writer gives two lines, its topic's QoS and its own, while each reader gives only its own.
void print_endpoints(std::string_view role, const DdsNode& node) {
  std::vector<fdds::DataWriter*> writers;
  node.publisher().get_datawriters(writers);
  for (fdds::DataWriter* writer : writers) {
    const std::string topic = writer->get_topic()->get_name();
    print_endpoint(role, "topic", topic, writer->get_topic()->get_qos());
    print_endpoint(role, "writer", topic, writer->get_qos());
  }
  std::vector<fdds::DataReader*> readers;
  node.subscriber().get_datareaders(readers);
  for (fdds::DataReader* reader : readers) {
    const std::string topic = reader->get_topicdescription()->get_name();
    print_endpoint(role, "reader", topic, reader->get_qos());
  }
}

// Local addresses of this process's UDP sockets, as `ss` reports them.
std::vector<std::string> own_udp_sockets() {
  std::vector<std::string> addresses;
  // -H drops the header line, -u keeps UDP, -a all states, -n numeric addresses, -p owning
  // processes; if ss cannot be started the list is simply empty.
  FILE* ss = popen("ss -H -u -a -n -p", "r");
  if (!ss) return addresses;
  // The trailing comma keeps pid 12 from matching a line of pid 123.
  const std::string mine = "pid=" + std::to_string(getpid()) + ",";
  char line[2048];
  while (std::fgets(line, sizeof line, ss)) {
    if (std::string_view(line).find(mine) == std::string_view::npos) continue;
    std::istringstream fields(line);
    std::string state, recv_q, send_q, local;
    // The fourth column of ss output is the local address and port.
    fields >> state >> recv_q >> send_q >> local;
    addresses.push_back(json_string(local));
  }
  pclose(ss);
  return addresses;
}

// What a default XML profile made of the defaults our entities do not use, to tell a file
// that was read from one that was not.
void print_xml_defaults(const DdsNode& node) {
  // The factory's current default participant QoS, which a loaded default profile would have
  // changed.
  const fdds::DomainParticipantQos participant =
      fdds::DomainParticipantFactory::get_instance()->get_default_participant_qos();
  std::printf(
      "{\"fact\":\"xml_defaults\",\"participant\":{\"use_builtin_transports\":%s,\"user_transports\":%zu,"
      "\"discovery\":%s},\"topic\":%s,\"writer\":%s,\"reader\":%s}\n",
      boolean(participant.transport().use_builtin_transports).c_str(), participant.transport().user_transports.size(),
      json_string(discovery_name(participant.wire_protocol().builtin.discovery_config.discoveryProtocol)).c_str(),
      qos_summary(node.participant().get_default_topic_qos()).c_str(),
      qos_summary(node.publisher().get_default_datawriter_qos()).c_str(),
      qos_summary(node.subscriber().get_default_datareader_qos()).c_str());
}

void print_library_settings() {
  const char* delivery = "OFF";
  // Intraprocess delivery shows whether Fast DDS passes samples between entities of one process
  // without the network.
  switch (eprosima::fastrtps::xmlparser::XMLProfileManager::library_settings().intraprocess_delivery) {
    case eprosima::fastrtps::INTRAPROCESS_FULL: delivery = "FULL"; break;
    case eprosima::fastrtps::INTRAPROCESS_USER_DATA_ONLY: delivery = "USER_DATA_ONLY"; break;
    case eprosima::fastrtps::INTRAPROCESS_OFF: break;
  }
  std::printf("{\"fact\":\"library\",\"intraprocess_delivery\":\"%s\"}\n", delivery);
}

// True only when each side has seen the other.
bool both_matched(const tarsel::dds::RpcClient& client, const tarsel::dds::RpcService& service) {
  return client.service_matched() && service.client_matched();
}

// Waits until the client and the service see each other, and says so.
void wait_and_print_match(std::string_view stage, const tarsel::dds::RpcClient& client,
                          const tarsel::dds::RpcService& service, int wait_seconds) {
  const auto start = std::chrono::steady_clock::now();
  const auto give_up = start + std::chrono::seconds(wait_seconds);
  // Polls every 5 ms; with WAIT_SECONDS 0 the state is checked once and printed without waiting.
  while (!both_matched(client, service) && std::chrono::steady_clock::now() < give_up) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  const auto waited =
      std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
  std::printf("{\"fact\":\"matched\",\"stage\":%s,\"client\":%s,\"service\":%s,\"waited_ms\":%lld}\n",
              json_string(stage).c_str(), boolean(client.service_matched()).c_str(),
              boolean(service.client_matched()).c_str(), static_cast<long long>(waited));
  // Flushed so a parent reading through a pipe gets the line before the probe goes on.
  std::fflush(stdout);
}

// The variables the SDK hides from Fast DDS while it creates a participant, as they are now.
void print_environment() {
  std::vector<std::string> variables;
  // Both variables are printed, set or not.
  for (const char* name : {"ROS_DISCOVERY_SERVER", "FASTDDS_ENVIRONMENT_FILE"}) {
    const char* value = std::getenv(name);
    // An unset variable prints as JSON null, not as an empty string.
    variables.push_back(json_string(name) + ":" + (value ? json_string(value) : "null"));
  }
  std::string object = "{";
  for (std::size_t i = 0; i < variables.size(); ++i) object += (i ? "," : "") + variables[i];
  // object is left open: the first closing brace of the format closes it and the second closes the
  // fact.
  std::printf("{\"fact\":\"environment\",\"variables\":%s}}\n", object.c_str());
}

// Prints an error fact and returns true when result holds an error, and false otherwise, so
// callers exit on true.
template <class T> bool report_failure(const tarsel::Result<T>& result) {
  if (result) return false;
  std::printf("{\"fact\":\"error\",\"text\":%s}\n", json_string(result.error().text()).c_str());
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: node_env_probe SERVICE_TOPIC [WAIT_SECONDS [--pause]]\n");
    // 64 for wrong usage, distinct from 2 for a refused start and 3 for end of input while paused.
    return 64;
  }
  const std::string service_topic = argv[1];
  // atoi gives 0 for text that is not a number, so a bad WAIT_SECONDS means no waiting.
  const int wait_seconds = argc > 2 ? std::atoi(argv[2]) : 5;
  // Only argv[3] is examined, so --pause and --fastdds-first cannot both take effect.
  const bool pause = argc > 3 && std::string_view(argv[3]) == "--pause";
  if (argc > 3 && std::string_view(argv[3]) == "--fastdds-first") {
    // Runs before DdsNode::create, so Fast DDS has loaded its profiles before any participant of
    // the SDK exists.
    fdds::DomainParticipantFactory::get_instance()->load_profiles();
  }

  // Domain 0; the service is created on this node.
  auto node = DdsNode::create(0);
  if (report_failure(node)) return 2;
  auto service = tarsel::dds::RpcService::create(*node, service_topic);
  if (report_failure(service)) return 2;
  tarsel::dds::RpcClientOptions options;
  options.service_topic = service_topic;
  // The client is created from options alone and has its own node, printed separately below.
  auto client = tarsel::dds::RpcClient::create(options);
  if (report_failure(client)) return 2;

  // Waiting first means every fact below describes the pair after discovery, or after giving up.
  wait_and_print_match("start", **client, **service, wait_seconds);
  print_participant("service", *node);
  print_participant("client", (*client)->node());
  print_endpoints("service", *node);
  print_endpoints("client", (*client)->node());
  print_xml_defaults(*node);
  print_library_settings();
  print_environment();
  std::printf("{\"fact\":\"sockets\",\"local\":%s}\n", array(own_udp_sockets()).c_str());

  // Fast DDS logs this as an error; whoever consumes its log gets it.
  fdds::Topic* bad = node->participant().create_topic("rt/tarsel_probe_unregistered", std::string(unregistered_type),
                                                      fdds::TopicQos());
  if (bad) node->participant().delete_topic(bad);
  // Drains the log queue to its consumers before the fact line, so anyone reading both sees them
  // in order.
  fdds::Log::Flush();
  std::printf("{\"fact\":\"log_provoked\",\"type\":%s}\n", json_string(unregistered_type).c_str());
  std::fflush(stdout);

  if (pause) {
    // The caller changes something (an environment file, say) and sends a line; then the
    // first pair is checked again and a client made afterwards tries the same service.
    std::printf("{\"fact\":\"paused\"}\n");
    std::fflush(stdout);
    char line[64];
    // End of input instead of a line exits with 3.
    if (!std::fgets(line, sizeof line, stdin)) return 3;
    // Waits one second before the first pair is checked again.
    std::this_thread::sleep_for(std::chrono::seconds(1));
    std::printf("{\"fact\":\"matched\",\"stage\":\"first_after_pause\",\"client\":%s,\"service\":%s}\n",
                boolean((*client)->service_matched()).c_str(), boolean((*service)->client_matched()).c_str());
    // Created after the change, so it starts from whatever settings are now in place.
    auto late = tarsel::dds::RpcClient::create(options);
    if (report_failure(late)) return 2;
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(wait_seconds);
    // Same 5 ms polling as wait_and_print_match, for the new client alone.
    while (!(*late)->service_matched() && std::chrono::steady_clock::now() < give_up) {
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    std::printf("{\"fact\":\"matched\",\"stage\":\"late_client\",\"client\":%s}\n",
                boolean((*late)->service_matched()).c_str());
    print_participant("late_client", (*late)->node());
    // Sockets again, to compare with the list printed before the pause.
    std::printf("{\"fact\":\"sockets\",\"stage\":\"after_pause\",\"local\":%s}\n", array(own_udp_sockets()).c_str());
    std::fflush(stdout);
  }
  return 0;
}
