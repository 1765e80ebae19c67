#pragma once

#include <Python.h>

#include <optional>

#include "toolkit/ref.h"
#include "types/duration.h"
#include "types/error.h"

namespace tarsel::py {

// The module's one exception class, created on first need and kept for the process.
[[nodiscard]] PyResult<PyObject*> tarsel_sdk_error_type();

// A TarselSdkError whose single argument is the error's text.
PyErrSet to_py_err(const TarselError& error);

// None stays None (the client's default wait); otherwise a duration rounded to the nearest
// nanosecond, ties to even. ValueError for non-finite, negative or >= 2^64 seconds.
[[nodiscard]] PyResult<std::optional<Duration>> startup_wait_from_seconds(std::optional<double> seconds);

// Appends `name` to the module's `__all__` (creating it on first use), then sets the attribute.
[[nodiscard]] PyResult<void> add_attribute(PyObject* module, const char* name, PyObject* value);
// Adds a class under its own name.
[[nodiscard]] PyResult<void> add_class(PyObject* module, PyResult<PyTypeObject*> type);

// Whether TARSEL_RPC_DEBUG's value switches diagnostics on: 1, on, yes or true (any case),
// ignoring surrounding white space.
bool debug_switch_on(const char* value);

// Reads the environment once per process and, if switched on, installs the stderr output.
void init_tracing_for_python();

}  // namespace tarsel::py

PyMODINIT_FUNC PyInit_tarsel_sdk_bindings();
