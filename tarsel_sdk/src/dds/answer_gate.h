#pragma once

#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>
#include <utility>

#include <fastdds/dds/topic/IContentFilter.hpp>

namespace tarsel::dds {

// Decides, as each answer arrives and before the reader stores it, whether the call in progress
// waits for it: only samples of at most max_answer_bytes whose uuid is the call's get through.
// Every client of a service receives every client's answers; without the gate a stranger's
// answers would pile up in the reader until the next call, however many and large they are.
class AnswerGate final : public eprosima::fastdds::dds::IContentFilter {
 public:
  // The largest answer a call accepts: the whole serialized sample (uuid, header and body).
  static constexpr std::uint32_t max_answer_bytes = 4u << 20;

  explicit AnswerGate(std::string service_topic) : service_topic_(std::move(service_topic)) {}

  // Lets through the answers to this request only; its id must outlive the call.
  void open(std::int32_t api_id, std::string_view request_uuid);
  // Lets nothing through.
  void close();
  // How many answers to other requests arrived since the last open().
  std::uint32_t others() const;

  bool evaluate(const SerializedPayload& payload, const FilterSampleInfo& sample_info,
                const GUID_t& reader_guid) const override;

 private:
  const std::string service_topic_;  // for the events it logs
  mutable std::mutex mutex_;
  std::int32_t api_id_ = 0;
  std::string_view request_uuid_;  // empty while closed: request ids never are
  mutable std::uint32_t others_ = 0;
};

}  // namespace tarsel::dds
