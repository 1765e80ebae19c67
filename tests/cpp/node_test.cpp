#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include <fastdds/rtps/transport/UDPv4TransportDescriptor.h>
#include <fastrtps/utils/IPLocator.h>
#include <fastdds/dds/domain/DomainParticipant.hpp>
#include <fastdds/dds/domain/DomainParticipantFactory.hpp>
#include <fastdds/dds/domain/qos/DomainParticipantQos.hpp>
#include <fastdds/dds/subscriber/DataReader.hpp>
#include <fastdds/dds/subscriber/Subscriber.hpp>
#include <fastdds/dds/subscriber/qos/DataReaderQos.hpp>

#include "dds/node.h"
#include "dds/rpc.h"
#include "dds/service.h"
#include "scripted_responder.h"

namespace tarsel::dds {
namespace {

using namespace std::chrono_literals;

// A writer or reader takes samples of its topic's type only.
template <class Msg, class Sample>
concept Writes = requires(const TopicWriter<Msg>& writer, const Sample& sample) {
  writer.write(sample);
};
template <class Msg, class Sample>
concept Takes = requires(const TopicReader<Msg>& reader, Sample& sample) {
  reader.take_next(sample, std::chrono::steady_clock::now());
};
static_assert(Writes<RpcReqMsg, RpcReqMsg> && !Writes<RpcReqMsg, RpcRespMsg> && !Writes<GripperControl, SafeMode>);
static_assert(Takes<RpcRespMsg, RpcRespMsg> && !Takes<RpcRespMsg, RpcReqMsg> &&
              !Takes<GripperControl, LightControlMsg>);

DdsNode make_node() {
  auto node = DdsNode::create(0);
  EXPECT_TRUE(node.has_value()) << node.error().text();
  return *std::move(node);
}

// Local addresses of the UDP sockets this process has open, as `ss` reports them.
std::vector<std::string> own_udp_addresses() {
  std::vector<std::string> addresses;
  FILE* ss = popen("ss -H -u -a -n -p", "r");
  if (!ss) return addresses;
  const std::string mine = "pid=" + std::to_string(getpid()) + ",";
  char line[1024];
  while (fgets(line, sizeof line, ss)) {
    if (std::string(line).find(mine) == std::string::npos) continue;
    std::istringstream fields(line);
    std::string state, recv_q, send_q, local;
    fields >> state >> recv_q >> send_q >> local;
    addresses.push_back(local);
  }
  pclose(ss);
  return addresses;
}

TEST(DdsNode, BindsOnlyToLoopback) {
  const DdsNode node = make_node();
  const auto addresses = own_udp_addresses();
  ASSERT_FALSE(addresses.empty()) << "ss found no socket of this process";
  for (const std::string& address : addresses) {
    const bool loopback = address.starts_with("127.0.0.1:");
    const bool multicast_group = address.starts_with("239.255.0.1:");
    EXPECT_TRUE(loopback || multicast_group) << address;
  }
}

TEST(DdsNode, CopiesShareTheEntities) {
  auto first = std::make_unique<DdsNode>(make_node());
  const DdsNode second = *first;
  EXPECT_EQ(&first->participant(), &second.participant());
  EXPECT_EQ(&first->publisher(), &second.publisher());
  EXPECT_EQ(&first->subscriber(), &second.subscriber());
  EXPECT_EQ(first->participant().get_domain_id(), 0u);

  auto gripper = first->publisher(gripper_control_topic());
  ASSERT_TRUE(gripper.has_value()) << gripper.error().text();
  auto light = second.publisher(light_control_topic());
  ASSERT_TRUE(light.has_value()) << light.error().text();
  first.reset();
  EXPECT_TRUE(gripper->write({1, 0, 500, 500}).has_value());
  EXPECT_TRUE(light->write({}).has_value());
  EXPECT_TRUE(second.publisher(safe_mode_topic()).has_value());
}

TEST(DdsNode, ASecondTopicOfTheSameNameIsAnInitializationError) {
  const DdsNode node = make_node();
  auto first = node.publisher(gripper_control_topic());
  ASSERT_TRUE(first.has_value());
  auto second = node.publisher(gripper_control_topic());
  ASSERT_FALSE(second.has_value());
  EXPECT_TRUE(second.error().text().starts_with("DDS error: Failed to initialize DDS: ")) << second.error().text();
  EXPECT_NE(second.error().text().find("'rt/gripper_control'"), std::string::npos) << second.error().text();
}

// Both sides matched within ten seconds.
void expect_client_finds_service(std::string_view topic) {
  const DdsNode service_node = make_node();
  auto service = RpcService::create(service_node, topic);
  ASSERT_TRUE(service.has_value());
  auto client = RpcClient::create({std::string(topic), Duration::from_secs(5), Duration{}, 0});
  ASSERT_TRUE(client.has_value());
  EXPECT_TRUE(testing::eventually([&] { return (*client)->service_matched() && (*service)->client_matched(); }));
}

// Discovery runs over unicast ports only; with many participants already on the host the
// service must still be found.
TEST(DdsNode, FindsItsServiceAmongTwentyOtherParticipants) {
  std::vector<DdsNode> crowd;
  for (int i = 0; i < 20; ++i) crowd.push_back(make_node());
  expect_client_finds_service("rt/CrowdedTopic");
}

// Participant ids only grow within a process; the ports must not follow them.
TEST(DdsNode, FindsItsServiceAfterManyParticipantsCameAndWent) {
  for (int i = 0; i < 40; ++i) make_node();
  expect_client_finds_service("rt/LongLivedTopic");
}

// A new client must find a running service well inside the default 3 s start-up wait.
TEST(DdsNode, NewClientsFindARunningServiceWithinASecondAndAHalf) {
  const DdsNode service_node = make_node();
  auto service = RpcService::create(service_node, "rt/NewcomerTopic");
  ASSERT_TRUE(service.has_value());
  std::vector<std::shared_ptr<RpcClient>> clients;
  for (int i = 0; i < 8; ++i) {
    const auto created = std::chrono::steady_clock::now();
    auto client = RpcClient::create({"rt/NewcomerTopic", Duration::from_secs(5), Duration{}, 0});
    ASSERT_TRUE(client.has_value());
    ASSERT_TRUE(testing::eventually([&] { return (*client)->service_matched(); }));
    const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - created);
    EXPECT_LT(took, 1500ms) << "client " << i;
    clients.push_back(*std::move(client));
  }
}

namespace fdds = eprosima::fastdds::dds;

eprosima::fastrtps::rtps::Locator_t loopback(std::uint32_t port) {
  eprosima::fastrtps::rtps::Locator_t locator;
  eprosima::fastrtps::rtps::IPLocator::setIPv4(locator, 127, 0, 0, 1);
  locator.port = port;
  return locator;
}

// A reader of a service's requests on a plain participant with the SDK's loopback settings that
// announces itself once a minute: a newcomer can find it soon only from its reply to the
// newcomer's own announcement.
class RarelyAnnouncedService {
 public:
  explicit RarelyAnnouncedService(std::string_view base) {
    fdds::DomainParticipantQos qos;
    qos.transport().use_builtin_transports = false;
    auto udp = std::make_shared<eprosima::fastdds::rtps::UDPv4TransportDescriptor>();
    udp->interfaceWhiteList = {"127.0.0.1"};
    udp->maxInitialPeersRange = 32;
    qos.transport().user_transports = {udp};
    auto& builtin = qos.wire_protocol().builtin;
    builtin.initialPeersList.push_back(loopback(0));
    builtin.metatrafficUnicastLocatorList.push_back(loopback(7410));
    qos.wire_protocol().default_unicast_locator_list.push_back(loopback(7411));
    builtin.discovery_config.leaseDuration = {120, 0};
    builtin.discovery_config.leaseDuration_announcementperiod = {60, 0};
    participant_ = fdds::DomainParticipantFactory::get_instance()->create_participant(0, qos);
    if (!participant_) throw std::runtime_error("no participant");
    const auto requests = request_topic(base);
    auto topic = requests.create_topic(*participant_);
    if (!topic) throw std::runtime_error(topic.error().text());
    fdds::DataReaderQos reader_qos;
    requests.qos.apply_to(reader_qos);
    if (!participant_->create_subscriber(fdds::SUBSCRIBER_QOS_DEFAULT)->create_datareader(*topic, reader_qos)) {
      throw std::runtime_error("no reader");
    }
  }
  ~RarelyAnnouncedService() {
    participant_->delete_contained_entities();
    fdds::DomainParticipantFactory::get_instance()->delete_participant(participant_);
  }
  RarelyAnnouncedService(const RarelyAnnouncedService&) = delete;
  RarelyAnnouncedService& operator=(const RarelyAnnouncedService&) = delete;

 private:
  fdds::DomainParticipant* participant_ = nullptr;
};

// A running participant's reply to a newcomer's first announcement can reach the newcomer before
// Fast DDS listens on its ports (about one newcomer in ten here, measured); dropped, it left the
// newcomer to wait for the other's next periodic announcement, a minute away here. Forty
// newcomers all but surely meet that case.
TEST(DdsNode, NewParticipantsHearTheReplyToTheirFirstAnnouncement) {
  const RarelyAnnouncedService service("rt/RarelyAnnouncedTopic");
  for (int i = 0; i < 40; ++i) {
    const DdsNode client = make_node();
    auto requests = TopicWriter<RpcReqMsg>::open(client, request_topic("rt/RarelyAnnouncedTopic"), {});
    ASSERT_TRUE(requests.has_value()) << requests.error().text();
    EXPECT_TRUE(testing::eventually([&] { return requests->matched_readers() > 0; })) << "client " << i;
  }
}

// Requests are commands: one written while no service listened must not reach a service that
// starts later, even one whose reader asks for history.
TEST(DdsNode, ALateServiceGetsNoStaleRequest) {
  enum class Api : std::int32_t { move = 2001 };
  auto client = RpcClient::create({"rt/StaleTopic", Duration::from_millis(100), Duration{}, 0});
  ASSERT_TRUE(client.has_value());
  ASSERT_FALSE((*client)->call<EmptyResponse>(Api::move, R"({"vx":1.0})").has_value());

  const DdsNode service_node = make_node();
  const TopicSpec<RpcReqMsg> history_wanted{"rt/StaleTopicReq", qos_of(QosProfile::reliable_10_transient)};
  auto requests = TopicReader<RpcReqMsg>::open(service_node, history_wanted);
  ASSERT_TRUE(requests.has_value());
  // Such a reader does not match a volatile writer at all; if it did, the request would come.
  RpcReqMsg stale;
  EXPECT_EQ(requests->take_next(stale, std::chrono::steady_clock::now() + 1s), false) << stale.body;
}

}  // namespace
}  // namespace tarsel::dds
