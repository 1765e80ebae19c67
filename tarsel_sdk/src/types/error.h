/*
 * Declares the SDK's errors as nested sums: four families (DDS, RPC, command, state) each hold a
 * std::variant of per-case structs, and TarselError holds one of those families or one of its own
 * four cases. Each level's constructor template accepts whatever its variant can be built from,
 * and text() on each level produces the message. Result<T> pairs a success value with a
 * TarselError through std::expected, and fail wraps an error so it can be returned from such a
 * function.
 */
#pragma once

#include <concepts>
#include <cstdint>
#include <expected>
#include <string>
#include <utility>
#include <variant>

#include "types/duration.h"

namespace tarsel {

// Each family is a closed sum: one struct per variant, holding exactly that variant's fields.
// text() renders the user-visible form, which the Python exception carries verbatim.

struct DdsError {
  struct InitializationFailed {
    std::string reason;
  };
  struct PublisherCreationFailed {
    std::string topic;
    std::string reason;
  };
  struct SubscriberCreationFailed {
    std::string topic;
    std::string reason;
  };
  struct PublishFailed {
    std::string reason;
  };
  struct ReceiveFailed {
    std::string reason;
  };
  struct NotInitialized {};
  using Kind = std::variant<InitializationFailed, PublisherCreationFailed, SubscriberCreationFailed, PublishFailed,
                            ReceiveFailed, NotInitialized>;

  Kind kind;
  // The requires clause limits this constructor to values Kind can be built from, so another
  // family's case does not convert to DdsError, and TarselError's variant finds exactly one family
  // for each case.
  template <class V>
  requires std::constructible_from<Kind, V&&> DdsError(V&& v) : kind(std::forward<V>(v)) {}
  std::string text() const;
};

struct RpcError {
  struct Timeout {
    // Rendered through text::duration by text().
    Duration timeout;
  };
  struct BadRequest {
    std::string message;
  };
  struct InternalServerError {
    std::string message;
  };
  struct ServerRefused {
    std::string message;
  };
  struct StateConflict {
    std::string message;
  };
  struct TooFrequent {
    std::string message;
  };
  struct StateTransitionFailed {
    std::string message;
  };
  struct InvalidStatusCode {
    std::int32_t status;
  };
  struct RequestFailed {
    std::string message;
    // Both are shown, status first.
    std::int32_t status;
  };
  using Kind = std::variant<Timeout, BadRequest, InternalServerError, ServerRefused, StateConflict, TooFrequent,
                            StateTransitionFailed, InvalidStatusCode, RequestFailed>;

  Kind kind;
  template <class V>
  requires std::constructible_from<Kind, V&&> RpcError(V&& v) : kind(std::forward<V>(v)) {}
  std::string text() const;
};

struct StateError {
  struct NoData {};
  struct Stale {
    // Milliseconds, printed with an "ms" suffix.
    std::uint64_t age_ms;
  };
  struct InvalidData {
    std::string message;
  };
  struct FrameNotFound {
    std::string frame;
  };
  using Kind = std::variant<NoData, Stale, InvalidData, FrameNotFound>;

  Kind kind;
  template <class V>
  requires std::constructible_from<Kind, V&&> StateError(V&& v) : kind(std::forward<V>(v)) {}
  std::string text() const;
};

struct CommandError {
  struct InvalidModeTransition {
    std::string from;
    std::string to;
  };
  struct ParameterOutOfRange {
    std::string parameter;
    // value, min and max are all printed through text::float32.
    float value;
    float min;
    float max;
  };
  struct WrongMode {
    std::string command;
    std::string current_mode;
  };
  struct JointIndexOutOfRange {
    std::uint64_t index;
    // The largest valid index, shown as the range 0-max.
    std::uint64_t max;
  };
  struct NotSupported {
    std::string command;
  };
  using Kind = std::variant<InvalidModeTransition, ParameterOutOfRange, WrongMode, JointIndexOutOfRange, NotSupported>;

  Kind kind;
  template <class V>
  requires std::constructible_from<Kind, V&&> CommandError(V&& v) : kind(std::forward<V>(v)) {}
  std::string text() const;
};

// The SDK's one error type. A family value or one of its variants converts implicitly, so
// `return fail(RpcError::BadRequest{msg});` reads as the variant it produces.
struct TarselError {
  struct Validation {
    std::string message;
  };
  struct Timeout {
    // Milliseconds, unlike RpcError::Timeout, which stores a Duration.
    std::uint64_t elapsed_ms;
  };
  struct Serialization {
    std::string message;
  };  // the JSON writer's own text
  struct Other {
    std::string message;
  };
  using Kind = std::variant<DdsError, RpcError, CommandError, StateError, Validation, Timeout, Serialization, Other>;

  Kind kind;
  template <class V>
  requires std::constructible_from<Kind, V&&> TarselError(V&& v) : kind(std::forward<V>(v)) {}
  std::string text() const;
};

// Example: a function returning Result<int> can return 5 or return fail(StateError::NoData{}).
template <class T> using Result = std::expected<T, TarselError>;

// std::unexpected converts to std::expected<T, TarselError> for any T, so one fail call serves
// every Result type.
inline std::unexpected<TarselError> fail(TarselError error) { return std::unexpected<TarselError>(std::move(error)); }

}  // namespace tarsel
