/*
 * Renders each error family as user-facing text: each text() visits its kind with one lambda per
 * alternative and joins fixed wording with the case's fields through cat. TarselError::text puts a
 * family prefix before the nested family's own text, so a bad RPC request reads "RPC error: Bad
 * request: boom". Of TarselError's cases, only Other returns its message with no prefix.
 */
#include "types/error.h"

#include <initializer_list>
#include <string_view>

#include "types/text.h"

namespace tarsel {
namespace {

// Without a generic fallback, std::visit fails to compile when a variant gains an
// alternative that no lambda handles.
template <class... Fs> struct overloaded : Fs... { using Fs::operator()...; };

// Parts are views; temporaries such as std::to_string results live until the end of the full
// expression that calls cat, so they outlive the concatenation.
std::string cat(std::initializer_list<std::string_view> parts) {
  std::string out;
  for (const std::string_view part : parts) out += part;
  return out;
}

}  // namespace

std::string DdsError::text() const {
  return std::visit(overloaded{
                        [](const InitializationFailed& e) {
                          // Example: reason "no interface" gives "Failed to initialize DDS: no
                          // interface".
                          return cat({"Failed to initialize DDS: ", e.reason});
                        },
                        [](const PublisherCreationFailed& e) {
                          // The topic goes inside single quotes: topic "cmd" and reason "timeout"
                          // give "Failed to create publisher for topic 'cmd': timeout".
                          return cat({"Failed to create publisher for topic '", e.topic, "': ", e.reason});
                        },
                        [](const SubscriberCreationFailed& e) {
                          return cat({"Failed to create subscriber for topic '", e.topic, "': ", e.reason});
                        },
                        [](const PublishFailed& e) {
                          return cat({"Failed to publish message: ", e.reason});
                        },
                        [](const ReceiveFailed& e) {
                          return cat({"Failed to receive message: ", e.reason});
                        },
                        [](const NotInitialized&) { return std::string("DDS participant not initialized"); },
                    },
                    kind);
}

std::string RpcError::text() const {
  return std::visit(overloaded{
                        [](const Timeout& e) {
                          // The Duration is rendered by text::duration rather than as raw seconds
                          // and nanoseconds.
                          return cat({"RPC request timed out after ", text::duration(e.timeout)});
                        },
                        [](const BadRequest& e) {
                          return cat({"Bad request: ", e.message});
                        },
                        [](const InternalServerError& e) {
                          return cat({"Internal server error: ", e.message});
                        },
                        [](const ServerRefused& e) {
                          return cat({"Server refused request: ", e.message});
                        },
                        [](const StateConflict& e) {
                          return cat({"Request conflicts with current robot state: ", e.message});
                        },
                        [](const TooFrequent& e) {
                          return cat({"Request rejected because it is too frequent: ", e.message});
                        },
                        [](const StateTransitionFailed& e) {
                          return cat({"State transition failed: ", e.message});
                        },
                        [](const InvalidStatusCode& e) {
                          // Only the number is shown, e.g. "Invalid RPC status code: 42".
                          return cat({"Invalid RPC status code: ", std::to_string(e.status)});
                        },
                        [](const RequestFailed& e) {
                          // Status comes before the message: status 500 and message "busy" give
                          // "Request failed with status 500: busy".
                          return cat({"Request failed with status ", std::to_string(e.status), ": ", e.message});
                        },
                    },
                    kind);
}

std::string StateError::text() const {
  return std::visit(overloaded{
                        [](const NoData&) { return std::string("No state data available"); },
                        [](const Stale& e) {
                          // Example: age_ms 250 gives "State data is stale (last update: 250ms
                          // ago)".
                          return cat({"State data is stale (last update: ", std::to_string(e.age_ms), "ms ago)"});
                        },
                        [](const InvalidData& e) {
                          return cat({"Invalid state data: ", e.message});
                        },
                        [](const FrameNotFound& e) {
                          return cat({"Frame '", e.frame, "' not found"});
                        },
                    },
                    kind);
}

std::string CommandError::text() const {
  return std::visit(
      overloaded{
          [](const InvalidModeTransition& e) {
            // Both modes go through text::quoted, unlike the single-quoted topic and frame names
            // written inline elsewhere.
            return cat({"Invalid mode transition from ", text::quoted(e.from), " to ", text::quoted(e.to)});
          },
          [](const ParameterOutOfRange& e) {
            // The value and both bounds all go through text::float32, so they share one number
            // format.
            return cat({"Command parameter out of range: ", e.parameter, " = ", text::float32(e.value),
                        " (valid range: ", text::float32(e.min), " to ", text::float32(e.max), ")"});
          },
          [](const WrongMode& e) {
            return cat({"Robot not in correct mode for command '", e.command, "': current mode is ",
                        text::quoted(e.current_mode)});
          },
          [](const JointIndexOutOfRange& e) {
            // max is printed as an inclusive upper bound: index 7 and max 5 give "Joint index 7
            // out of range (valid: 0-5)".
            return cat(
                {"Joint index ", std::to_string(e.index), " out of range (valid: 0-", std::to_string(e.max), ")"});
          },
          [](const NotSupported& e) {
            return cat({"Command not supported: ", e.command});
          },
      },
      kind);
}

std::string TarselError::text() const {
  return std::visit(overloaded{
                        [](const DdsError& e) {
                          // Family errors stack two prefixes, e.g. "DDS error: DDS participant not
                          // initialized".
                          return cat({"DDS error: ", e.text()});
                        },
                        [](const RpcError& e) {
                          return cat({"RPC error: ", e.text()});
                        },
                        [](const CommandError& e) {
                          return cat({"Command error: ", e.text()});
                        },
                        [](const StateError& e) {
                          return cat({"State error: ", e.text()});
                        },
                        [](const Validation& e) {
                          return cat({"Validation error: ", e.message});
                        },
                        [](const Timeout& e) {
                          // Example: elapsed_ms 1500 gives "Operation timed out after 1500ms";
                          // this case is separate from RpcError::Timeout, which carries a
                          // Duration.
                          return cat({"Operation timed out after ", std::to_string(e.elapsed_ms), "ms"});
                        },
                        [](const Serialization& e) {
                          return cat({"Serialization error: ", e.message});
                        },
                        [](const Other& e) { return e.message; },
                    },
                    kind);
}

}  // namespace tarsel
