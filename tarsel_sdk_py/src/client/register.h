#pragma once

#include <Python.h>

#include <span>

#include "toolkit/ref.h"
#include "toolkit/registry.h"

namespace tarsel::py {

// Makes every class into the registry and adds it to the module, one client source file after
// another, stopping at the first failure: robot (tarsel), ai, lui, light_control, vision,
// z2_camera.
[[nodiscard]] PyResult<void> register_classes(PyObject* module);

// One class table per client source file, its classes in their fixed order.
std::span<const ClassRow> tarsel_classes();
std::span<const ClassRow> ai_classes();
std::span<const ClassRow> lui_classes();
std::span<const ClassRow> light_control_classes();
std::span<const ClassRow> vision_classes();
std::span<const ClassRow> z2_camera_classes();

}  // namespace tarsel::py
