#include "client/register.h"

#include <array>

namespace tarsel::py {

PyResult<void> register_classes(PyObject* module) {
  // The order fixes the order of `__all__`.
  constexpr std::array registrations{register_tarsel,        register_ai,     register_lui,
                                     register_light_control, register_vision, register_z2_camera};
  for (auto registration : registrations) {
    if (auto added = registration(module); !added) return added;
  }
  return {};
}

}  // namespace tarsel::py
