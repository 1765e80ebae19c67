#pragma once

// Request bodies from an operation's arguments, and ServiceClient's calls that send them. Only
// the clients' sources include this header; it is not installed.

#include <concepts>
#include <cstddef>
#include <expected>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include <nlohmann/json.hpp>

#include "client/service_client.h"
#include "types/json_writer.h"
#include "types/robot.h"

namespace tarsel {

// A parameter record's JSON text (Record::to_json gives it or the writer's message); a record
// that cannot be written is a Serialization error, and nothing is sent.
template <class Record> [[nodiscard]] Result<std::string> record_body(const Record& record) {
  std::expected<std::string, std::string> body = record.to_json();
  if (!body) return fail(TarselError::Serialization{std::move(body).error()});
  return *std::move(body);
}

struct SortedField {
  std::string_view key;
  nlohmann::json value;
};

// nlohmann::json keeps object keys sorted, and writes floats widened to double and NaN as null.
// No fields means the empty body, not {}.
[[nodiscard]] Result<std::string> sorted_body(std::initializer_list<SortedField> fields);

// Compact, in the order given. No entries means the empty body, not {}.
[[nodiscard]] Result<std::string> in_order_body(json::Object entries);

namespace request {

// Records by their json_value, lists element by element, anything else (numbers, booleans,
// text, enumerations as their integers) as nlohmann::json writes it.
template <class T> nlohmann::json sorted_value(const T& value) {
  if constexpr (requires { json_value(value); }) {
    return json_value(value);
  } else {
    return value;
  }
}

template <class T> nlohmann::json sorted_value(std::span<const T> values) {
  nlohmann::json list = nlohmann::json::array();
  for (const T& value : values) list.push_back(sorted_value(value));
  return list;
}

template <class T> json::Item in_order_value(const T& value) {
  if constexpr (std::is_enum_v<T>) {
    return std::to_underlying(value);
  } else {
    return value;
  }
}

template <BodyStyle Style, std::size_t... I, class... Args>
[[nodiscard]] Result<std::string> body(std::span<const std::string_view> keys, std::index_sequence<I...>,
                                       const Args&... args) {
  if constexpr (Style == BodyStyle::sorted_keys) {
    return sorted_body({SortedField{keys[I], sorted_value(args)}...});
  } else {
    return in_order_body(json::Object{json::Entry{std::string(keys[I]), in_order_value(args)}...});
  }
}

}  // namespace request

template <class Derived> template <OperationName Name, class Answer, class... Args>
Result<Answer> ServiceClient<Derived>::call(const Args&... args) {
  constexpr const auto& operation = Derived::api[Name.view()];
  static_assert(sizeof...(Args) == operation.arity, "one argument for each of the operation's parameters");
  return call_with_body<Name, Answer>(
      request::body<Derived::body_style>(operation.params(), std::index_sequence_for<Args...>{}, args...));
}

template <class Derived> template <OperationName Name, class Answer>
Result<Answer> ServiceClient<Derived>::call_with_body(Result<std::string> body) {
  constexpr auto api = Derived::api[Name.view()].api;
  if (!body) return fail(std::move(body).error());
  if constexpr (std::is_void_v<Answer>) {
    auto answer = rpc_->template call<dds::EmptyResponse>(api, *std::move(body));
    if (!answer) return fail(std::move(answer).error());
    return {};
  } else {
    return rpc_->template call<Answer>(api, *std::move(body));
  }
}

}  // namespace tarsel
