#pragma once

#include <expected>
#include <utility>

// Early returns for std::expected results: the error travels up unchanged.
//   TARSEL_RETURN_IF_ERROR(add_attribute(module, "x", value));
//   TARSEL_ASSIGN_OR_RETURN(auto node, DdsNode::create(0));

#define TARSEL_CONCAT_INNER_(a, b) a##b
#define TARSEL_CONCAT_(a, b) TARSEL_CONCAT_INNER_(a, b)

#define TARSEL_RETURN_IF_ERROR(expr)                                                                                \
  do {                                                                                                              \
    if (auto&& tarsel_result_ = (expr); !tarsel_result_) return std::unexpected(std::move(tarsel_result_).error()); \
  } while (false)

#define TARSEL_ASSIGN_OR_RETURN_IMPL_(tmp, lhs, expr)       \
  auto&& tmp = (expr);                                      \
  if (!tmp) return std::unexpected(std::move(tmp).error()); \
  lhs = *std::move(tmp)

#define TARSEL_ASSIGN_OR_RETURN(lhs, expr) \
  TARSEL_ASSIGN_OR_RETURN_IMPL_(TARSEL_CONCAT_(tarsel_result_, __LINE__), lhs, expr)
