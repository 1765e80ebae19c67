#pragma once

#include <Python.h>

#include "toolkit/ref.h"

namespace tarsel::py {

// Adds every class to the module, one client source file after another, stopping at the first
// failure: robot (tarsel), ai, lui, light_control, vision, z2_camera.
PyResult<void> register_classes(PyObject* module);

// One per client source file, each adding that file's classes in their fixed order.
PyResult<void> register_tarsel(PyObject* module);
PyResult<void> register_ai(PyObject* module);
PyResult<void> register_lui(PyObject* module);
PyResult<void> register_light_control(PyObject* module);
PyResult<void> register_vision(PyObject* module);
PyResult<void> register_z2_camera(PyObject* module);

}  // namespace tarsel::py
