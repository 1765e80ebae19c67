#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <expected>
#include <functional>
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

// A participant as the wire names it (its GUID prefix): which program a sample came from.
using ParticipantKey = std::array<std::uint8_t, 12>;

// One DDS participant on 127.0.0.1 only, with one publisher and one subscriber. Copies share
// the entities, which are deleted (in reverse order of creation) with the last copy.
class DdsNode {
 public:
  [[nodiscard]] static Result<DdsNode> create(std::uint16_t domain_id);

  eprosima::fastdds::dds::DomainParticipant& participant() const;
  eprosima::fastdds::dds::Publisher& publisher() const;
  eprosima::fastdds::dds::Subscriber& subscriber() const;

  // Called on a Fast DDS thread with each participant that leaves the domain: it said goodbye,
  // or its lease ran out. One per node; a later call replaces it.
  void on_participant_left(std::function<void(const ParticipantKey&)> left) const;

  // A one-way writer on a topic of its own, with the topic's QoS.
  template <class Msg> [[nodiscard]] Result<DdsPublisher<Msg>> publisher(const TopicSpec<Msg>& spec) const;

 private:
  struct Entities;
  explicit DdsNode(std::shared_ptr<const Entities> entities) : entities_(std::move(entities)) {}
  std::shared_ptr<const Entities> entities_;
};

// The Fast DDS entities of one end of a topic: the topic, a gated reader's filtered topic, then
// the data writer or reader; created in that order, each checked, deleted in reverse. Holds its
// node, so the participant outlives them. Samples pass through it untyped, so only the typed
// TopicWriter and TopicReader below, which fix the type with the topic, may pass them.
class TopicEndpoint {
 public:
  ~TopicEndpoint();
  TopicEndpoint(const TopicEndpoint&) = delete;
  TopicEndpoint& operator=(const TopicEndpoint&) = delete;

  const std::string& topic_name() const { return topic_name_; }
  // The other ends currently matched: readers this writer sends to, writers this reader hears.
  std::size_t matched() const;
  // A writer's: whether a reader is matched by `deadline`, woken by the match itself; within
  // 50 ms of a first match it waits until then, so the reader has matched the writer too.
  bool wait_for_reader(std::chrono::steady_clock::time_point deadline) const;
  // The same, only for the first caller of the endpoint's life; later ones go on at once.
  void wait_once_for_reader(std::chrono::steady_clock::time_point deadline) const;
  // A writer's: waits until every matched reader has acknowledged what was written, or until
  // `deadline`.
  void wait_for_acknowledgments(std::chrono::steady_clock::time_point deadline) const;

 private:
  template <class Msg> friend class TopicWriter;
  template <class Msg> friend class TopicReader;
  class Gate;
  class MatchWatch;

  // How the samples are typed: the DDS type name and its serialization.
  struct SampleType {
    std::string_view name;
    eprosima::fastdds::dds::TypeSupport support;
  };
  template <class Msg> static SampleType sample_type() { return {Msg::type_name, type_support<Msg>()}; }

  [[nodiscard]] static Result<std::unique_ptr<TopicEndpoint>> open_writer(const DdsNode& node, const std::string& name,
                                                                          const SampleType& type,
                                                                          const TopicQos& topic_qos,
                                                                          const TopicQos& writer_qos);
  [[nodiscard]] static Result<std::unique_ptr<TopicEndpoint>> open_reader(const DdsNode& node, const std::string& name,
                                                                          const SampleType& type, const TopicQos& qos,
                                                                          eprosima::fastdds::dds::IContentFilter* gate);
  TopicEndpoint(DdsNode node, std::string topic_name);
  [[nodiscard]] Result<void> create_topic(const SampleType& type, const TopicQos& qos);
  [[nodiscard]] Result<void> create_gate(eprosima::fastdds::dds::IContentFilter& filter);
  [[nodiscard]] Result<void> create_writer(const TopicQos& writer_qos);
  [[nodiscard]] Result<void> create_reader(const TopicQos& qos);

  // False when Fast DDS refuses the sample.
  bool write(const void* sample) const;
  // `sender`, when given, is set to the participant that wrote the sample.
  std::expected<bool, std::string> take_next(void* sample, std::chrono::steady_clock::time_point deadline,
                                             ParticipantKey* sender = nullptr) const;

  DdsNode node_;
  std::string topic_name_;
  eprosima::fastdds::dds::Topic* topic_ = nullptr;
  std::unique_ptr<Gate> gate_;
  std::unique_ptr<MatchWatch> match_watch_;  // a writer's; outlives the writer it listens to
  eprosima::fastdds::dds::DataWriter* writer_ = nullptr;
  eprosima::fastdds::dds::DataReader* reader_ = nullptr;
};

// A data writer of Msg samples and the topic it was made for.
template <class Msg> class TopicWriter {
 public:
  [[nodiscard]] static Result<TopicWriter> open(const DdsNode& node, const TopicSpec<Msg>& spec,
                                                const TopicQos& writer_qos) {
    auto end = TopicEndpoint::open_writer(node, spec.name, TopicEndpoint::sample_type<Msg>(), spec.qos, writer_qos);
    if (!end) return fail(std::move(end).error());
    return TopicWriter(*std::move(end));
  }

  // False when Fast DDS refuses the sample.
  bool write(const Msg& sample) const { return end_->write(&sample); }
  // The same, as the publish error that names the topic.
  [[nodiscard]] Result<void> publish(const Msg& sample) const {
    if (write(sample)) return {};
    return fail(DdsError::PublishFailed{"Fast DDS refused the sample on topic '" + topic_name() + "'"});
  }
  const std::string& topic_name() const { return end_->topic_name(); }
  // Readers this writer currently sends to.
  std::size_t matched_readers() const { return end_->matched(); }
  // A volatile writer drops what it writes while no reader is matched: this waits for one
  // until `deadline`, woken by the match, and for the reader's side of a fresh match; true
  // when one is there.
  bool wait_for_reader(std::chrono::steady_clock::time_point deadline) const { return end_->wait_for_reader(deadline); }
  // The same for the first caller of the writer's life only.
  void wait_once_for_reader(std::chrono::steady_clock::time_point deadline) const {
    end_->wait_once_for_reader(deadline);
  }
  void wait_for_acknowledgments(std::chrono::steady_clock::time_point deadline) const {
    end_->wait_for_acknowledgments(deadline);
  }

 private:
  explicit TopicWriter(std::unique_ptr<TopicEndpoint> end) : end_(std::move(end)) {}
  std::unique_ptr<TopicEndpoint> end_;
};

// A data reader of Msg samples and its topic, the reading side of TopicWriter.
template <class Msg> class TopicReader {
 public:
  [[nodiscard]] static Result<TopicReader> open(const DdsNode& node, const TopicSpec<Msg>& spec) {
    return open(node, spec, nullptr);
  }
  // A reader that stores only the samples `gate` lets through, judged on their bytes as they
  // arrive; the rest never take memory in it. The gate must outlive the reader.
  [[nodiscard]] static Result<TopicReader> open_gated(const DdsNode& node, const TopicSpec<Msg>& spec,
                                                      eprosima::fastdds::dds::IContentFilter& gate) {
    return open(node, spec, &gate);
  }

  // Takes the next valid sample into `sample`, waiting until `deadline`; one already waiting is
  // taken even when the deadline has passed. False when none came; the error is Fast DDS's
  // failure, as text.
  std::expected<bool, std::string> take_next(Msg& sample, std::chrono::steady_clock::time_point deadline,
                                             ParticipantKey* sender = nullptr) const {
    return end_->take_next(&sample, deadline, sender);
  }
  // Writers this reader currently receives from.
  std::size_t matched_writers() const { return end_->matched(); }

 private:
  [[nodiscard]] static Result<TopicReader> open(const DdsNode& node, const TopicSpec<Msg>& spec,
                                                eprosima::fastdds::dds::IContentFilter* gate) {
    auto end = TopicEndpoint::open_reader(node, spec.name, TopicEndpoint::sample_type<Msg>(), spec.qos, gate);
    if (!end) return fail(std::move(end).error());
    return TopicReader(*std::move(end));
  }
  explicit TopicReader(std::unique_ptr<TopicEndpoint> end) : end_(std::move(end)) {}
  std::unique_ptr<TopicEndpoint> end_;
};

// How long the first sample of a one-way writer waits for a reader: a Fast DDS participant with
// default settings announces itself every 3 s, and one that missed our announcement is found by
// its next one. Later samples never wait; without any reader they go nowhere, as one-way
// samples may. The same bound holds the writer's release until its readers have acknowledged
// what it wrote, so a program that ends right after a command still delivers it.
inline constexpr std::chrono::seconds first_reader_wait{3};

// A typed one-way writer; copies share it.
template <class Msg> class DdsPublisher {
 public:
  [[nodiscard]] Result<void> write(const Msg& message) const {
    writer_->wait_once_for_reader(std::chrono::steady_clock::now() + first_reader_wait);
    return writer_->publish(message);
  }

 private:
  friend class DdsNode;
  explicit DdsPublisher(std::shared_ptr<const TopicWriter<Msg>> writer) : writer_(std::move(writer)) {}
  std::shared_ptr<const TopicWriter<Msg>> writer_;
};

template <class Msg> Result<DdsPublisher<Msg>> DdsNode::publisher(const TopicSpec<Msg>& spec) const {
  auto writer = TopicWriter<Msg>::open(*this, spec, spec.qos);
  if (!writer) return fail(std::move(writer).error());
  return DdsPublisher<Msg>(std::shared_ptr<const TopicWriter<Msg>>(
      new TopicWriter<Msg>(*std::move(writer)), [](const TopicWriter<Msg>* released) {
        released->wait_for_acknowledgments(std::chrono::steady_clock::now() + first_reader_wait);
        delete released;
      }));
}

}  // namespace tarsel::dds
