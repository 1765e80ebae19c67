#pragma once

#include <Python.h>

#include <concepts>
#include <cstdint>
#include <limits>
#include <new>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "toolkit/ref.h"

// How values cross the boundary. A converter is a type with
//   using Type = ...;                                   the C++ value
//   static PyResult<Type> from_py(PyObject*, const char* arg);
//   static PyObject* to_py(const Type&);                a new reference, or null with an error set
//   static std::string repr(const Type&);               optional: the value in a class's repr
// `arg` names the parameter in TypeError messages: "argument 'x': must be real number, not str".
// Range errors are OverflowError without that prefix.
namespace tarsel::py {

// A class's name without its module: tp_name holds "tarsel_sdk_bindings.Position".
const char* short_type_name(PyTypeObject* type);

// Re-raises a pending TypeError as "argument '<arg>': <its message>"; other errors pass unchanged.
PyErrSet prefix_type_error(const char* arg);
// TypeError "argument '<arg>': '<type of obj>' object cannot be converted to '<target>'".
PyErrSet conversion_error(const char* arg, PyObject* obj, const char* target);

struct Float32 {
  using Type = float;
  [[nodiscard]] static PyResult<float> from_py(PyObject* obj, const char* arg);
  static PyObject* to_py(float value) { return PyFloat_FromDouble(value); }
  static std::string repr(float value);  // the shortest form that reads back: "2.5", "-0", "NaN"
};

struct Float64 {
  using Type = double;
  [[nodiscard]] static PyResult<double> from_py(PyObject* obj, const char* arg);
  static PyObject* to_py(double value) { return PyFloat_FromDouble(value); }
};

// A converter with a repr.
template <class Conv>
concept HasRepr = requires(const typename Conv::Type& value) {
  { Conv::repr(value) } -> std::same_as<std::string>;
};

// Ints and objects with __index__, within [Min, Max]; floats are refused.
[[nodiscard]] PyResult<long> index_in_range(PyObject* obj, const char* arg, long min, long max);

template <class Int> struct Integer {
  using Type = Int;
  [[nodiscard]] static PyResult<Int> from_py(PyObject* obj, const char* arg) {
    auto value = index_in_range(obj, arg, std::numeric_limits<Int>::min(), std::numeric_limits<Int>::max());
    if (!value) return py_error();
    return static_cast<Int>(*value);
  }
  static PyObject* to_py(Int value) { return PyLong_FromLongLong(value); }
  static std::string repr(Int value) { return std::to_string(value); }
};
using Int64 = Integer<std::int64_t>;
using Int32 = Integer<std::int32_t>;
using Uint16 = Integer<std::uint16_t>;
using Int8 = Integer<std::int8_t>;
using Uint8 = Integer<std::uint8_t>;

// None gives Default.
template <class Conv, typename Conv::Type Default> struct OrDefault {
  using Type = typename Conv::Type;
  [[nodiscard]] static PyResult<Type> from_py(PyObject* obj, const char* arg) {
    if (obj == Py_None) return Default;
    return Conv::from_py(obj, arg);
  }
  static PyObject* to_py(const Type& value) { return Conv::to_py(value); }
  static std::string repr(const Type& value) requires HasRepr<Conv> { return Conv::repr(value); }
};

// True and False (and numpy's booleans) only: an int is not a bool here.
struct Bool {
  using Type = bool;
  [[nodiscard]] static PyResult<bool> from_py(PyObject* obj, const char* arg);
  static PyObject* to_py(bool value) { return PyBool_FromLong(value); }
};

struct Text {
  using Type = std::string;
  [[nodiscard]] static PyResult<std::string> from_py(PyObject* obj, const char* arg);
  static PyObject* to_py(const std::string& value);
  static std::string repr(const std::string& value) { return "'" + value + "'"; }  // no escaping
};

// A sequence other than str (list, tuple, ...), read as list() reads it: its __len__ is only a
// hint and may lie, so the items are those its iterator yields, and the room reserved up front
// is bounded. A length no list could hold is refused with list()'s MemoryError.
struct SequenceItems {
  PyRef iterator;
  std::size_t first_reserve;
};
[[nodiscard]] PyResult<SequenceItems> sequence_items(PyObject* obj, const char* arg);

// Each item of a sequence (see sequence_items) converted by Item.
template <class Item> struct ListOf {
  using Type = std::vector<typename Item::Type>;
  [[nodiscard]] static PyResult<Type> from_py(PyObject* obj, const char* arg) {
    auto sequence = sequence_items(obj, arg);
    if (!sequence) return py_error();
    Type items;
    try {
      items.reserve(sequence->first_reserve);
      while (PyRef item = PyRef::take(PyIter_Next(sequence->iterator.get()))) {
        auto value = Item::from_py(item.get(), arg);
        if (!value) return py_error();
        items.push_back(*std::move(value));
      }
    } catch (const std::bad_alloc&) {
      // An endless sequence: what list() would end with.
      PyErr_NoMemory();
      return py_error();
    }
    if (PyErr_Occurred()) return py_error();
    return items;
  }
  static PyObject* to_py(const Type& items) {
    auto list = checked(PyList_New(static_cast<Py_ssize_t>(items.size())));
    if (!list) return nullptr;
    for (std::size_t i = 0; i < items.size(); ++i) {
      PyObject* item = Item::to_py(items[i]);
      if (!item) return nullptr;
      PyList_SET_ITEM(list->get(), static_cast<Py_ssize_t>(i), item);  // steals
    }
    return list->release();
  }
  static std::string repr(const Type& items) requires HasRepr<Item> {
    std::string out = "[";
    for (std::size_t i = 0; i < items.size(); ++i) out += (i ? ", " : "") + Item::repr(items[i]);
    return out + "]";
  }
};

}  // namespace tarsel::py
