/*
 * Builds the tarsel_sdk_bindings module once per process and holds helpers the class code shares.
 * Import first refuses a second interpreter, then reuses the module on re-import. Otherwise it
 * creates the module, sets up tracing, and adds the error type, a user-id constant and the
 * registered classes, each also listed in __all__. Other functions raise SDK errors as
 * TarselSdkError, turn startup wait seconds into an exact Duration, and read the debug switch from
 * the environment.
 */
#include "lib.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <mutex>
#include <string>
#include <string_view>

#include "client/register.h"
#include "diag/log.h"
#include "runtime.h"
#include "types/expected_macros.h"
#include "types/text.h"

namespace tarsel::py {
namespace {

// Used when TARSEL_RPC_DEBUG is on but SPDLOG_LEVEL is unset or does not parse.
constexpr std::string_view default_filter = "tarsel_sdk::rpc=debug";

PyModuleDef module_def = {
    .m_base = PyModuleDef_HEAD_INIT,
    .m_name = "tarsel_sdk_bindings",
    .m_doc = "",
    // Not -1: a re-import then calls the init function again, which hands back the one module
    // object instead of a copy of its dict.
    .m_size = 0,
    .m_methods = nullptr,
    .m_slots = nullptr,
    .m_traverse = nullptr,
    .m_clear = nullptr,
    .m_free = nullptr,
};

// The module object of the import that succeeded; kept for the process.
PyObject* initialised_module = nullptr;
// ID of the first interpreter that imported the module; set on the first check and compared on
// each later one.
std::optional<std::int64_t> first_interpreter;

std::unexpected<PyErrSet> value_error(const char* message) {
  PyErr_SetString(PyExc_ValueError, message);
  return py_error();
}

// A repeat import in the same interpreter passes. An import from a different interpreter ID fails
// with ImportError, because the cached module and static types are process-wide.
[[nodiscard]] PyResult<void> check_single_interpreter() {
  const std::int64_t id = PyInterpreterState_GetID(PyInterpreterState_Get());
  if (first_interpreter && *first_interpreter != id) {
    PyErr_SetString(PyExc_ImportError,
                    "tarsel_sdk_bindings supports a single interpreter per process and is "
                    "already loaded in another one");
    return py_error();
  }
  first_interpreter = id;
  return {};
}

[[nodiscard]] PyResult<PyObject*> all_list(PyObject* module) {
  PyObject* dict = PyModule_GetDict(module);
  // PyDict_GetItemString returns a borrowed reference, so the list is returned without taking one,
  // just like the created list below.
  if (PyObject* existing = PyDict_GetItemString(dict, "__all__")) {
    if (PyList_Check(existing)) return existing;
    PyErr_SetString(PyExc_TypeError, "tarsel_sdk_bindings.__all__ must be a list");
    return py_error();
  }
  TARSEL_ASSIGN_OR_RETURN(PyRef created, checked(PyList_New(0)));
  if (PyDict_SetItemString(dict, "__all__", created.get()) < 0) return py_error();
  return created.get();  // the module dict keeps it alive
}

[[nodiscard]] PyResult<PyRef> build_module() {
  // Any failing step returns its error, and the PyRef drops the half-built module, so
  // initialised_module never points at it.
  TARSEL_ASSIGN_OR_RETURN(PyRef module, checked(PyModule_Create(&module_def)));
  init_tracing_for_python();
  TARSEL_ASSIGN_OR_RETURN(PyObject * error_type, tarsel_sdk_error_type());
  TARSEL_RETURN_IF_ERROR(add_attribute(module.get(), "TarselSdkError", error_type));
  TARSEL_ASSIGN_OR_RETURN(PyRef user_id, checked(PyUnicode_FromString("TarselRobot")));
  TARSEL_RETURN_IF_ERROR(add_attribute(module.get(), "TARSEL_ROBOT_USER_ID", user_id.get()));
  TARSEL_RETURN_IF_ERROR(register_classes(module.get()));
  return module;
}

PyObject* init_module() {
  // The interpreter check comes before the cached-module return, so another interpreter is refused
  // even after a successful import.
  if (!check_single_interpreter()) return nullptr;
  if (initialised_module) return Py_NewRef(initialised_module);
  auto module = build_module();
  if (!module) return nullptr;
  // The global keeps one reference for the process; release hands the other to the caller.
  initialised_module = Py_NewRef(module->get());
  return module->release();
}

__extension__ using u128 = unsigned __int128;

// The exact value of a finite non-negative double below 2^64 as a Duration, rounding the
// nanoseconds half to even in integer arithmetic (a double product would round twice).
Duration exact_duration(double seconds) {
  // Example: 1.5 gives whole 1 and fraction 0.5. frexp yields mantissa 0.5 with exponent 0, so m =
  // 2^52 and shift = 53. Then (2^52 * 1e9) >> 53 = 500000000 with rest 0, giving {1, 500000000}.
  const double whole = std::floor(seconds);
  const double fraction = seconds - whole;  // exact for doubles
  int exponent = 0;
  const double mantissa = std::frexp(fraction, &exponent);
  // fraction == m / 2^shift with m a 53-bit integer.
  const auto m = static_cast<std::uint64_t>(std::ldexp(mantissa, 53));
  const int shift = 53 - exponent;
  const u128 scaled = static_cast<u128>(m) * 1'000'000'000u;

  std::uint64_t nanos = 0;
  // The fraction is below 1, so the exponent is at most 0 and the shift is at least 53. A shift of
  // 128 or more would be undefined, but then scaled (under 2^83) is below half and nanos correctly
  // stays 0.
  if (shift < 128) {
    const u128 one = 1;
    nanos = static_cast<std::uint64_t>(scaled >> shift);
    const u128 rest = scaled & ((one << shift) - 1);
    const u128 half = one << (shift - 1);
    // Half to even: a rest above half rounds up, and exactly half rounds up only when nanos is
    // odd.
    if (rest > half || (rest == half && (nanos & 1))) ++nanos;
  }
  // The caller has already rejected values of 2^64 or more, so whole fits in 64 bits.
  auto secs = static_cast<std::uint64_t>(whole);
  // A fraction just under one second can round up to 1000000000 ns; that carries into secs.
  if (nanos == 1'000'000'000) {
    ++secs;
    nanos = 0;
  }
  return {secs, static_cast<std::uint32_t>(nanos)};
}

}  // namespace

PyResult<PyObject*> tarsel_sdk_error_type() {
  static PyObject* type = nullptr;
  // The type stays null if creation fails, so a later call tries again. The failure is reported as
  // the internal-fault exception.
  if (!type) {
    type = PyErr_NewException("tarsel_sdk_bindings.TarselSdkError", PyExc_Exception, nullptr);
    if (!type) {
      raise_internal_fault("failed to initialise the new exception type TarselSdkError");
      return py_error();
    }
  }
  return type;
}

PyErrSet to_py_err(const TarselError& error) {
  auto type = tarsel_sdk_error_type();
  // If the error type cannot be made, the internal-fault exception is already set and is left as
  // the error.
  if (!type) return {};
  const std::string text = error.text();
  // Texts carry bytes from the wire: never let a stray byte turn into a decoding error.
  PyObject* message = PyUnicode_DecodeUTF8(text.data(), static_cast<Py_ssize_t>(text.size()), "replace");
  if (!message) return {};
  // PyErr_SetObject takes its own reference to the message, so it is released here.
  PyErr_SetObject(*type, message);
  Py_DECREF(message);
  return {};
}

PyResult<std::optional<Duration>> startup_wait_from_seconds(std::optional<double> seconds) {
  if (!seconds) return std::nullopt;
  const double value = *seconds;
  // Finiteness is checked first because NaN fails both comparisons below and would otherwise pass.
  if (!std::isfinite(value)) return value_error("startup_wait_sec must be finite");
  if (value < 0.0) return value_error("startup_wait_sec must be >= 0");
  // 0x1p64 is 2^64, so every accepted value's whole seconds convert to a 64-bit integer.
  if (value >= 0x1p64) return value_error("startup_wait_sec must be less than 2^64 seconds");
  return exact_duration(value);
}

PyResult<void> add_attribute(PyObject* module, const char* name, PyObject* value) {
  TARSEL_ASSIGN_OR_RETURN(PyObject * all, all_list(module));
  TARSEL_ASSIGN_OR_RETURN(PyRef name_text, checked(PyUnicode_FromString(name)));
  if (PyList_Append(all, name_text.get()) < 0) return py_error();
  // PyModule_AddObjectRef does not steal, so the caller keeps and later drops its own reference,
  // as with user_id.
  if (PyModule_AddObjectRef(module, name, value) < 0) return py_error();
  return {};
}

PyResult<void> add_class(PyObject* module, PyResult<PyTypeObject*> type) {
  if (!type) return py_error();
  // PyType_GetName returns a new reference; the class is registered under its own __name__.
  TARSEL_ASSIGN_OR_RETURN(PyRef name, checked(PyType_GetName(*type)));
  const char* text = PyUnicode_AsUTF8(name.get());
  if (!text) return py_error();
  return add_attribute(module, text, reinterpret_cast<PyObject*>(*type));
}

bool debug_switch_on(const char* value) {
  // An unset variable means off.
  if (!value) return false;
  const auto trimmed = text::trim_white_space(value);
  if (!trimmed) return false;
  // "1" must match exactly, while the words compare ASCII case-insensitively. So " TRUE " is on,
  // but "2" or "off" is off.
  if (*trimmed == "1") return true;
  return std::ranges::any_of(std::initializer_list<std::string_view>{"on", "yes", "true"},
                             [&](std::string_view word) { return text::ascii_iequals(*trimmed, word); });
}

void init_tracing_for_python() {
  static std::once_flag once;
  // The environment is read once; later changes to the variables have no effect, and output is
  // never installed twice.
  std::call_once(once, [] {
    if (!debug_switch_on(std::getenv("TARSEL_RPC_DEBUG"))) return;
    // The filter grammar is ASCII only, so a value that is not UTF-8 never parses.
    const char* spec = std::getenv("SPDLOG_LEVEL");
    auto filter = spec ? diag::Filter::parse(spec) : std::nullopt;
    if (!filter) filter = diag::Filter::parse(default_filter);
    const char* no_color = std::getenv("NO_COLOR");
    // Colour is used unless NO_COLOR is set to a non-empty value.
    diag::install(*std::move(filter), !(no_color && *no_color));
  });
}

}  // namespace tarsel::py

// guard turns a C++ exception from init into the internal-fault exception and a null return.
PyMODINIT_FUNC PyInit_tarsel_sdk_bindings() { return tarsel::py::guard(tarsel::py::init_module); }
