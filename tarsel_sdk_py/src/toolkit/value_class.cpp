/*
 * Raises the AttributeError for assigning a property of a read-only value class.
 */
#include "toolkit/value_class.h"

namespace tarsel::py {

PyErrSet read_only_error(PyObject* self, const char* name) {
  PyErr_Format(PyExc_AttributeError, "attribute '%s' of '%s' objects is not writable", name,
               short_type_name(Py_TYPE(self)));
  return {};
}

}  // namespace tarsel::py
