#pragma once

#include <Python.h>

#include <algorithm>
#include <array>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include "toolkit/ref.h"

// Argument handling shared by every function the classes define: binding by position and
// keyword, with Python's own messages, and converting each argument in parameter order.
namespace tarsel::py {

// Binds a call's positional and keyword arguments to the parameters of `function(params...)`
// the way Python does, with its messages; the first `required` parameters must be given.
// `out` (one slot per parameter) receives borrowed references; unset ones stay null.
[[nodiscard]] PyResult<void> bind_arguments(const char* function, std::span<const char* const> params,
                                            std::size_t required, PyObject* args, PyObject* kwargs,
                                            std::span<PyObject*> out);

// A text signature as a template argument: "grasp(hand, force)" or "dance($self, dance_id)".
template <std::size_t N> struct Signature {
  char text[N];
  constexpr Signature(const char (&literal)[N]) { std::copy_n(literal, N, text); }
};

// What a signature says, worked out once per signature.
struct ParsedSignature {
  std::string name;                 // "dance"
  std::string doc;                  // the signature and the "--" separator line
  std::vector<std::string> names;   // parameters other than $self
  std::vector<const char*> params;  // the same, for bind_arguments
};
ParsedSignature parse_signature(std::string_view signature);
// The signature of `name(params...)`, with $self first for a method: "Position(x, y, z)",
// "dance($self, dance_id)".
ParsedSignature signature_of(std::string_view name, std::span<const std::string_view> params, bool method);

template <Signature Sig> const ParsedSignature& signature() {
  static const ParsedSignature parsed = parse_signature(Sig.text);
  return parsed;
}

// Converts given[i] with the i-th converter, in order, stopping at the first refusal.
template <class... Convs, std::size_t... I> [[nodiscard]] PyResult<std::tuple<typename Convs::Type...>> convert_each(
    [[maybe_unused]] std::span<PyObject* const> given, [[maybe_unused]] std::span<const char* const> names,
    std::index_sequence<I...>) {
  std::tuple<std::optional<typename Convs::Type>...> slots;
  const bool ok = ([&] {
    auto value = Convs::from_py(given[I], names[I]);
    if (!value) return false;
    std::get<I>(slots).emplace(*std::move(value));
    return true;
  }() && ...);
  if (!ok) return py_error();
  return std::tuple<typename Convs::Type...>(*std::move(std::get<I>(slots))...);
}

// Binds and converts a call's arguments for `sig`, all parameters required.
template <class... Convs>
[[nodiscard]] PyResult<std::tuple<typename Convs::Type...>> arguments(const ParsedSignature& sig, PyObject* args,
                                                                      PyObject* kwargs) {
  std::array<PyObject*, sizeof...(Convs)> given{};
  if (!bind_arguments(sig.name.c_str(), sig.params, sig.params.size(), args, kwargs, given)) return py_error();
  return convert_each<Convs...>(given, sig.params, std::index_sequence_for<Convs...>{});
}

}  // namespace tarsel::py
