#pragma once

#include <Python.h>

#include <array>
#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "toolkit/ref.h"

// The module's classes as tables. Each client file declares its classes as a tuple of rows, one
// row per class, whatever its family (enumeration, value class, client):
//
//   constexpr auto classes = std::tuple{enum_class<Hand>, value_class("Position", ...), ...};
//   std::span<const ClassRow> tarsel_classes() { return class_table<classes>(); }
//
// and register_classes makes them in a loop, file after file, into the one registry that holds
// every type object, in the order of `__all__`.
namespace tarsel::py {

// A new heap class "tarsel_sdk_bindings.<name>", immutable, from a family's slot set. Python
// copies the name and the doc; the slots' method and property tables must outlive the class.
[[nodiscard]] inline PyResult<PyTypeObject*> new_class(std::string_view name, std::size_t basicsize,
                                                       unsigned long flags, PyType_Slot* slots) {
  const std::string qualified = "tarsel_sdk_bindings." + std::string(name);
  PyType_Spec shape = {qualified.c_str(), static_cast<int>(basicsize), 0,
                       static_cast<unsigned int>(Py_TPFLAGS_DEFAULT | Py_TPFLAGS_IMMUTABLETYPE | flags), slots};
  auto made = checked(PyType_FromSpec(&shape));
  if (!made) return py_error();
  return reinterpret_cast<PyTypeObject*>(made->release());
}

// A row with its family left out: the declaration, how to make its class (a new reference) and
// where the registry notes the class's place.
struct ClassRow {
  const void* def;
  PyResult<PyTypeObject*> (*make)(const void* def);
  std::size_t* place;
};

class Registry {
 public:
  // Makes the row's class and keeps it for the process. A row already made (an import tried
  // again after a failure) gives the class it made.
  [[nodiscard]] static PyResult<PyTypeObject*> add(const ClassRow& row) {
    if (*row.place != absent) return types_[*row.place];
    auto made = row.make(row.def);
    if (!made) return py_error();
    types_.push_back(*made);
    *row.place = types_.size() - 1;
    return *made;
  }

  // The class made for Key: the record, enumeration or client it holds.
  template <class Key> [[nodiscard]] static PyResult<PyTypeObject*> type() {
    if (place_<Key> == absent) {
      PyErr_SetString(PyExc_SystemError, "tarsel_sdk_bindings: a class was used before it was made");
      return py_error();
    }
    return types_[place_<Key>];
  }

  // Every class made, in order.
  static std::span<PyTypeObject* const> types() { return types_; }

  template <class Key> static constexpr std::size_t* place() { return &place_<Key>; }

 private:
  static constexpr std::size_t absent = static_cast<std::size_t>(-1);
  template <class Key> static inline std::size_t place_ = absent;
  static inline std::vector<PyTypeObject*> types_;
};

// A row of any family: Row::Key names its class in the registry and Row::make(row) makes it.
template <class Row> constexpr ClassRow class_row(const Row& row) {
  return {&row, [](const void* def) { return Row::make(*static_cast<const Row*>(def)); },
          Registry::place<typename Row::Key>()};
}

// A file's class table: the rows of the tuple Rows, in order.
template <const auto& Rows> std::span<const ClassRow> class_table() {
  static constexpr auto table =
      std::apply([](const auto&... row) { return std::array<ClassRow, sizeof...(row)>{class_row(row)...}; }, Rows);
  return table;
}

}  // namespace tarsel::py
