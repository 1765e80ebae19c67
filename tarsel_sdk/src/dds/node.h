#pragma once

#include <chrono>
#include <cstdint>
#include <expected>
#include <memory>
#include <string>

#include "dds/messages.h"
#include "dds/topics.h"
#include "types/error.h"

namespace eprosima::fastdds::dds {
class DomainParticipant;
class Publisher;
class Subscriber;
class DataWriter;
class DataReader;
class DataWriterQos;
class DataReaderQos;
class ContentFilteredTopic;
struct IContentFilter;
}  // namespace eprosima::fastdds::dds

namespace tarsel::dds {

template <class Msg> class DdsPublisher;

// One DDS participant on 127.0.0.1 only, with one publisher and one subscriber. Copies share
// the entities, which are deleted (in reverse order of creation) with the last copy.
class DdsNode {
 public:
  static Result<DdsNode> create(std::uint16_t domain_id);

  eprosima::fastdds::dds::DomainParticipant& participant() const;
  eprosima::fastdds::dds::Publisher& publisher() const;
  eprosima::fastdds::dds::Subscriber& subscriber() const;

  // A one-way writer on a topic of its own, with the topic's QoS.
  template <class Msg> Result<DdsPublisher<Msg>> publisher(const TopicSpec<Msg>& spec) const;

 private:
  struct Entities;
  explicit DdsNode(std::shared_ptr<const Entities> entities) : entities_(std::move(entities)) {}
  std::shared_ptr<const Entities> entities_;
};

// A data writer and the topic it was made for; deleted (writer first) when released. Holds
// its node, so the participant outlives it.
class TopicWriter {
 public:
  template <class Msg> static Result<std::unique_ptr<TopicWriter>> open(const DdsNode& node, const TopicSpec<Msg>& spec,
                                                                        const TopicQos& writer_qos) {
    return open(node, spec.name, Msg::type_name, type_support<Msg>(), spec.qos, writer_qos);
  }
  ~TopicWriter();
  TopicWriter(const TopicWriter&) = delete;
  TopicWriter& operator=(const TopicWriter&) = delete;

  // False when Fast DDS refuses the sample.
  bool write(const void* sample) const;
  const std::string& topic_name() const { return topic_name_; }
  // Readers this writer currently sends to.
  std::size_t matched_readers() const;

 private:
  static Result<std::unique_ptr<TopicWriter>> open(const DdsNode& node, const std::string& name,
                                                   std::string_view type_name,
                                                   const eprosima::fastdds::dds::TypeSupport& type,
                                                   const TopicQos& topic_qos, const TopicQos& writer_qos);
  TopicWriter(DdsNode node, std::string topic_name, eprosima::fastdds::dds::Topic* topic,
              eprosima::fastdds::dds::DataWriter* writer);

  DdsNode node_;
  std::string topic_name_;
  eprosima::fastdds::dds::Topic* topic_;
  eprosima::fastdds::dds::DataWriter* writer_;
};

// A data reader and its topic, the reading side of TopicWriter.
class TopicReader {
 public:
  template <class Msg>
  static Result<std::unique_ptr<TopicReader>> open(const DdsNode& node, const TopicSpec<Msg>& spec) {
    return open(node, spec.name, Msg::type_name, type_support<Msg>(), spec.qos, nullptr);
  }
  // A reader that stores only the samples `gate` lets through, judged on their bytes as they
  // arrive; the rest never take memory in it. The gate must outlive the reader.
  template <class Msg>
  static Result<std::unique_ptr<TopicReader>> open_gated(const DdsNode& node, const TopicSpec<Msg>& spec,
                                                         eprosima::fastdds::dds::IContentFilter& gate) {
    return open(node, spec.name, Msg::type_name, type_support<Msg>(), spec.qos, &gate);
  }
  ~TopicReader();
  TopicReader(const TopicReader&) = delete;
  TopicReader& operator=(const TopicReader&) = delete;

  // Takes the next valid sample into `sample` (of the reader's type), waiting until `deadline`;
  // one already waiting is taken even when the deadline has passed. False when none came; the
  // error is Fast DDS's failure, as text.
  std::expected<bool, std::string> take_next(void* sample, std::chrono::steady_clock::time_point deadline) const;
  // Writers this reader currently receives from.
  std::size_t matched_writers() const;

 private:
  class Gate;

  static Result<std::unique_ptr<TopicReader>> open(const DdsNode& node, const std::string& name,
                                                   std::string_view type_name,
                                                   const eprosima::fastdds::dds::TypeSupport& type, const TopicQos& qos,
                                                   eprosima::fastdds::dds::IContentFilter* gate);
  TopicReader(DdsNode node, eprosima::fastdds::dds::Topic* topic, std::unique_ptr<Gate> gate,
              eprosima::fastdds::dds::DataReader* reader);

  DdsNode node_;
  eprosima::fastdds::dds::Topic* topic_;
  std::unique_ptr<Gate> gate_;
  eprosima::fastdds::dds::DataReader* reader_;
};

// A typed one-way writer; copies share it.
template <class Msg> class DdsPublisher {
 public:
  Result<void> write(const Msg& message) const {
    if (writer_->write(&message)) return {};
    return fail(DdsError::PublishFailed{"Fast DDS refused the sample on topic '" + writer_->topic_name() + "'"});
  }

 private:
  friend class DdsNode;
  explicit DdsPublisher(std::shared_ptr<const TopicWriter> writer) : writer_(std::move(writer)) {}
  std::shared_ptr<const TopicWriter> writer_;
};

template <class Msg> Result<DdsPublisher<Msg>> DdsNode::publisher(const TopicSpec<Msg>& spec) const {
  auto writer = TopicWriter::open(*this, spec, spec.qos);
  if (!writer) return fail(std::move(writer).error());
  return DdsPublisher<Msg>(std::shared_ptr<const TopicWriter>(std::move(*writer)));
}

}  // namespace tarsel::dds
