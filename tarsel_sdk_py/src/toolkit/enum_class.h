#pragma once

#include <Python.h>

#include <optional>
#include <string>

#include "toolkit/convert.h"
#include "toolkit/ref.h"
#include "types/robot.h"

// Python enumerations built from an EnumInfo table: members are class attributes made once;
// int() gives the value; == and != compare within one enumeration only; no ordering, no hash,
// no constructor, no subclassing.
namespace tarsel::py {

struct EnumObject {
  PyObject_HEAD std::int32_t value;
  const char* member_name;
};

// Shared by every enumeration class.
PyObject* enum_repr(PyObject* self);
PyObject* enum_int(PyObject* self);
PyObject* enum_richcompare(PyObject* self, PyObject* other, int op);
void enum_dealloc(PyObject* self);
// A new instance of `type` (not the class attribute), or null with an error set.
PyObject* new_enum_object(PyTypeObject* type, std::int32_t value, const char* member_name);

template <RobotEnum E> struct EnumClass {
  // The type object, made on first need and kept for the process.
  static PyResult<PyTypeObject*> type() {
    if (type_) return type_;
    static const std::string qualified = "tarsel_sdk_bindings." + std::string(EnumInfo<E>::name);
    static PyType_Slot slots[] = {
        {Py_tp_repr, reinterpret_cast<void*>(enum_repr)},
        {Py_tp_str, reinterpret_cast<void*>(enum_repr)},
        {Py_tp_richcompare, reinterpret_cast<void*>(enum_richcompare)},
        {Py_nb_int, reinterpret_cast<void*>(enum_int)},
        {Py_tp_dealloc, reinterpret_cast<void*>(enum_dealloc)},
        {0, nullptr},
    };
    static PyType_Spec spec = {qualified.c_str(), sizeof(EnumObject), 0,
                               Py_TPFLAGS_DEFAULT | Py_TPFLAGS_DISALLOW_INSTANTIATION | Py_TPFLAGS_IMMUTABLETYPE,
                               slots};
    auto made = checked(PyType_FromSpec(&spec));
    if (!made) return py_error();
    auto* type = reinterpret_cast<PyTypeObject*>(made->get());
    for (const auto& member : EnumInfo<E>::members) {
      auto object = checked(new_enum_object(type, member.integer(), member.name));
      if (!object || PyDict_SetItemString(type->tp_dict, member.name, object->get()) < 0) return py_error();
    }
    PyType_Modified(type);
    type_ = reinterpret_cast<PyTypeObject*>(made->release());
    return type_;
  }

  // A new member object for `value`.
  static PyObject* to_py(E value) {
    auto cls = type();
    if (!cls) return nullptr;
    for (const auto& member : EnumInfo<E>::members) {
      if (member.value == value) return new_enum_object(*cls, member.integer(), member.name);
    }
    PyErr_Format(PyExc_SystemError, "%s has no member %d", short_type_name(*cls), std::to_underlying(value));
    return nullptr;
  }

  static PyResult<E> from_py(PyObject* obj, const char* arg) {
    auto cls = type();
    if (!cls) return py_error();
    if (Py_TYPE(obj) != *cls) return std::unexpected(conversion_error(arg, obj, short_type_name(*cls)));
    return static_cast<E>(reinterpret_cast<EnumObject*>(obj)->value);
  }

 private:
  static inline PyTypeObject* type_ = nullptr;
};

// The converter of an enumeration argument or property.
template <RobotEnum E> struct Member {
  using Type = E;
  static PyResult<E> from_py(PyObject* obj, const char* arg) { return EnumClass<E>::from_py(obj, arg); }
  static PyObject* to_py(E value) { return EnumClass<E>::to_py(value); }
};

// Member or None, for the answers' enum helpers.
template <RobotEnum E> PyObject* member_or_none(std::optional<E> value) {
  if (!value) Py_RETURN_NONE;
  return EnumClass<E>::to_py(*value);
}

}  // namespace tarsel::py
