/*
 * Implements the gate's state. open and close set the uuid it admits, and evaluate, run for each
 * arriving sample, compares the payload's uuid with it under the same mutex. Answers to other
 * requests are counted and logged, and oversize ones are refused.
 */
#include "dds/answer_gate.h"

#include <span>

#include "dds/messages.h"
#include "diag/log.h"

namespace tarsel::dds {
namespace {

using diag::Level;

diag::Target rpc_log{"tarsel_sdk::rpc"};

}  // namespace

void AnswerGate::open(std::int32_t api_id, std::string_view request_uuid) {
  std::lock_guard guard(mutex_);
  api_id_ = api_id;
  request_uuid_ = request_uuid;
  // Counting restarts with each call, so others() reports only strays seen during this one.
  others_ = 0;
}

std::uint32_t AnswerGate::others() const {
  std::lock_guard guard(mutex_);
  return others_;
}

void AnswerGate::close() {
  std::lock_guard guard(mutex_);
  // The empty view is the closed state and no longer refers to the caller's id.
  request_uuid_ = {};
}

bool AnswerGate::evaluate(const SerializedPayload& payload, const FilterSampleInfo&, const GUID_t&) const {
  const auto uuid = peek_uuid(std::span<const std::uint8_t>(payload.data, payload.length));
  // A payload whose uuid cannot be read is refused before locking and is not counted.
  if (!uuid) return false;
  std::lock_guard guard(mutex_);
  if (request_uuid_.empty()) return false;
  if (*uuid != request_uuid_) {
    ++others_;
    diag::event(rpc_log, Level::debug, "ignoring response for a different request uuid",
                {{"service_topic", service_topic_},
                 {"api_id", std::int64_t{api_id_}},
                 {"request_uuid", request_uuid_},
                 {"response_uuid", *uuid}});
    return false;
  }
  // Size is checked only after the uuid matches, so an oversize answer to this call is logged,
  // e.g. 5 MiB against the 4 MiB limit.
  if (payload.length > max_answer_bytes) {
    diag::event(rpc_log, Level::warn, "ignoring response larger than the largest accepted",
                {{"service_topic", service_topic_},
                 {"api_id", std::int64_t{api_id_}},
                 {"request_uuid", request_uuid_},
                 {"response_bytes", std::int64_t{payload.length}},
                 {"max_answer_bytes", std::int64_t{max_answer_bytes}}});
    return false;
  }
  return true;
}

}  // namespace tarsel::dds
