#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string_view>
#include <utility>

// Each service's operations as one table: the API number its requests carry, the method's name
// and its parameters' names in order. The SDK clients, the Python classes, the simulator and the
// tests read it, so an operation is named in one place.
namespace tarsel {

// A name as a template argument: Client::call<"move_robot">(...).
template <std::size_t N> struct OperationName {
  char text[N];
  constexpr OperationName(const char (&literal)[N]) { std::copy_n(literal, N, text); }
  constexpr std::string_view view() const { return {text, N - 1}; }
};

inline constexpr std::size_t max_operation_params = 5;

template <class Api> struct Operation {
  Api api;
  std::string_view name;
  std::array<std::string_view, max_operation_params> param_names{};
  std::size_t arity = 0;

  constexpr Operation(Api api, std::string_view name, std::initializer_list<std::string_view> params = {})
      : api(api), name(name), arity(params.size()) {
    // Past the bound the copy below reads out of range, which a constant evaluation refuses.
    std::copy(params.begin(), params.end(), param_names.begin());
    if (params.size() > max_operation_params) throw "an operation has more parameters than the table holds";
  }

  constexpr std::int32_t api_id() const { return static_cast<std::int32_t>(api); }
  constexpr std::span<const std::string_view> params() const { return {param_names.data(), arity}; }
};

// Several operations may share an API number (move_hand_end_effector and its _v2 and _with_aux
// forms); each has a name of its own.
template <class Api, std::size_t N> struct ServiceApi {
  std::string_view topic;    // the request and response topics' base: "rt/LocoApiTopic"
  std::string_view service;  // what the simulator calls it in its messages: "motion", "AI", ...
  std::array<Operation<Api>, N> operations;

  // Compile-time lookup: an unknown name does not compile.
  consteval const Operation<Api>& operator[](std::string_view name) const {
    for (const Operation<Api>& operation : operations) {
      if (operation.name == name) return operation;
    }
    throw "no operation of that name";
  }

  // The first operation with that number, or null for a number the service does not know.
  constexpr const Operation<Api>* find(std::int32_t api_id) const {
    for (const Operation<Api>& operation : operations) {
      if (operation.api_id() == api_id) return &operation;
    }
    return nullptr;
  }

  constexpr const Operation<Api>* begin() const { return operations.data(); }
  constexpr const Operation<Api>* end() const { return operations.data() + N; }
};

template <class Api, std::size_t N> constexpr ServiceApi<Api, N> service_api(std::string_view topic,
                                                                             std::string_view service,
                                                                             const Operation<Api> (&operations)[N]) {
  return {topic, service, std::to_array(operations)};
}

}  // namespace tarsel
