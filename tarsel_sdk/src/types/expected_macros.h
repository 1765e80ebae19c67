#pragma once

#include <expected>
#include <type_traits>
#include <utility>

// Early returns for std::expected results: the error travels up unchanged.
//   TARSEL_RETURN_IF_ERROR(add_attribute(module, "x", value));
//   TARSEL_ASSIGN_OR_RETURN(auto node, DdsNode::create(0));
// Anything else (a bool, a pointer, an optional) does not compile: its "error" would be made up.

namespace tarsel::detail {
template <class T> inline constexpr bool is_expected = false;
template <class T, class E> inline constexpr bool is_expected<std::expected<T, E>> = true;
}  // namespace tarsel::detail

#define TARSEL_CONCAT_INNER_(a, b) a##b
#define TARSEL_CONCAT_(a, b) TARSEL_CONCAT_INNER_(a, b)

#define TARSEL_CHECK_EXPECTED_(var, macro) \
  static_assert(::tarsel::detail::is_expected<std::remove_cvref_t<decltype(var)>>, macro " takes a std::expected")

#define TARSEL_RETURN_IF_ERROR(expr)                                                \
  do {                                                                              \
    auto&& tarsel_result_ = (expr);                                                 \
    TARSEL_CHECK_EXPECTED_(tarsel_result_, "TARSEL_RETURN_IF_ERROR");               \
    if (!tarsel_result_) return std::unexpected(std::move(tarsel_result_).error()); \
  } while (false)

#define TARSEL_ASSIGN_OR_RETURN_IMPL_(tmp, lhs, expr)       \
  auto&& tmp = (expr);                                      \
  TARSEL_CHECK_EXPECTED_(tmp, "TARSEL_ASSIGN_OR_RETURN");   \
  if (!tmp) return std::unexpected(std::move(tmp).error()); \
  lhs = *std::move(tmp)

#define TARSEL_ASSIGN_OR_RETURN(lhs, expr) \
  TARSEL_ASSIGN_OR_RETURN_IMPL_(TARSEL_CONCAT_(tarsel_result_, __LINE__), lhs, expr)
