/*
 * Registers each client file's class rows and adds each class to the Python module.
 */
#include "client/register.h"

#include "lib.h"
#include "types/expected_macros.h"

namespace tarsel::py {

PyResult<void> register_classes(PyObject* module) {
  // The order fixes the order of `__all__`.
  const std::span<const ClassRow> tables[] = {tarsel_classes(),        ai_classes(),     lui_classes(),
                                              light_control_classes(), vision_classes(), z2_camera_classes()};
  for (const std::span<const ClassRow> table : tables) {
    // Each row goes into Registry first and the result is handed to add_class. The first error
    // returns at once.
    for (const ClassRow& row : table) TARSEL_RETURN_IF_ERROR(add_class(module, Registry::add(row)));
  }
  return {};
}

}  // namespace tarsel::py
