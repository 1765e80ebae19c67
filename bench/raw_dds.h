/*
 * Plain Fast DDS endpoints built on a DdsNode's publisher, subscriber and participant, each with a
 * topic made from a topic definition and its QoS. RawWriter and RawReader keep the moved-in node
 * and delete the endpoint and topic they created when destroyed. RawClient pairs a request writer
 * with a response reader on one base name. Per call, next_request sets a fresh uuid, then exchange
 * writes the request and reads until a response carries that uuid or the deadline passes.
 * take_sample is the blocking read loop under both the reader and code outside it.
 */
#pragma once

#include <fastdds/dds/domain/DomainParticipant.hpp>
#include <fastdds/dds/publisher/DataWriter.hpp>
#include <fastdds/dds/publisher/Publisher.hpp>
#include <fastdds/dds/publisher/qos/DataWriterQos.hpp>
#include <fastdds/dds/subscriber/DataReader.hpp>
#include <fastdds/dds/subscriber/SampleInfo.hpp>
#include <fastdds/dds/subscriber/Subscriber.hpp>
#include <fastdds/dds/subscriber/qos/DataReaderQos.hpp>
#include <fastdds/dds/topic/Topic.hpp>

#include <chrono>
#include <stdexcept>
#include <string>

#include "bench_util.h"
#include "dds/node.h"
#include "dds/topics.h"

// Plain Fast DDS writers and readers on a DdsNode's entities, without the SDK's wrappers: what
// the SDK's call path is measured against.
namespace tarsel::bench {

namespace fdds = eprosima::fastdds::dds;

// The usual Fast DDS reading loop: take, and block on the reader when nothing is there.
inline bool take_sample(fdds::DataReader& reader, void* sample, std::chrono::steady_clock::time_point deadline) {
  fdds::SampleInfo info;
  while (true) {
    // Drains every queued sample first, skipping those with no valid data, so it waits only when
    // the queue is empty.
    while (reader.take_next_sample(sample, &info) == ReturnCode_t::RETCODE_OK) {
      if (info.valid_data) return true;
    }
    const auto now = std::chrono::steady_clock::now();
    if (now >= deadline) return false;
    // Split for Duration_t into whole seconds and leftover nanoseconds: 2.5 s left gives 2 and
    // 500000000. The wait's result is ignored, since the outer loop takes again and rechecks the
    // deadline.
    const auto left = std::chrono::duration_cast<std::chrono::nanoseconds>(deadline - now);
    reader.wait_for_unread_message(
        eprosima::fastrtps::Duration_t(static_cast<std::int32_t>(left.count() / 1'000'000'000),
                                       static_cast<std::uint32_t>(left.count() % 1'000'000'000)));
  }
}

inline fdds::Topic* make_topic(const dds::DdsNode& node, const auto& topic_def) {
  auto topic = topic_def.create_topic(node.participant());
  if (!topic) throw std::runtime_error(topic.error().text());
  return *topic;
}

struct RawWriter {
  dds::DdsNode node;
  fdds::Topic* topic;
  fdds::DataWriter* writer;

  // topic is built from node, so node must stay declared before topic for the initializers to run
  // in that order.
  RawWriter(dds::DdsNode n, const auto& topic_def) : node(std::move(n)), topic(make_topic(node, topic_def)) {
    fdds::DataWriterQos qos;
    topic_def.qos.apply_to(qos);
    writer = node.publisher().create_datawriter(topic, qos);
    if (!writer) throw std::runtime_error("no data writer for " + topic_def.name);
  }
  ~RawWriter() {
    // The writer goes before its topic, which Fast DDS will not delete while an endpoint still
    // uses it.
    node.publisher().delete_datawriter(writer);
    node.participant().delete_topic(topic);
  }
  // A copy would delete the same writer and topic a second time.
  RawWriter(const RawWriter&) = delete;
  RawWriter& operator=(const RawWriter&) = delete;

  int matched() const {
    fdds::PublicationMatchedStatus status;
    writer->get_publication_matched_status(status);
    // Counts readers matched now, so it drops back when a responder goes away.
    return status.current_count;
  }
};

struct RawReader {
  dds::DdsNode node;
  fdds::Topic* topic;
  fdds::DataReader* reader;

  RawReader(dds::DdsNode n, const auto& topic_def) : node(std::move(n)), topic(make_topic(node, topic_def)) {
    fdds::DataReaderQos qos;
    topic_def.qos.apply_to(qos);
    reader = node.subscriber().create_datareader(topic, qos);
    if (!reader) throw std::runtime_error("no data reader for " + topic_def.name);
  }
  ~RawReader() {
    node.subscriber().delete_datareader(reader);
    node.participant().delete_topic(topic);
  }
  RawReader(const RawReader&) = delete;
  RawReader& operator=(const RawReader&) = delete;

  int matched() const {
    fdds::SubscriptionMatchedStatus status;
    reader->get_subscription_matched_status(status);
    return status.current_count;
  }

  bool take(void* sample, std::chrono::steady_clock::time_point deadline) const {
    return take_sample(*reader, sample, deadline);
  }
};

// The client half of the floor: a request writer and a response reader, nothing else.
struct RawClient {
  static constexpr auto call_timeout = std::chrono::seconds(5);

  RawWriter requests;
  RawReader responses;
  // Only the uuid changes between calls; the header is fixed and the body stays empty.
  dds::RpcReqMsg request{"", std::string(request_header), ""};
  dds::RpcRespMsg response;
  std::uint64_t sequence = 0;

  RawClient(const dds::DdsNode& node, const std::string& base)
      : requests(node, dds::request_topic(base)), responses(node, dds::response_topic(base)) {}

  bool matched() const { return requests.matched() > 0 && responses.matched() > 0; }

  // The id is made before the clock starts: the floor pays nothing but the exchange.
  void next_request() { request.uuid = counter_uuid(++sequence); }

  void exchange() {
    // One deadline covers the write and every response read, however many foreign ones come first.
    const auto deadline = Clock::now() + call_timeout;
    if (!requests.writer->write(&request)) throw std::runtime_error("raw write refused");
    do {
      // Answers with another uuid, such as a late reply to an earlier timed-out call, are read and
      // dropped.
      if (!responses.take(&response, deadline)) throw std::runtime_error("raw round trip timed out");
    } while (response.uuid != request.uuid);
  }
};

}  // namespace tarsel::bench
