#pragma once

#include <Python.h>

#include <optional>
#include <string>
#include <utility>

#include "toolkit/convert.h"
#include "toolkit/ref.h"
#include "toolkit/registry.h"
#include "types/robot.h"

// Python enumerations built from an EnumInfo table: members are class attributes made once;
// int() gives the value; == and != compare within one enumeration only; no ordering, no hash,
// no constructor, no subclassing. A class table lists one as `enum_class<Hand>`.
namespace tarsel::py {

struct EnumObject {
  PyObject_HEAD std::int32_t value;
  const char* member_name;
};

// The family's slot set, shared by every enumeration class.
extern PyType_Slot enum_slots[];
// A new instance of `type` (not the class attribute), or null with an error set.
PyObject* new_enum_object(PyTypeObject* type, std::int32_t value, const char* member_name);

template <RobotEnum E> struct EnumClass {
  // A new class with its members.
  [[nodiscard]] static PyResult<PyTypeObject*> make() {
    auto made = new_class(EnumInfo<E>::name, sizeof(EnumObject), Py_TPFLAGS_DISALLOW_INSTANTIATION, enum_slots);
    if (!made) return py_error();
    PyRef type = PyRef::take(reinterpret_cast<PyObject*>(*made));  // dropped if a member cannot be made
    for (const auto& member : EnumInfo<E>::members) {
      auto object = checked(new_enum_object(*made, member.integer(), member.name));
      if (!object || PyDict_SetItemString((*made)->tp_dict, member.name, object->get()) < 0) return py_error();
    }
    PyType_Modified(*made);
    return reinterpret_cast<PyTypeObject*>(type.release());
  }

  // A new member object for `value`.
  static PyObject* to_py(E value) {
    auto cls = Registry::type<E>();
    if (!cls) return nullptr;
    for (const auto& member : EnumInfo<E>::members) {
      if (member.value == value) return new_enum_object(*cls, member.integer(), member.name);
    }
    PyErr_Format(PyExc_SystemError, "%s has no member %d", short_type_name(*cls), std::to_underlying(value));
    return nullptr;
  }

  [[nodiscard]] static PyResult<E> from_py(PyObject* obj, const char* arg) {
    auto cls = Registry::type<E>();
    if (!cls) return py_error();
    if (Py_TYPE(obj) != *cls) return std::unexpected(conversion_error(arg, obj, short_type_name(*cls)));
    return static_cast<E>(reinterpret_cast<EnumObject*>(obj)->value);
  }
};

// An enumeration's row in a class table: everything else comes from EnumInfo<E>.
template <RobotEnum E> struct EnumClassDef {
  using Key = E;
  [[nodiscard]] static PyResult<PyTypeObject*> make(const EnumClassDef&) { return EnumClass<E>::make(); }
};
template <RobotEnum E> inline constexpr EnumClassDef<E> enum_class{};

// The converter of an enumeration argument or property; a repr shows the member's integer.
template <RobotEnum E> struct Member {
  using Type = E;
  [[nodiscard]] static PyResult<E> from_py(PyObject* obj, const char* arg) { return EnumClass<E>::from_py(obj, arg); }
  static PyObject* to_py(E value) { return EnumClass<E>::to_py(value); }
  static std::string repr(E value) { return std::to_string(std::to_underlying(value)); }
};

// Member or None, for the answers' enum helpers.
template <RobotEnum E> PyObject* member_or_none(std::optional<E> value) {
  if (!value) Py_RETURN_NONE;
  return EnumClass<E>::to_py(*value);
}

}  // namespace tarsel::py
