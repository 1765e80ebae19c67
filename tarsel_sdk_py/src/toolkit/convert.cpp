/*
 * Converts Python objects to the C++ values the bindings use, and back. Each failure first sets a
 * Python exception and then returns PyErrSet, so callers only pass the error on. TypeErrors name
 * the argument, through prefix_type_error or conversion_error, while range failures raise
 * OverflowError without that prefix. Float32 reads through Float64, integers through
 * index_in_range, and lists are read through sequence_items.
 */
#include "toolkit/convert.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <string_view>

#include "types/text.h"

namespace tarsel::py {
namespace {

// numpy's booleans count as booleans; numpy itself is not needed to recognise them.
bool is_numpy_bool(PyObject* obj) {
  const std::string_view name = Py_TYPE(obj)->tp_name;
  return name == "numpy.bool_" || name == "numpy.bool";
}

// The nearest float, with IEEE rounding at the top of the range: beyond it, infinity.
float nearest_float(double value) {
  // Halfway between FLT_MAX and the next power of two rounds to infinity.
  constexpr double overflow_at = 0x1.ffffffp127;
  // Casting a finite double beyond float's range is undefined in C++, so these values are mapped
  // by hand, while NaN and the infinities go to the cast. For example, 1e39 gives infinity, but
  // 3.4028235e38, just above FLT_MAX and below the halfway point, rounds to FLT_MAX.
  if (std::isfinite(value) && std::fabs(value) >= overflow_at) return value > 0 ? INFINITY : -INFINITY;
  return static_cast<float>(value);
}

}  // namespace

const char* short_type_name(PyTypeObject* type) {
  const char* dot = std::strrchr(type->tp_name, '.');
  return dot ? dot + 1 : type->tp_name;
}

PyErrSet prefix_type_error(const char* arg) {
  // Other errors, such as OverflowError, stay pending as they were raised.
  if (!PyErr_ExceptionMatches(PyExc_TypeError)) return {};
  PyObject *type = nullptr, *value = nullptr, *traceback = nullptr;
  PyErr_Fetch(&type, &value, &traceback);
  // Normalizing makes value an exception instance whose str is the bare message, so "'int' object
  // is not iterable" becomes "argument 'items': 'int' object is not iterable".
  PyErr_NormalizeException(&type, &value, &traceback);
  PyRef message = PyRef::take(value ? PyObject_Str(value) : nullptr);
  PyErr_Format(PyExc_TypeError, "argument '%s': %U", arg, message ? message.get() : Py_None);
  // The new error has replaced the fetched one, whose references are dropped here.
  Py_XDECREF(type);
  Py_XDECREF(value);
  Py_XDECREF(traceback);
  return {};
}

PyErrSet conversion_error(const char* arg, PyObject* obj, const char* target) {
  PyErr_Format(PyExc_TypeError, "argument '%s': '%s' object cannot be converted to '%s'", arg,
               short_type_name(Py_TYPE(obj)), target);
  return {};
}

PyResult<float> Float32::from_py(PyObject* obj, const char* arg) {
  // Reading through Float64 gives the same accepted types and the same prefixed TypeErrors.
  auto value = Float64::from_py(obj, arg);
  if (!value) return py_error();
  return nearest_float(*value);
}

std::string Float32::repr(float value) { return text::float32(value); }

PyResult<double> Float64::from_py(PyObject* obj, const char* arg) {
  const double value = PyFloat_AsDouble(obj);
  // -1.0 is also a valid result, so only a pending error marks a failure.
  if (value == -1.0 && PyErr_Occurred()) return std::unexpected(prefix_type_error(arg));
  return value;
}

PyResult<long> index_in_range(PyObject* obj, const char* arg, long min, long max) {
  auto index = checked(PyNumber_Index(obj));
  // Floats fail here, because PyNumber_Index requires __index__.
  if (!index) return std::unexpected(prefix_type_error(arg));
  int overflow = 0;
  const long value = PyLong_AsLongAndOverflow(index->get(), &overflow);
  if (overflow != 0) {
    PyErr_SetString(PyExc_OverflowError, "Python int too large to convert to C long");
    return py_error();
  }
  if (value == -1 && PyErr_Occurred()) return py_error();
  // For example, Uint8 given 300: 300 > 255, so OverflowError.
  if (value < min || value > max) {
    PyErr_SetString(PyExc_OverflowError, "out of range integral type conversion attempted");
    return py_error();
  }
  return value;
}

PyResult<bool> Bool::from_py(PyObject* obj, const char* arg) {
  if (PyBool_Check(obj)) return obj == Py_True;
  if (is_numpy_bool(obj)) {
    // The result is negative when the object's truth test raises.
    const int truth = PyObject_IsTrue(obj);
    if (truth < 0) return py_error();
    return truth == 1;
  }
  return std::unexpected(conversion_error(arg, obj, "bool"));
}

PyResult<std::string> Text::from_py(PyObject* obj, const char* arg) {
  if (!PyUnicode_Check(obj)) return std::unexpected(conversion_error(arg, obj, "str"));
  Py_ssize_t size = 0;
  // The explicit size keeps embedded NUL characters, and a str with lone surrogates cannot be
  // encoded, so it fails here.
  const char* utf8 = PyUnicode_AsUTF8AndSize(obj, &size);
  if (!utf8) return py_error();
  return std::string(utf8, static_cast<std::size_t>(size));
}

PyObject* Text::to_py(const std::string& value) {
  // Invalid UTF-8 bytes become U+FFFD instead of raising an error.
  return PyUnicode_DecodeUTF8(value.data(), static_cast<Py_ssize_t>(value.size()), "replace");
}

PyResult<SequenceItems> sequence_items(PyObject* obj, const char* arg) {
  // A str is a sequence of one-character strs, so it is refused before it could pass as a list.
  if (PyUnicode_Check(obj)) {
    PyErr_Format(PyExc_TypeError, "argument '%s': a str is not accepted as a sequence", arg);
    return py_error();
  }
  if (!PySequence_Check(obj)) return std::unexpected(conversion_error(arg, obj, "Sequence"));
  const Py_ssize_t length = PySequence_Size(obj);
  if (length < 0) return py_error();
  // list() and tuple() refuse this before reading an item (their array could not be allocated).
  if (static_cast<std::size_t>(length) > PY_SSIZE_T_MAX / sizeof(PyObject*)) {
    PyErr_NoMemory();
    return py_error();
  }
  auto iterator = checked(PyObject_GetIter(obj));
  if (!iterator) return std::unexpected(prefix_type_error(arg));
  // Enough for every list these classes carry; a longer one grows as it is read.
  constexpr std::size_t reserve_limit = 64;
  // For example, a length of 3 reserves 3, and a claimed length of a million reserves 64.
  return SequenceItems{*std::move(iterator), std::min(static_cast<std::size_t>(length), reserve_limit)};
}

}  // namespace tarsel::py
