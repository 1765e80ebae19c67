#pragma once

#include <Python.h>

#include <exception>
#include <functional>
#include <string_view>
#include <type_traits>

#include "diag/log.h"

namespace tarsel::py {

inline diag::Target runtime_log{"tarsel_sdk_bindings::runtime"};

// Runs an SDK operation (a callable returning Result<T>) to completion on the calling thread,
// which keeps the interpreter lock throughout, and returns its result unchanged. There is no
// hand-off: the DDS library's own threads do the I/O while this thread waits.
template <class Op> std::invoke_result_t<Op&> wait_for_future(Op&& operation) {
  diag::Span span(runtime_log, diag::Level::trace, "wait_for_future");
  return std::invoke(operation);
}

// Sets the internal-fault exception (derived from BaseException, so `except Exception` does not
// swallow an SDK bug) carrying `message`. If that itself fails the process aborts.
void raise_internal_fault(std::string_view message) noexcept;

// The boundary of every function the interpreter calls: a C++ exception escaping `body` becomes
// the internal-fault exception and the function returns its error value (null or -1).
template <class Body> auto guard(Body&& body) noexcept -> std::invoke_result_t<Body&> {
  using R = std::invoke_result_t<Body&>;
  static_assert(std::is_pointer_v<R> || std::is_same_v<R, int>);
  try {
    return std::invoke(body);
  } catch (const std::exception& fault) {
    raise_internal_fault(fault.what());
  } catch (...) {
    raise_internal_fault("unknown C++ exception");
  }
  if constexpr (std::is_pointer_v<R>) {
    return nullptr;
  } else {
    return -1;
  }
}

}  // namespace tarsel::py
