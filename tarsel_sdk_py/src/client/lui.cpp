#include "client/register.h"

namespace tarsel::py {

// This file's classes join the module as its client arrives; none yet.
PyResult<void> register_lui(PyObject*) { return {}; }

}  // namespace tarsel::py
