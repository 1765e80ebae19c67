#include "runtime.h"

#include <cstdio>
#include <cstdlib>

namespace tarsel::py {
namespace {

// Created on the first fault and kept for the process; not exported, so `__all__` stays the
// public surface.
PyObject* internal_fault_type() {
  static PyObject* type = PyErr_NewExceptionWithDoc(
      "tarsel_sdk_bindings.InternalFault", "A fault inside the SDK itself (a bug, not a robot or network failure).",
      PyExc_BaseException, nullptr);
  return type;
}

[[noreturn]] void abort_at_boundary() {
  std::fputs("uncaught panic at ffi boundary\n", stderr);
  std::abort();
}

}  // namespace

void raise_internal_fault(std::string_view message) noexcept {
  try {
    PyObject* type = internal_fault_type();
    if (!type) abort_at_boundary();
    PyObject* value = PyUnicode_DecodeUTF8(message.data(), static_cast<Py_ssize_t>(message.size()), "replace");
    if (!value) abort_at_boundary();
    PyErr_SetObject(type, value);
    Py_DECREF(value);
  } catch (...) {
    abort_at_boundary();
  }
}

}  // namespace tarsel::py
