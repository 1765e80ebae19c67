#include "dds/node.h"

#include <fastdds/rtps/attributes/ServerAttributes.h>
#include <fastdds/rtps/common/InstanceHandle.h>
#include <fastdds/rtps/network/SenderResource.h>
#include <fastdds/rtps/participant/ParticipantDiscoveryInfo.h>
#include <fastdds/rtps/transport/ChainingTransport.h>
#include <fastdds/rtps/transport/ChainingTransportDescriptor.h>
#include <fastdds/rtps/transport/UDPv4TransportDescriptor.h>
#include <fastrtps/utils/IPLocator.h>
#include <fastdds/dds/domain/DomainParticipant.hpp>
#include <fastdds/dds/domain/DomainParticipantFactory.hpp>
#include <fastdds/dds/domain/DomainParticipantListener.hpp>
#include <fastdds/dds/domain/qos/DomainParticipantQos.hpp>
#include <fastdds/dds/log/Log.hpp>
#include <fastdds/dds/publisher/DataWriter.hpp>
#include <fastdds/dds/publisher/DataWriterListener.hpp>
#include <fastdds/dds/publisher/Publisher.hpp>
#include <fastdds/dds/publisher/qos/DataWriterQos.hpp>
#include <fastdds/dds/publisher/qos/PublisherQos.hpp>
#include <fastdds/dds/subscriber/DataReader.hpp>
#include <fastdds/dds/subscriber/SampleInfo.hpp>
#include <fastdds/dds/subscriber/Subscriber.hpp>
#include <fastdds/dds/subscriber/qos/DataReaderQos.hpp>
#include <fastdds/dds/subscriber/qos/SubscriberQos.hpp>
#include <fastdds/dds/topic/ContentFilteredTopic.hpp>
#include <fastdds/dds/topic/IContentFilterFactory.hpp>
#include <fastdds/dds/topic/Topic.hpp>
#include <fastdds/statistics/dds/domain/DomainParticipant.hpp>
#include <fastdds/statistics/topic_names.hpp>

#include <ifaddrs.h>
#include <netinet/in.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "dds/log_bridge.h"
#include "types/expected_macros.h"

namespace tarsel::dds {
namespace {

namespace fdds = eprosima::fastdds::dds;
namespace rtps = eprosima::fastrtps::rtps;
using Clock = std::chrono::steady_clock;

// Participant ids probed on 127.0.0.1. The loopback carries no multicast, so peers are found
// only through these unicast ports; Fast DDS's default of 4 fails once four participants run.
constexpr std::uint32_t initial_peers_range = 32;
const eprosima::fastrtps::Duration_t announcement_period(1, 0);

rtps::Locator_t loopback_locator(std::uint32_t port) {
  rtps::Locator_t locator;
  rtps::IPLocator::setIPv4(locator, 127, 0, 0, 1);
  locator.port = port;
  return locator;
}

// Fast DDS 2.9 enables a participant by sending its first announcement and only then
// registering the receivers of its own ports (RTPSParticipantImpl::enable); a datagram that
// arrives in between is dropped unread. That is where the reply of a participant already running
// lands when it comes at once (for one new program in seven to ten on the loopback), and Fast DDS
// replies to a newcomer's first announcement only: the newcomer learnt of it from its next
// periodic one, up to 3 s later with Fast DDS's defaults. What arrives before the participant
// exists is held here and handed on once it does.
class EarlyDatagrams {
 public:
  void receive(eprosima::fastdds::rtps::TransportReceiverInterface* next, const rtps::octet* data, std::uint32_t size,
               const rtps::Locator_t& local, const rtps::Locator_t& remote) {
    if (!open_.load(std::memory_order_acquire) && hold(next, data, size, local, remote)) return;
    next->OnDataReceived(data, size, local, remote);
  }

  // Called once the participant exists, its receivers registered.
  void open() {
    std::vector<Held> held;
    {
      std::lock_guard lock(mutex_);
      open_.store(true, std::memory_order_release);
      held.swap(held_);
    }
    for (const Held& datagram : held) {
      datagram.next->OnDataReceived(datagram.bytes.data(), static_cast<std::uint32_t>(datagram.bytes.size()),
                                    datagram.local, datagram.remote);
    }
  }

 private:
  // A participant's creation takes milliseconds; this much of the peers' replies meanwhile is
  // plenty (an announcement is a few hundred bytes), and the rest of a flood is dropped as Fast
  // DDS would drop it.
  static constexpr std::size_t most_held_bytes = 1 << 20;

  struct Held {
    eprosima::fastdds::rtps::TransportReceiverInterface* next;
    std::vector<rtps::octet> bytes;
    rtps::Locator_t local;
    rtps::Locator_t remote;
  };

  // False if the participant opened meanwhile: the datagram goes on at once.
  bool hold(eprosima::fastdds::rtps::TransportReceiverInterface* next, const rtps::octet* data, std::uint32_t size,
            const rtps::Locator_t& local, const rtps::Locator_t& remote) {
    std::lock_guard lock(mutex_);
    if (open_.load(std::memory_order_relaxed)) return false;
    if (held_bytes_ + size <= most_held_bytes) {
      held_.push_back({next, {data, data + size}, local, remote});
      held_bytes_ += size;
    }
    return true;
  }

  std::atomic<bool> open_{false};
  std::mutex mutex_;
  std::vector<Held> held_;
  std::size_t held_bytes_ = 0;
};

// This computer's IPv4 addresses. A service on this computer may bind every address yet announce
// only those of its network interfaces, which Fast DDS 2.9 refuses as local but not allowed;
// listening on every address, it is reached at the same port on 127.0.0.1.
class OwnAddresses {
 public:
  OwnAddresses() { read(); }

  bool contains(const rtps::Locator_t& locator) {
    const Address address = address_of(locator);
    std::lock_guard lock(mutex_);
    if (std::ranges::find(addresses_, address) != addresses_.end()) return true;
    // An address not seen may be one an interface got since. Only programs on this computer
    // reach our sockets, so unknown addresses are rare, and reading takes microseconds.
    read();
    return std::ranges::find(addresses_, address) != addresses_.end();
  }

 private:
  using Address = std::array<rtps::octet, 4>;

  static Address address_of(const rtps::Locator_t& locator) {
    const rtps::octet* ip = rtps::IPLocator::getIPv4(locator);
    return {ip[0], ip[1], ip[2], ip[3]};
  }

  // Under mutex_, but in the constructor.
  void read() {
    ifaddrs* interfaces = nullptr;
    if (getifaddrs(&interfaces) != 0) return;  // keeps what was read before
    addresses_.clear();
    for (const ifaddrs* entry = interfaces; entry; entry = entry->ifa_next) {
      if (!entry->ifa_addr || entry->ifa_addr->sa_family != AF_INET) continue;
      Address address;
      std::memcpy(address.data(), &reinterpret_cast<const sockaddr_in*>(entry->ifa_addr)->sin_addr, address.size());
      addresses_.push_back(address);
    }
    freeifaddrs(interfaces);
  }

  std::mutex mutex_;
  std::vector<Address> addresses_;
};

// UDPv4 on 127.0.0.1 with early datagrams held and this computer's own addresses reached through
// the loopback; sends and everything else go to the UDPv4 transport as they are.
struct LoopbackTransportDescriptor final : eprosima::fastdds::rtps::ChainingTransportDescriptor {
  LoopbackTransportDescriptor(std::shared_ptr<eprosima::fastdds::rtps::UDPv4TransportDescriptor> udp,
                              std::shared_ptr<EarlyDatagrams> early, std::shared_ptr<OwnAddresses> own_addresses)
      : ChainingTransportDescriptor(std::move(udp)), early(std::move(early)), own_addresses(std::move(own_addresses)) {}

  eprosima::fastdds::rtps::TransportInterface* create_transport() const override;

  std::shared_ptr<EarlyDatagrams> early;
  std::shared_ptr<OwnAddresses> own_addresses;
};

class LoopbackTransport final : public eprosima::fastdds::rtps::ChainingTransport {
 public:
  explicit LoopbackTransport(const LoopbackTransportDescriptor& descriptor)
      : ChainingTransport(descriptor), descriptor_(descriptor) {}

  eprosima::fastdds::rtps::TransportDescriptorInterface* get_configuration() override { return &descriptor_; }

  // A peer's unicast locator on one of this computer's addresses becomes 127.0.0.1 at its port;
  // any other address is left to the UDPv4 transport, which cannot reach it from 127.0.0.1.
  bool transform_remote_locator(const rtps::Locator_t& remote, rtps::Locator_t& result) const override {
    const bool own = remote.kind == LOCATOR_KIND_UDPv4 && !rtps::IPLocator::isMulticast(remote) &&
                     !rtps::IPLocator::isLocal(remote) && descriptor_.own_addresses->contains(remote);
    return ChainingTransport::transform_remote_locator(own ? loopback_locator(remote.port) : remote, result);
  }

  bool send(rtps::SenderResource* low_sender_resource, const rtps::octet* send_buffer, std::uint32_t send_buffer_size,
            rtps::LocatorsIterator* destination_locators_begin, rtps::LocatorsIterator* destination_locators_end,
            const Clock::time_point& timeout) override {
    return low_sender_resource->send(send_buffer, send_buffer_size, destination_locators_begin,
                                     destination_locators_end, timeout);
  }

  void receive(eprosima::fastdds::rtps::TransportReceiverInterface* next_receiver, const rtps::octet* receive_buffer,
               std::uint32_t receive_buffer_size, const rtps::Locator_t& local_locator,
               const rtps::Locator_t& remote_locator) override {
    descriptor_.early->receive(next_receiver, receive_buffer, receive_buffer_size, local_locator, remote_locator);
  }

 private:
  LoopbackTransportDescriptor descriptor_;
};

eprosima::fastdds::rtps::TransportInterface* LoopbackTransportDescriptor::create_transport() const {
  return new LoopbackTransport(*this);
}

// Every setting comes from here: the QoS is built from nothing, never from the factory's
// default, which an XML profile can change.
fdds::DomainParticipantQos loopback_participant_qos(std::uint16_t domain_id, std::shared_ptr<EarlyDatagrams> early,
                                                    std::shared_ptr<OwnAddresses> own_addresses) {
  fdds::DomainParticipantQos qos;
  qos.name("tarsel_sdk");
  qos.transport().use_builtin_transports = false;  // no shared memory either
  auto udp = std::make_shared<eprosima::fastdds::rtps::UDPv4TransportDescriptor>();
  udp->interfaceWhiteList = {"127.0.0.1"};
  udp->maxInitialPeersRange = initial_peers_range;
  qos.transport().user_transports = {
      std::make_shared<LoopbackTransportDescriptor>(std::move(udp), std::move(early), std::move(own_addresses))};

  // Port 0: the metatraffic port of every participant index within the range.
  qos.wire_protocol().builtin.initialPeersList.clear();
  qos.wire_protocol().builtin.initialPeersList.push_back(loopback_locator(0));
  // A service built on Fast DDS 2.9 that starts after a client loses the client's reply to its
  // first announcement (see EarlyDatagrams) and learns of the client at the client's next
  // periodic one: every 3 s by default, longer than the start-up wait leaves. Every 1 s, a
  // restarted service matches its clients well within it.
  qos.wire_protocol().builtin.discovery_config.leaseDuration_announcementperiod = announcement_period;

  // Own ports start at index 0's and move up to the lowest free one (Fast DDS steps over a
  // taken port). Left to Fast DDS they follow the participant id, which only grows within a
  // process: its 33rd participant would listen beyond every peer's probe range.
  const auto& ports = qos.wire_protocol().port;
  const std::uint32_t domain_base = ports.portBase + ports.domainIDGain * domain_id;
  qos.wire_protocol().builtin.metatrafficUnicastLocatorList.push_back(loopback_locator(domain_base + ports.offsetd1));
  qos.wire_protocol().default_unicast_locator_list.push_back(loopback_locator(domain_base + ports.offsetd3));
  return qos;
}

// Fast DDS 2.9 makes a SIMPLE participant a discovery-server client, which never meets ours,
// when ROS_DISCOVERY_SERVER is non-empty at its creation, looking first in the JSON file named by
// FASTDDS_ENVIRONMENT_FILE (a name it takes once, in the first load_profiles()). Both read as
// empty while this lives, so our participants stay on simple discovery and the file is never
// taken. Blanked and set back rather than unset: replacing a value swaps one pointer in environ,
// whose strings glibc never frees, so a getenv on another thread sees the old or the empty
// value; unsetenv and setenv would move and reallocate the array under it. One lock keeps
// creations from restoring each other's blank. Python code cannot look meanwhile: the caller
// holds the interpreter lock, and os.environ is a copy anyway.
class DiscoveryEnvironmentBlanked {
 public:
  DiscoveryEnvironmentBlanked() : lock_(mutex()) {
    for (const char* name : {"ROS_DISCOVERY_SERVER", "FASTDDS_ENVIRONMENT_FILE"}) {
      const char* value = std::getenv(name);
      if (value == nullptr || *value == '\0') continue;
      saved_.emplace_back(name, value);
      ::setenv(name, "", 1);
    }
  }
  ~DiscoveryEnvironmentBlanked() {
    for (const auto& [name, value] : saved_) ::setenv(name, value.c_str(), 1);
  }
  DiscoveryEnvironmentBlanked(const DiscoveryEnvironmentBlanked&) = delete;
  DiscoveryEnvironmentBlanked& operator=(const DiscoveryEnvironmentBlanked&) = delete;

 private:
  static std::mutex& mutex() {
    static std::mutex environment;
    return environment;
  }
  std::lock_guard<std::mutex> lock_;
  std::vector<std::pair<const char*, std::string>> saved_;
};

// Fast DDS reads the default XML file (working directory or FASTRTPS_DEFAULT_PROFILES_FILE) once,
// on first use; its <log> section adds consumers and its parse errors go to stdout. Reading it
// with no consumer in place, before the log is routed, keeps both out of the host's output.
void load_default_profiles_unheard() {
  static std::once_flag once;
  std::call_once(once, [] {
    fdds::Log::ClearConsumers();
    const DiscoveryEnvironmentBlanked blanked;
    fdds::DomainParticipantFactory::get_instance()->load_profiles();
  });
}

// FASTDDS_STATISTICS (in the environment or a FASTDDS_ENVIRONMENT_FILE) makes Fast DDS add
// these writers to every participant it enables; no QoS keeps them out, so they are removed.
// narrow() is a static_cast to a subclass Fast DDS never instantiates, so UBSan's dynamic type
// check rejects every call through it; that is the only way its statistics API can be used.
[[gnu::no_sanitize("vptr")]] void remove_statistics_writers(fdds::DomainParticipant& participant) {
  namespace st = eprosima::fastdds::statistics;
  auto* statistics = st::dds::DomainParticipant::narrow(&participant);
  if (!statistics) return;
  for (const char* topic :
       {st::HISTORY_LATENCY_TOPIC, st::NETWORK_LATENCY_TOPIC, st::PUBLICATION_THROUGHPUT_TOPIC,
        st::SUBSCRIPTION_THROUGHPUT_TOPIC, st::RTPS_SENT_TOPIC, st::RTPS_LOST_TOPIC, st::RESENT_DATAS_TOPIC,
        st::HEARTBEAT_COUNT_TOPIC, st::ACKNACK_COUNT_TOPIC, st::NACKFRAG_COUNT_TOPIC, st::GAP_COUNT_TOPIC,
        st::DATA_COUNT_TOPIC, st::PDP_PACKETS_TOPIC, st::EDP_PACKETS_TOPIC, st::DISCOVERY_TOPIC, st::SAMPLE_DATAS_TOPIC,
        st::PHYSICAL_DATA_TOPIC}) {
    statistics->disable_statistics_datawriter(topic);
  }
}

// Fast DDS waits take 32-bit seconds; longer waits loop.
eprosima::fastrtps::Duration_t bounded_wait(Clock::duration remaining) {
  const auto capped = std::min<Clock::duration>(remaining, std::chrono::hours(24));
  const auto secs = std::chrono::duration_cast<std::chrono::seconds>(capped);
  const auto nanos = std::chrono::duration_cast<std::chrono::nanoseconds>(capped - secs);
  return eprosima::fastrtps::Duration_t(static_cast<std::int32_t>(secs.count()),
                                        static_cast<std::uint32_t>(nanos.count()));
}

ParticipantKey participant_key(const rtps::GuidPrefix_t& prefix) {
  ParticipantKey key;
  std::copy(std::begin(prefix.value), std::end(prefix.value), key.begin());
  return key;
}

// Participants that leave, handed to whoever asked; set on the participant, so it outlives it.
class DepartureWatch final : public fdds::DomainParticipantListener {
 public:
  void on_participant_discovery(fdds::DomainParticipant*, rtps::ParticipantDiscoveryInfo&& info) override {
    if (info.status != rtps::ParticipantDiscoveryInfo::REMOVED_PARTICIPANT &&
        info.status != rtps::ParticipantDiscoveryInfo::DROPPED_PARTICIPANT) {
      return;
    }
    std::lock_guard lock(mutex_);
    if (left_) left_(participant_key(info.info.m_guid.guidPrefix));
  }

  void call(std::function<void(const ParticipantKey&)> left) {
    std::lock_guard lock(mutex_);
    left_ = std::move(left);
  }

 private:
  std::mutex mutex_;
  std::function<void(const ParticipantKey&)> left_;
};

}  // namespace

struct DdsNode::Entities {
  // Declared first, so it is destroyed after the participant that calls it.
  mutable DepartureWatch departures;
  fdds::DomainParticipant* participant = nullptr;
  fdds::Publisher* publisher = nullptr;
  fdds::Subscriber* subscriber = nullptr;

  Entities() = default;
  Entities(const Entities&) = delete;
  Entities& operator=(const Entities&) = delete;
  ~Entities() {
    if (subscriber) participant->delete_subscriber(subscriber);
    if (publisher) participant->delete_publisher(publisher);
    if (participant) fdds::DomainParticipantFactory::get_instance()->delete_participant(participant);
  }
};

Result<DdsNode> DdsNode::create(std::uint16_t domain_id) {
  load_default_profiles_unheard();
  route_fastdds_log();
  auto entities = std::make_shared<Entities>();
  const auto early = std::make_shared<EarlyDatagrams>();
  {
    const DiscoveryEnvironmentBlanked blanked;
    // Still set only if Fast DDS took the file's name before our first load_profiles() (the
    // host program used it first): better refused by name than every call timing out.
    if (const std::string servers = eprosima::fastdds::rtps::ros_discovery_server_env(); !servers.empty()) {
      return fail(DdsError::InitializationFailed{
          "Fast DDS would make this participant a client of the discovery server \"" + servers +
          "\" (ROS_DISCOVERY_SERVER, read from FASTDDS_ENVIRONMENT_FILE before the SDK started) instead of "
          "finding its peers on 127.0.0.1"});
    }
    entities->participant = fdds::DomainParticipantFactory::get_instance()->create_participant(
        domain_id, loopback_participant_qos(domain_id, early, std::make_shared<OwnAddresses>()));
  }
  if (!entities->participant) {
    return fail(DdsError::InitializationFailed{"Fast DDS could not create a participant in domain " +
                                               std::to_string(domain_id) + " on 127.0.0.1"});
  }
  early->open();
  remove_statistics_writers(*entities->participant);
  entities->publisher = entities->participant->create_publisher(fdds::PublisherQos());
  if (!entities->publisher) {
    return fail(DdsError::InitializationFailed{"Fast DDS could not create the participant's publisher"});
  }
  entities->subscriber = entities->participant->create_subscriber(fdds::SubscriberQos());
  if (!entities->subscriber) {
    return fail(DdsError::InitializationFailed{"Fast DDS could not create the participant's subscriber"});
  }
  return DdsNode(std::move(entities));
}

void DdsNode::on_participant_left(std::function<void(const ParticipantKey&)> left) const {
  entities_->departures.call(std::move(left));
  // No status bubbles up to it: only the discovery callback, which no mask governs.
  entities_->participant->set_listener(&entities_->departures, fdds::StatusMask::none());
}

fdds::DomainParticipant& DdsNode::participant() const { return *entities_->participant; }
fdds::Publisher& DdsNode::publisher() const { return *entities_->publisher; }
fdds::Subscriber& DdsNode::subscriber() const { return *entities_->subscriber; }

// A filter on one reader's participant: registered under a name of its own, with the filtered
// topic the reader is made on. Fast DDS asks this factory for the filter and gets the gate.
class TopicEndpoint::Gate final : public fdds::IContentFilterFactory {
 public:
  [[nodiscard]] static Result<std::unique_ptr<Gate>> create(const DdsNode& node, fdds::Topic& topic,
                                                            fdds::IContentFilter& filter) {
    static std::atomic<std::uint64_t> gates{0};
    const std::string id = std::to_string(gates.fetch_add(1, std::memory_order_relaxed));
    std::unique_ptr<Gate> gate(new Gate(node, "tarsel_gate_" + id, filter));
    if (node.participant().register_content_filter_factory(gate->class_name_.c_str(), gate.get()) !=
        ReturnCode_t::RETCODE_OK) {
      return fail(DdsError::SubscriberCreationFailed{topic.get_name(), "Fast DDS refused the reader's content filter"});
    }
    gate->registered_ = true;
    // The expression is ours to read; Fast DDS takes an empty one as "no filter".
    gate->filtered_ = node.participant().create_contentfilteredtopic(topic.get_name() + " gated " + id, &topic, "uuid",
                                                                     {}, gate->class_name_.c_str());
    if (!gate->filtered_) {
      return fail(DdsError::SubscriberCreationFailed{topic.get_name(), "Fast DDS could not create the filtered topic"});
    }
    return gate;
  }

  ~Gate() {
    if (filtered_) node_.participant().delete_contentfilteredtopic(filtered_);
    if (registered_) node_.participant().unregister_content_filter_factory(class_name_.c_str());
  }

  fdds::ContentFilteredTopic& topic() const { return *filtered_; }

  ReturnCode_t create_content_filter(const char*, const char*, const fdds::TopicDataType*, const char*,
                                     const ParameterSeq&, fdds::IContentFilter*& filter_instance) override {
    filter_instance = &filter_;
    return ReturnCode_t::RETCODE_OK;
  }
  ReturnCode_t delete_content_filter(const char*, fdds::IContentFilter*) override { return ReturnCode_t::RETCODE_OK; }

 private:
  Gate(DdsNode node, std::string class_name, fdds::IContentFilter& filter)
      : node_(std::move(node)), class_name_(std::move(class_name)), filter_(filter) {}

  DdsNode node_;
  std::string class_name_;
  fdds::IContentFilter& filter_;
  bool registered_ = false;
  fdds::ContentFilteredTopic* filtered_ = nullptr;
};

// Our writer matches a reader as soon as we learn of it, but the reader matches our writer only
// once it learns of us, a little later. A Cyclone DDS reader drops what arrives in between and,
// once matched, acknowledges it unread, so it is never resent: about a third of the first
// requests of new clients to a Cyclone DDS service were lost. Its side took 0.6 ms; a write
// waits until this long after the match, which costs only a first write right after discovery.
constexpr auto remote_match_margin = std::chrono::milliseconds(50);

// Counts a writer's matched readers as Fast DDS reports them, so a wait for the first one is
// woken by the match rather than polling.
class TopicEndpoint::MatchWatch final : public fdds::DataWriterListener {
 public:
  void on_publication_matched(fdds::DataWriter*, const fdds::PublicationMatchedStatus& status) override {
    {
      std::lock_guard lock(mutex_);
      if (readers_ == 0 && status.current_count > 0) matched_at_ = Clock::now();
      readers_ = status.current_count;
    }
    changed_.notify_all();
  }

  bool wait(Clock::time_point deadline) {
    std::unique_lock lock(mutex_);
    if (!changed_.wait_until(lock, deadline, [this] { return readers_ > 0; })) return false;
    const auto settled = matched_at_ + remote_match_margin;
    lock.unlock();
    if (Clock::now() < settled) std::this_thread::sleep_until(std::min(settled, deadline));
    return true;
  }

  bool first_wait() { return !first_wait_taken_.exchange(true); }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  std::int32_t readers_ = 0;
  Clock::time_point matched_at_;
  std::atomic<bool> first_wait_taken_{false};
};

TopicEndpoint::TopicEndpoint(DdsNode node, std::string topic_name)
    : node_(std::move(node)), topic_name_(std::move(topic_name)) {}

Result<std::unique_ptr<TopicEndpoint>> TopicEndpoint::open_writer(const DdsNode& node, const std::string& name,
                                                                  const SampleType& type, const TopicQos& topic_qos,
                                                                  const TopicQos& writer_qos) {
  std::unique_ptr<TopicEndpoint> end(new TopicEndpoint(node, name));
  TARSEL_RETURN_IF_ERROR(end->create_topic(type, topic_qos));
  TARSEL_RETURN_IF_ERROR(end->create_writer(writer_qos));
  return end;
}

Result<std::unique_ptr<TopicEndpoint>> TopicEndpoint::open_reader(const DdsNode& node, const std::string& name,
                                                                  const SampleType& type, const TopicQos& qos,
                                                                  fdds::IContentFilter* gate) {
  std::unique_ptr<TopicEndpoint> end(new TopicEndpoint(node, name));
  TARSEL_RETURN_IF_ERROR(end->create_topic(type, qos));
  if (gate) TARSEL_RETURN_IF_ERROR(end->create_gate(*gate));
  TARSEL_RETURN_IF_ERROR(end->create_reader(qos));
  return end;
}

TopicEndpoint::~TopicEndpoint() {
  if (reader_) node_.subscriber().delete_datareader(reader_);
  if (writer_) node_.publisher().delete_datawriter(writer_);
  gate_.reset();
  if (topic_) node_.participant().delete_topic(topic_);
}

Result<void> TopicEndpoint::create_topic(const SampleType& type, const TopicQos& qos) {
  TARSEL_ASSIGN_OR_RETURN(topic_, dds::create_topic(node_.participant(), topic_name_, type.name, type.support, qos));
  return {};
}

Result<void> TopicEndpoint::create_gate(fdds::IContentFilter& filter) {
  TARSEL_ASSIGN_OR_RETURN(gate_, Gate::create(node_, *topic_, filter));
  return {};
}

Result<void> TopicEndpoint::create_writer(const TopicQos& writer_qos) {
  fdds::DataWriterQos qos;
  // Fast DDS writers default to TRANSIENT_LOCAL, unlike DDS: a service starting late would
  // receive stale commands. An unset durability means the DDS default, VOLATILE.
  qos.durability().kind = fdds::VOLATILE_DURABILITY_QOS;
  writer_qos.apply_to(qos);
  match_watch_ = std::make_unique<MatchWatch>();
  writer_ =
      node_.publisher().create_datawriter(topic_, qos, match_watch_.get(), fdds::StatusMask::publication_matched());
  if (!writer_)
    return fail(DdsError::PublisherCreationFailed{topic_name_, "Fast DDS could not create the data writer"});
  return {};
}

Result<void> TopicEndpoint::create_reader(const TopicQos& qos) {
  fdds::DataReaderQos reader_qos;
  qos.apply_to(reader_qos);
  // Each sample's buffer is freed once taken (or filtered out): a pool would keep the largest
  // samples ever received, as many as the history holds, for as long as the reader lives.
  reader_qos.endpoint().history_memory_policy = rtps::DYNAMIC_RESERVE_MEMORY_MODE;
  fdds::TopicDescription* source = gate_ ? static_cast<fdds::TopicDescription*>(&gate_->topic()) : topic_;
  reader_ = node_.subscriber().create_datareader(source, reader_qos);
  if (!reader_) {
    return fail(DdsError::SubscriberCreationFailed{topic_name_, "Fast DDS could not create the data reader"});
  }
  return {};
}

bool TopicEndpoint::write(const void* sample) const {
  // Fast DDS takes a mutable pointer but only reads the sample.
  return writer_->write(const_cast<void*>(sample));
}

std::size_t TopicEndpoint::matched() const {
  if (writer_) {
    fdds::PublicationMatchedStatus status;
    writer_->get_publication_matched_status(status);
    return static_cast<std::size_t>(status.current_count);
  }
  fdds::SubscriptionMatchedStatus status;
  reader_->get_subscription_matched_status(status);
  return static_cast<std::size_t>(status.current_count);
}

bool TopicEndpoint::wait_for_reader(Clock::time_point deadline) const { return match_watch_->wait(deadline); }

void TopicEndpoint::wait_once_for_reader(Clock::time_point deadline) const {
  if (match_watch_->first_wait()) match_watch_->wait(deadline);
}

void TopicEndpoint::wait_for_acknowledgments(Clock::time_point deadline) const {
  writer_->wait_for_acknowledgments(bounded_wait(deadline - Clock::now()));
}

std::expected<bool, std::string> TopicEndpoint::take_next(void* sample, Clock::time_point deadline,
                                                          ParticipantKey* sender) const {
  fdds::SampleInfo info;
  while (true) {
    const ReturnCode_t taken = reader_->take_next_sample(sample, &info);
    if (taken == ReturnCode_t::RETCODE_OK) {
      if (!info.valid_data) continue;  // a writer's disposal or unregistration, not a sample
      if (sender) *sender = participant_key(rtps::iHandle2GUID(info.publication_handle).guidPrefix);
      return true;
    }
    if (taken != ReturnCode_t::RETCODE_NO_DATA) {
      return std::unexpected("Fast DDS take failed with return code " + std::to_string(taken()));
    }
    const Clock::time_point now = Clock::now();
    if (now >= deadline) return false;
    reader_->wait_for_unread_message(bounded_wait(deadline - now));
  }
}

}  // namespace tarsel::dds
