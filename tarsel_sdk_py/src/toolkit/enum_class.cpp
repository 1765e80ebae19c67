/*
 * Provides the slots shared by every enumeration class, along with the allocator of their
 * instances. An instance holds an integer value and a pointer to its member name, which repr and
 * str print as "Class.Member", int() returns, and equality compares.
 */
#include "toolkit/enum_class.h"

namespace tarsel::py {
namespace {

EnumObject* as_enum(PyObject* self) { return reinterpret_cast<EnumObject*>(self); }

PyObject* enum_repr(PyObject* self) {
  return PyUnicode_FromFormat("%s.%s", short_type_name(Py_TYPE(self)), as_enum(self)->member_name);
}

PyObject* enum_int(PyObject* self) { return PyLong_FromLong(as_enum(self)->value); }

PyObject* enum_richcompare(PyObject* self, PyObject* other, int op) {
  // Anything else is declined, so == falls back to identity and ordering raises TypeError.
  if (Py_TYPE(other) != Py_TYPE(self) || (op != Py_EQ && op != Py_NE)) Py_RETURN_NOTIMPLEMENTED;
  // Values are compared, not identities, because each conversion to Python allocates a fresh
  // member object.
  const bool equal = as_enum(self)->value == as_enum(other)->value;
  return PyBool_FromLong(op == Py_EQ ? equal : !equal);
}

void enum_dealloc(PyObject* self) {
  PyTypeObject* type = Py_TYPE(self);
  type->tp_free(self);
  // Each instance of a heap type holds a reference to its type, which is released after the memory
  // is freed.
  Py_DECREF(type);
}

}  // namespace

PyType_Slot enum_slots[] = {
    {Py_tp_repr, reinterpret_cast<void*>(enum_repr)},
    {Py_tp_str, reinterpret_cast<void*>(enum_repr)},
    {Py_tp_richcompare, reinterpret_cast<void*>(enum_richcompare)},
    {Py_nb_int, reinterpret_cast<void*>(enum_int)},
    {Py_tp_dealloc, reinterpret_cast<void*>(enum_dealloc)},
    {0, nullptr},
};

PyObject* new_enum_object(PyTypeObject* type, std::int32_t value, const char* member_name) {
  PyObject* self = type->tp_alloc(type, 0);
  if (!self) return nullptr;
  as_enum(self)->value = value;
  as_enum(self)->member_name = member_name;
  return self;
}

}  // namespace tarsel::py
